/*
 * Points the message catalogue lookup at the installed locale folder next to the program when it
 * exists, and otherwise at the build folder's catalogues.
 */
#include "app/user_language.h"

#include <filesystem>

#include "platform/base/module_path.h"
#include "platform/base/translation.h"

std::string MessageCatalogueFolderFor(const std::string& programPath) {
    namespace fs = std::filesystem;
    const fs::path installed =
        (fs::path(programPath).parent_path() / SLIDORA_LOCALE_FROM_PROGRAM).lexically_normal();
    std::error_code ignored;
    if (!programPath.empty() && fs::is_directory(installed, ignored))
        return installed.string();
    return SLIDORA_LOCALE_IN_BUILD;
}

void UseUserLanguage() {
    // Worked out once, on the first call.
    static const std::string folder = MessageCatalogueFolderFor(RunningProgramPath());
    UseMessageCatalogue("slidora", folder.c_str());
}
