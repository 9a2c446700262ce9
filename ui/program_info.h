// What the settings dialog tells about the program: the image library's banner and the support
// page.
#pragma once

// The version banner of the program's image library, shown above the settings.
inline constexpr char kLibraryBanner[] = "[QUORVEX PICTOLA Ver 1.004 2001/04/26]";

// The support page: the caption of the support button (the template's text, from the same CMake
// setting) and the address that it opens.
inline constexpr char kSupportPageUrl[] = SLIDORA_SUPPORT_URL;

// Opens the support page in the user's browser; nothing is reported when it cannot be opened.
void OpenSupportPage();
