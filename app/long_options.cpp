/*
 * Turns a command line whose first argument is a long option into a LongOptions result, and builds
 * the --help text from the same settings table. ParseLongOptions walks argv with a Parser cursor.
 * ParseOne splits each argument into a name and an optional inline value, handles help, version,
 * root, full-screen and window-id itself, and otherwise looks the name up in kSettingTable. A
 * setting's value is checked by its row's kind and written through the row's member pointer into
 * the overrides, which also list the rows given. The mode options only set flags, and the mode is
 * chosen from them after the last argument.
 */
#include "app/long_options.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/base/text_compare.h"

namespace {

// The state of one parse: the cursor into argv, the result being filled, and which of the three
// mode options were seen, kept apart until ParseLongOptions combines them.
struct Parser {
    Parser(int count, const char* const* arguments) : argc(count), argv(arguments) {}

    int argc;
    const char* const* argv;
    // Starts at 1 to skip the program's name; TakeValue also advances it past a separate value.
    int at = 1;
    LongOptions result;
    bool root = false;
    bool fullScreen = false;
    bool windowId = false;

    // Records the error line and returns false, so a caller can end with return p.Fail(...).
    bool Fail(std::string line) {
        result.mode = LONG_MODE_ERROR;
        result.error = std::move(line);
        return false;
    }
};

// The option's name and, for the form --name=value, its value.
struct Option {
    std::string_view name;
    // Set only when the argument held '='; "--name=" gives an empty value, not nothing, and only
    // the first '=' splits.
    std::optional<std::string_view> inlineValue;
};

// Nothing for an argument that is no option.
std::optional<Option> SplitOption(std::string_view argument) {
    // The daemon's single-dash forms are the same options.
    if (argument == "-root" || argument == "-window-id")
        argument.remove_prefix(1);
    else if (argument.starts_with("--"))
        argument.remove_prefix(2);
    else
        return std::nullopt;
    const auto equals = argument.find('=');
    if (equals == std::string_view::npos)
        return Option{argument, std::nullopt};
    return Option{argument.substr(0, equals), argument.substr(equals + 1)};
}

// Built by appending: g++ 12 at -O3 gives a false -Wrestrict for a literal + a temporary string.
std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    quoted.append(text).append("'");
    return quoted;
}

// Takes the value of an option that needs one: after '=' or the next argument.
std::optional<std::string_view> TakeValue(Parser& p, const Option& option) {
    if (option.inlineValue)
        return option.inlineValue;
    // The value must be a next argument that exists; at is advanced before reading so that the
    // loop in ParseLongOptions steps past the value instead of reading it as an option.
    if (p.at + 1 >= p.argc) {
        p.Fail("--" + std::string(option.name) + " needs a value");
        return std::nullopt;
    }
    return std::string_view(p.argv[++p.at]);
}

// The words a choice offers, as "a, b or c" (separator ", ", last " or ") or "a|b|c".
std::string OfferedWords(const SettingRow& row, std::string_view separator, std::string_view last) {
    std::vector<std::string_view> words;
    for (const SettingChoice& choice : row.choices) {
        // Choices without an id are left out of the offered words.
        if (choice.id)
            words.push_back(choice.word);
    }
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // With the words a, b and c and the separators ", " and " or ", i = 1 adds ", " and i = 2,
        // the last, adds " or ", giving "a, b or c"; a single word gets no separator.
        if (i > 0)
            text += i + 1 == words.size() ? last : separator;
        text += words[i];
    }
    return text;
}

std::string RangeText(const SettingRow& row) {
    return std::to_string(row.low) + " to " + std::to_string(row.high);
}

// What a bad value of the row's option is told it should be.
std::string ValueHint(const SettingRow& row) {
    // Folders, switches and any kind not listed fall back to the row's valueHint, or to nothing
    // when it is null.
    switch (row.kind) {
        case SETTING_NUMBER:
        case SETTING_NUMBER_MENU:
            return std::string(row.valueHint) + " from " + RangeText(row);
        case SETTING_CHOICE:
            return OfferedWords(row, ", ", " or ");
        case SETTING_COLOR:
            return std::string(row.valueHint) + " " + row.valueName;
        case SETTING_FOLDER:
        case SETTING_SWITCH:
            break;
    }
    return row.valueHint ? row.valueHint : "";
}

template <typename T>
void Give(SettingsOverrides& overrides, const SettingRow& row, T value) {
    // row.field is a variant of member pointers; std::get throws std::bad_variant_access unless it
    // holds a pointer to a member of type T, so each caller must pass its row's field type. Each
    // call appends the row, so a setting given twice is listed twice and keeps the later value.
    overrides.values.*std::get<T SaverSettings::*>(row.field) = std::move(value);
    overrides.given.push_back(&row);
}

