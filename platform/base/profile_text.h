// The INI text behind the private-profile functions, without any file access, so that it can be
// tested and fuzzed on its own.
//
// A line "[name]" opens a section; "key=value" inside it sets a key; other lines (comments after
// ';', blank lines, text without '=') are kept but mean nothing. Section and key names compare
// without case for ASCII letters; names and values are trimmed of spaces and tabs; a value has one
// pair of surrounding double quotes removed. Lines end in LF or CRLF; a UTF-8 byte-order mark at
// the start of the text is ignored. The first matching section and the first matching key in it
// win.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The value of key in section, or nothing when the section or the key is absent.
std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key);

// text with key in section set to value. The key's line is rewritten in place; a missing key is
// added after the last key of the section, a missing section at the end of the text. Every other
// line stays byte for byte. Nothing when the names or the value could not be written so that they
// read back the same (a line break anywhere, '=' in a key, ']' in a section name, blanks around a
// name, an empty name).
std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value);
