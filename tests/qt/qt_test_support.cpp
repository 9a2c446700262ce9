#include "qt_test_support.h"

#include <gtest/gtest.h>

#include "platform/qt/qt_dialog_services.h"
#include "platform/qt/qt_display.h"
#include "platform/window/display.h"
#include "platform/window/message_queue.h"

namespace {

class QtDisplayEnvironment : public ::testing::Environment {
public:
    // One display with Qt Widgets serves every test, whichever comes first.
    void SetUp() override {
        InstallQtDisplayFactory();
        InstallQtDialogServicesFactory();
        AfxGetDialogServices();
    }
    void TearDown() override {
        AfxCloseDialogServices();
        AfxCloseDisplay();
    }
};

[[maybe_unused]] auto* const environment =
    ::testing::AddGlobalTestEnvironment(new QtDisplayEnvironment);

}  // namespace

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessage(&msg);
            continue;
        }
        if (PlatformDisplay* display = AfxPeekDisplay())
            display->PumpEvents(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

void PumpAWhile(std::chrono::milliseconds span) {
    PumpUntil([] { return false; }, span);
}