// The value of a setting's option; false after an error.
bool ParseSettingValue(Parser& p, const SettingRow& row, std::string_view value) {
    SettingsOverrides& o = p.result.overrides;
    // Every bad value ends with the same line: the value as given, the option, and what it should
    // be.
    const auto bad = [&p, &row, value] {
        return p.Fail("bad value " + Quoted(value) + " for --" + row.option + ": " +
                      ValueHint(row));
    };
    switch (row.kind) {
        case SETTING_FOLDER: {
            if (value.empty())
                return bad();
            std::string folder(value);
            // "pics" becomes "pics/", while "pics/" stays as it is.
            if (folder.back() != '/')
                folder += '/';
            Give(o, row, CString(std::move(folder)));
            return true;
        }
        case SETTING_NUMBER:
        case SETTING_NUMBER_MENU: {
            const std::optional<long> number = ParseSettingNumber(value);
            // The range is inclusive: with low 1 and high 60, both 1 and 60 pass, while 0 and 61
            // fail.
            if (!number || *number < row.low || *number > row.high)
                return bad();
            Give(o, row, static_cast<int>(*number));
            return true;
        }
        case SETTING_CHOICE:
            // Words are compared exactly, with case; the first matching choice's code is stored.
            for (const SettingChoice& choice : row.choices) {
                if (value == choice.word) {
                    Give(o, row, choice.code);
                    return true;
                }
            }
            return bad();
        case SETTING_COLOR:
            if (const std::optional<COLORREF> color = ParseWebColor(value)) {
                Give(o, row, *color);
                return true;
            }
            return bad();
        case SETTING_SWITCH:
            break;
    }
    // ParseSettingOption handles switches itself and never passes one here; any kind not listed
    // above also ends as a bad value.
    return bad();
}

// A setting's option: --name VALUE, --name=VALUE, or for a switch --name and --no-name. Nothing
// when the name is no setting's; otherwise false after an error.
std::optional<bool> ParseSettingOption(Parser& p, const Option& option) {
    // The first matching row wins; a switch row matches both its name, giving true, and "no-"
    // followed by its name, giving false.
    for (const SettingRow& row : kSettingTable) {
        if (row.kind == SETTING_SWITCH) {
            const bool on = option.name == row.option;
            if (!on && option.name != "no-" + std::string(row.option))
                continue;
            if (option.inlineValue)
                return p.Fail("--" + std::string(option.name) + " takes no value");
            Give(p.result.overrides, row, on);
            return true;
        }
        if (option.name != row.option)
            continue;
        const std::optional<std::string_view> value = TakeValue(p, option);
        // When TakeValue returns nothing it has already failed the parse, so false comes back for
        // either error.
        return value && ParseSettingValue(p, row, *value);
    }
    return std::nullopt;
}

// One argument (and its value); false when the parse ends (help, version, an error).
bool ParseOne(Parser& p) {
    const std::string_view argument = p.argv[p.at];
    const std::optional<Option> split = SplitOption(argument);
    if (!split)
        return p.Fail("unexpected argument " + Quoted(argument));
    const Option& option = *split;
    const std::string_view name = option.name;

    // Help and version stop the parse without an error, so no later argument is read or checked.
    if (name == "help" || name == "version") {
        p.result.mode = name == "help" ? LONG_MODE_HELP : LONG_MODE_VERSION;
        return false;
    }
    if (name == "root" || name == "full-screen") {
        if (option.inlineValue)
            return p.Fail("--" + std::string(name) + " takes no value");
        (name == "root" ? p.root : p.fullScreen) = true;
        return true;
    }
    if (name == "window-id") {
        const std::optional<std::string_view> value = TakeValue(p, option);
        if (!value)
            return false;
        // ParseWindowId takes a terminated string, so the view is copied first; 0 means the text
        // is no usable id.
        const std::uint32_t id = ParseWindowId(std::string(*value).c_str());
        if (id == 0)
            return p.Fail("bad value " + Quoted(*value) +
                          " for --window-id: a window id in decimal or 0x hexadecimal");
        p.windowId = true;
        p.result.windowId = id;
        return true;
    }
    if (const std::optional<bool> parsed = ParseSettingOption(p, option))
        return *parsed;
    return p.Fail("unknown option " + Quoted(argument) + " (see --help)");
}

