// Texts on screen in the user's language, through the message catalogues of gettext. The
// program's texts as written are the catalogue's keys: until the program names its catalogue,
// and for every text the catalogue of the user's language lacks, a text stands as written.
#pragma once

// Marks a text where it is defined, so that the catalogue's extraction finds it; it is looked up
// where it is shown.
#define N_(text) text

// Takes the language of the texts from the locale (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as gettext
// orders them) and looks texts up in the catalogue `domain`.mo of `folder`
// (<folder>/<language>/LC_MESSAGES/<domain>.mo).
void UseMessageCatalogue(const char* domain, const char* folder);

// The text in the user's language. The empty text stays empty (gettext would answer it with the
// catalogue's header).
const char* TranslateText(const char* text);

// The same for a printf format; a translation whose conversions differ from the format's (in
// kind or order) is not used, so a faulty catalogue can never mismatch the arguments.
const char* TranslateFormat(const char* format);

// The same for a format that counts something: the catalogue's form for the count n (singular and
// plural are the texts as written for the two English forms), checked as TranslateFormat checks.
const char* TranslatePluralFormat(const char* singular, const char* plural, unsigned long n);
