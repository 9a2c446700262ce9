/*
 * Routes the shell calls to the dialog services: ShellExecuteA hands the file to OpenUrl and
 * SHBrowseForFolder to ChooseFolder, each failing when the services or a required argument is
 * missing.
 */
#include "platform/dialog/shell.h"

#include <cstdint>
#include <string>

#include "platform/dialog/dialog_services.h"

HINSTANCE ShellExecuteA(HWND, const char*, const char* file, const char*, const char*, int) {
    DialogServices* services = AfxGetDialogServices();
    const bool opened = file && services && services->OpenUrl(file);
    // The result code travels inside a pointer-sized HINSTANCE, as the shell API returns it.
    return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(opened ? 42 : 2));
}

BOOL SHBrowseForFolder(const char* title, const char* startFolder, UINT, CString* folder) {
    DialogServices* services = AfxGetDialogServices();
    std::string chosen;
    if (!folder || !services ||
        !services->ChooseFolder(title ? title : "", startFolder ? startFolder : "", &chosen)) {
        return FALSE;
    }
    *folder = CString(std::move(chosen));
    return TRUE;
}
