#include "platform/base/profile_text.h"

#include <cstddef>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kBlanks = " \t";

// One line of the text: [begin, contentEnd) is its content without the line break,
// [contentEnd, end) the break itself ("\n", "\r\n" or nothing for a last line without one).
struct Line {
    std::size_t begin;
    std::size_t contentEnd;
    std::size_t end;
};

enum class LineKind { kOther, kSection, kKey };

struct ParsedLine {
    LineKind kind = LineKind::kOther;
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // key value, trimmed, quotes not yet removed
};

std::string_view Trim(std::string_view text) {
    std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    std::size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

char FoldAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i]))
            return false;
    }
    return true;
}

std::size_t BodyStart(std::string_view text) {
    return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// The line that starts at begin (begin < text.size()). A CR before the LF, or at the very end of
// the text, belongs to the break, so that adding the LF later does not change the line.
Line LineAt(std::string_view text, std::size_t begin) {
    std::size_t newline = text.find('\n', begin);
    std::size_t end = newline == std::string_view::npos ? text.size() : newline + 1;
    std::size_t contentEnd = newline == std::string_view::npos ? text.size() : newline;
    if (contentEnd > begin && text[contentEnd - 1] == '\r')
        --contentEnd;
    return {begin, contentEnd, end};
}

ParsedLine Parse(std::string_view content) {
    ParsedLine parsed;
    std::string_view trimmed = Trim(content);
    if (trimmed.empty() || trimmed.front() == ';')
        return parsed;
    if (trimmed.front() == '[') {
        std::size_t close = trimmed.find(']');
        if (close == std::string_view::npos)
            return parsed;
        parsed.kind = LineKind::kSection;
        parsed.name = Trim(trimmed.substr(1, close - 1));
        return parsed;
    }
    std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return parsed;
    parsed.kind = LineKind::kKey;
    parsed.name = Trim(trimmed.substr(0, equals));
    parsed.value = Trim(trimmed.substr(equals + 1));
    return parsed;
}

// Where the first section of that name and the first key of that name in it are.
struct Location {
    bool sectionFound = false;
    bool keyFound = false;
    Line keyLine{};
    std::size_t insertAt = 0;  // end of the section's header or of its last key line
    std::string_view value;
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
    Location where;
    bool inSection = false;
    for (std::size_t at = BodyStart(text); at < text.size();) {
        Line line = LineAt(text, at);
        at = line.end;
        ParsedLine parsed = Parse(text.substr(line.begin, line.contentEnd - line.begin));
        if (parsed.kind == LineKind::kSection) {
            if (inSection)
                break;  // only the first section of that name counts
            inSection = EqualNoCase(parsed.name, section);
            if (inSection) {
                where.sectionFound = true;
                where.insertAt = line.end;
            }
            continue;
        }
        if (!inSection || parsed.kind != LineKind::kKey)
            continue;
        where.insertAt = line.end;
        if (EqualNoCase(parsed.name, key)) {
            where.keyFound = true;
            where.keyLine = line;
            where.value = parsed.value;
            break;
        }
    }
    return where;
}

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != text.npos;
}

bool IsWritableName(std::string_view name) {
    return !name.empty() && Trim(name) == name && !HasLineBreak(name);
}

bool IsWritable(std::string_view section, std::string_view key, std::string_view value) {
    return IsWritableName(section) && section.find(']') == section.npos && IsWritableName(key) &&
           key.find('=') == key.npos && key.front() != '[' && key.front() != ';' &&
           !HasLineBreak(value);
}

// The line break the text already uses: CRLF when its first line ends so, LF otherwise.
std::string_view LineBreakOf(std::string_view text) {
    std::size_t newline = text.find('\n');
    if (newline != text.npos && newline > 0 && text[newline - 1] == '\r')
        return "\r\n";
    return "\n";
}

// A break to put before new text at offset at, when the line before it has none. A last line
// that ends in a lone CR already holds the start of its break: only the LF is added, so that the
// line reads as before.
std::string_view BreakBefore(std::string_view text, std::size_t at) {
    if (at == BodyStart(text) || text[at - 1] == '\n')
        return {};
    if (text[at - 1] == '\r')
        return "\n";
    return LineBreakOf(text);
}

std::string KeyLine(std::string_view key, std::string_view value) {
    std::string line(key);
    line += '=';
    line += value;
    return line;
}

}  // namespace

std::optional<std::string_view> FindProfileValue(std::string_view text, std::string_view section,
                                                 std::string_view key) {
    Location where = Locate(text, section, key);
    if (!where.keyFound)
        return std::nullopt;
    return Unquote(where.value);
}

std::optional<std::string> SetProfileValue(std::string_view text, std::string_view section,
                                           std::string_view key, std::string_view value) {
    if (!IsWritable(section, key, value))
        return std::nullopt;
    Location where = Locate(text, section, key);
    std::string_view lineBreak = LineBreakOf(text);
    std::string result;
    result.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (where.keyFound) {
        const Line& line = where.keyLine;
        result.append(text.substr(0, line.begin));
        result += KeyLine(key, value);
        result.append(text.substr(line.contentEnd));
    } else if (where.sectionFound) {
        result.append(text.substr(0, where.insertAt));
        result.append(BreakBefore(text, where.insertAt));
        result += KeyLine(key, value);
        result.append(lineBreak);
        result.append(text.substr(where.insertAt));
    } else {
        result.append(text);
        result.append(BreakBefore(text, text.size()));
        result += '[';
        result.append(section);
        result += ']';
        result.append(lineBreak);
        result += KeyLine(key, value);
        result.append(lineBreak);
    }
    return result;
}
