// The texts of a background colour: the file's six hex digits of a COLORREF (BBGGRR), the digits
// the settings dialog shows, and the web order '#RRGGBB' of the command line. Every reading of a
// colour text is here, so that the byte order is decided in one place.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"

// The colour's text in the file: six upper-case hex digits, BBGGRR.
CString FormatSettingsColor(COLORREF color);

// The colour of a file's text: sscanf with "%06X" into a value preset to 0, so at most six
// characters are read, seven digits give the number of their first six, and a text without a
// hex digit gives 0 (black).
COLORREF ParseSettingsColor(const char* text);

// The hex digits at the start of a text, at most `most` of them.
struct HexPrefix {
    COLORREF value = 0;      // the number they spell, the last digit the lowest
    std::size_t digits = 0;  // how many there are
};
HexPrefix ReadHexPrefix(std::string_view text, std::size_t most = std::string_view::npos);

// '#RRGGBB' in the order of web colours, as a COLORREF (red in the low byte); nothing for any
// other text.
std::optional<COLORREF> ParseWebColor(std::string_view text);
