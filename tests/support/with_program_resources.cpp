// Linked into the tests that show dialogs, cursors or icons: the program's resources are handed
// down before the first test, as main does.
#include <gtest/gtest.h>

#include "res/program_resources.h"

namespace {

class ProgramResources : public ::testing::Environment {
public:
    void SetUp() override { InstallProgramResources(); }
};

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new ProgramResources);

}  // namespace
