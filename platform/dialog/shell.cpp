#include "platform/dialog/shell.h"

#include <cstdint>
#include <string>

#include "platform/window/display.h"

HINSTANCE ShellExecuteA(HWND, const char*, const char* file, const char*, const char*, int) {
    PlatformDisplay* display = AfxGetDialogDisplay();
    const bool opened = file && display && display->OpenUrl(file);
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(opened ? 42 : 2));
}

BOOL SHBrowseForFolder(const char* title, const char* startFolder, UINT, CString* folder) {
    PlatformDisplay* display = AfxGetDialogDisplay();
    std::string chosen;
    if (!folder || !display ||
        !display->ChooseFolder(title ? title : "", startFolder ? startFolder : "", &chosen)) {
        return FALSE;
    }
    *folder = CString(std::move(chosen));
    return TRUE;
}
