#include "ui/program_info.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

#include "platform/base/module_path.h"
#include "platform/base/translation.h"
#include "platform/dialog/shell.h"

namespace {

constexpr char kNotOpenedText[] =
    N_("サポートページを開けませんでした。\nブラウザで次のアドレスを開いてください。\n\n%s");
constexpr char kNotOpenedCaption[] = N_("プログラムサポート");

// Bytes other than ASCII letters, digits, "-._~" and '/' percent-encoded, so that a space or a '#'
// in a folder's name stays part of the path.
std::string FileUrl(const std::string& path) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "file://";
    for (const unsigned char c : path) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || std::strchr("/-._~", c);
        // strchr also matches the terminator, so without this check a NUL byte would pass through
        // unencoded.
        if (unreserved && c != '\0') {
            url += static_cast<char>(c);
        } else {
            url += '%';
            // High nibble, then low: a space (0x20) becomes "%20".
            url += kHex[c >> 4];
            url += kHex[c & 15];
        }
    }
    return url;
}

}  // namespace

CString SupportPageUrlFor(const std::string& programPath) {
    if (kSupportPageUrl[0] != '\0')
        return CString(kSupportPageUrl);
    namespace fs = std::filesystem;
    // Resolves any ".." in the relative location against the program's folder.
    const fs::path installed =
        (fs::path(programPath).parent_path() / SLIDORA_SUPPORT_PAGE_FROM_PROGRAM)
            .lexically_normal();
    std::error_code ignored;
    // An empty programPath would give a path relative to the working folder, so it falls through
    // to the source tree's page.
    if (!programPath.empty() && fs::is_regular_file(installed, ignored))
        return CString(FileUrl(installed.string()));
    return CString(FileUrl(SLIDORA_SUPPORT_PAGE_IN_SOURCE));
}

CString SupportPageUrl() {
    return SupportPageUrlFor(RunningProgramPath());
}

CString SupportButtonText(const char* address) {
    CString text;
    // A null address gives empty text; "a&b" becomes "a&&b".
    for (const char* c = address; c && *c; ++c) {
        if (*c == '&')
            text += '&';
        text += *c;
    }
    return text;
}

bool OpenSupportPage(const char* address) {
    const HINSTANCE result =
        ShellExecuteA(nullptr, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL);
    // The shell reports success with a value above 32.
    return reinterpret_cast<std::uintptr_t>(result) > 32;
}

CString SupportPageNotOpenedText(const char* address) {
    CString text;
    text.Format(TranslateFormat(kNotOpenedText), address ? address : "");
    return text;
}

const char* SupportPageNotOpenedCaption() {
    return TranslateText(kNotOpenedCaption);
}
