#include "ui/program_info.h"

#include "platform/dialog/shell.h"

CString SupportButtonText(const char* address) {
    CString text;
    for (const char* c = address; c && *c; ++c) {
        if (*c == '&')
            text += '&';
        text += *c;
    }
    return text;
}

void OpenSupportPage(const char* address) {
    ShellExecuteA(nullptr, nullptr, address, nullptr, nullptr, SW_SHOWNORMAL);
}
