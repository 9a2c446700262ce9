#include "ui/program_info.h"

#include "platform/dialog/shell.h"

void OpenSupportPage() {
    ShellExecuteA(nullptr, nullptr, kSupportPageUrl, nullptr, nullptr, SW_SHOWNORMAL);
}
