// The program's texts in the user's language: the message catalogues (slidora.mo) come with the
// program, found from the program's own folder.
#pragma once

#include <string>

// The folder of the catalogues for the program at programPath: under its install's prefix
// (share/locale) when that folder is there, otherwise the catalogues its build folder compiled.
std::string MessageCatalogueFolderFor(const std::string& programPath);

// Takes the language of the texts on screen from the locale, with the catalogues of the running
// program.
void UseUserLanguage();
