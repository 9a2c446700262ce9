// What the settings dialog tells about the program: the image library's banner and the support
// page.
#pragma once

#include "platform/base/cstring.h"

// The version banner of the program's image library, shown above the settings.
inline constexpr char kLibraryBanner[] = "[QUORVEX PICTOLA Ver 1.004 2001/04/26]";

// The support page that the build names (the template's text comes from the same CMake setting):
// the settings dialog's support button shows it and opens it unless the dialog is given another.
inline constexpr char kSupportPageUrl[] = SLIDORA_SUPPORT_URL;

// The support button's text for address: every '&' doubled, so that the button shows the address
// as it is instead of taking an '&' for the mark of a mnemonic.
CString SupportButtonText(const char* address);

// Opens address in the user's browser; nothing is reported when it cannot be opened.
void OpenSupportPage(const char* address);
