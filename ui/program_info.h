// What the settings dialog tells about the program: the image library's banner and the support
// page.
#pragma once

#include <string>

#include "platform/base/cstring.h"

// The version banner of the program's image library, shown above the settings.
inline constexpr char kLibraryBanner[] = "[QUORVEX PICTOLA Ver 1.004 2001/04/26]";

// The support page's address that a packager gave the build (SLIDORA_SUPPORT_URL; the template's
// text comes from the same setting); empty when none was given.
inline constexpr char kSupportPageUrl[] = SLIDORA_SUPPORT_URL;

// The address the settings dialog's support button shows and opens for the program at
// programPath: the build's address when it names one, otherwise the page that comes with the
// program, as a file:// address: installed under the program's own prefix
// (share/doc/slidora/index.html), or, for a program run from its build folder, the page in the
// source tree.
CString SupportPageUrlFor(const std::string& programPath);
// SupportPageUrlFor the running program.
CString SupportPageUrl();

// The support button's text for address: every '&' doubled, so that the button shows the address
// as it is instead of taking an '&' for the mark of a mnemonic.
CString SupportButtonText(const char* address);

// Opens address in the user's browser; false when nothing could start one (no opener, no browser).
bool OpenSupportPage(const char* address);

// What the dialog tells when the support page could not be opened: the address, so that the user
// can open it by hand.
CString SupportPageNotOpenedText(const char* address);
// The caption of that message.
const char* SupportPageNotOpenedCaption();