// The --help line of a setting's option, its description from the 23rd column.
std::string SettingUsageLine(const SettingRow& row) {
    std::string head = std::string("--").append(row.option);
    std::string help = row.help ? row.help : "";
    switch (row.kind) {
        case SETTING_FOLDER:
        case SETTING_COLOR:
            head += std::string(" ") + row.valueName;
            break;
        case SETTING_NUMBER:
        case SETTING_NUMBER_MENU:
            head += std::string(" ") + row.valueName;
            help.append(", ").append(RangeText(row));
            break;
        case SETTING_CHOICE:
            head.append(" ").append(OfferedWords(row, "|", "|"));
            break;
        case SETTING_SWITCH:
            head.append(", --no-").append(row.option);
            help += ", or not";
            break;
    }
    // Index 22 is the 23rd column: two spaces and a 16-character head, 18 in all, get 4 spaces of
    // padding, while a head reaching the column puts the description on the next line, indented by
    // 22 spaces.
    constexpr std::size_t kHelpColumn = 22;
    std::string line = "  " + head;
    if (!help.empty()) {
        if (line.size() < kHelpColumn) {
            line.resize(kHelpColumn, ' ');
        } else {
            line += '\n';
            line.append(kHelpColumn, ' ');
        }
        line += help;
    }
    return line + "\n";
}

}  // namespace

// A missing or null argv[1] counts as no long option.
bool StartsWithLongOption(int argc, const char* const* argv) {
    if (argc < 2 || !argv[1])
        return false;
    const std::string_view first = argv[1];
    return first.starts_with("--") || first == "-root" || first == "-window-id";
}

LongOptions ParseLongOptions(int argc, const char* const* argv) {
    Parser p(argc, argv);
    for (; p.at < argc; ++p.at) {
        if (!ParseOne(p))
            return p.result;
    }
    // Full screen with either other mode is an error; a line that gives only settings is one too.
    if (p.fullScreen && (p.root || p.windowId))
        p.Fail(
            "--full-screen opens a window of its own: it goes with neither --root nor "
            "--window-id");
    else if (p.windowId)
        p.result.mode = LONG_MODE_WINDOW_ID;
    else if (p.root)
        p.result.mode = LONG_MODE_ROOT;
    else if (p.fullScreen)
        p.result.mode = LONG_MODE_FULL_SCREEN;
    else
        p.Fail("nothing to show: give --root, --window-id ID or --full-screen (see --help)");
    return p.result;
}

std::uint32_t ParseWindowId(const char* text) {
    if (!text)
        return 0;
    std::string_view digits = text;
    int base = 10;
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        digits.remove_prefix(2);
        base = 16;
    }
    // Ten digits stay within unsigned long long in either base (ten hex digits are 40 bits), so
    // the 32-bit check below sees the true value; "0x" alone is empty and gives 0.
    if (digits.empty() || digits.size() > 10)
        return 0;
    unsigned long long value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        // A negative result from HexDigit, or a digit not below the base, such as 'a' in decimal
        // text, makes the id 0.
        if (digit < 0 || digit >= base)
            return 0;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    // For example, "0x1A" reads as 26, and "4294967296" is beyond 32 bits and gives 0.
    return value > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(value);
}

bool SettingsOverrides::Gives(const SettingRow& row) const {
    // Rows are compared by address, so row must be the table's own element, not a copy.
    return std::find(given.begin(), given.end(), &row) != given.end();
}

SaverSettings ApplyOverrides(SaverSettings settings, const SettingsOverrides& o) {
    for (const SettingRow* row : o.given)
        std::visit([&](auto member) { settings.*member = o.values.*member; }, row->field);
    return settings;
}

const char* LongOptionsUsage() {
    // Built once, on the first call; the returned pointer stays valid for the rest of the program.
    static const std::string usage = [] {
        std::string text =
            "Usage: slidora [/s | /p ID | /c]\n"
            "       slidora --root | --window-id ID | --full-screen [SETTINGS]\n"
            "       slidora --help | --version\n"
            "\n"
            "  /s                  full screen, ended by the first key, click or movement\n"
            "  /p ID               a preview inside the X window ID (decimal)\n"
            "  /c                  the settings dialog (also with no argument)\n"
            "  --root              for XScreenSaver: draw into $XSCREENSAVER_WINDOW or the root\n"
            "                      window; input is the daemon's, SIGTERM ends it\n"
            "  --window-id ID      draw a preview into the X window ID (decimal or 0x hex)\n"
            "  --full-screen       full screen, as /s (for xss-lock and xautolock)\n"
            "\n"
            "Settings for this run only, over those of slidora.ini (yours, then\n"
            "$XDG_CONFIG_DIRS/slidora/slidora.ini, by default under /etc/xdg, then the "
            "defaults):\n";
        for (const SettingRow& row : kSettingTable)
            text += SettingUsageLine(row);
        return text;
    }();
    return usage.c_str();
}
