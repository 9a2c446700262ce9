#include "app/long_options.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/base/text_compare.h"

namespace {

struct Parser {
    Parser(int count, const char* const* arguments) : argc(count), argv(arguments) {}

    int argc;
    const char* const* argv;
    int at = 1;
    LongOptions result;
    bool root = false;
    bool fullScreen = false;
    bool windowId = false;

    bool Fail(std::string line) {
        result.mode = LONG_MODE_ERROR;
        result.error = std::move(line);
        return false;
    }
};

// The option's name and, for the form --name=value, its value.
struct Option {
    std::string_view name;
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

std::optional<long> ParseDecimal(std::string_view text) {
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// '#RRGGBB' in the order of web colours; the result is a COLORREF (red in the low byte).
std::optional<COLORREF> ParseWebColor(std::string_view text) {
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    int channel[3];
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[1 + 2 * i]);
        const int low = HexDigit(text[2 + 2 * i]);
        if (high < 0 || low < 0)
            return std::nullopt;
        channel[i] = high * 16 + low;
    }
    return RGB(channel[0], channel[1], channel[2]);
}

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// Takes the value of an option that needs one: after '=' or the next argument.
std::optional<std::string_view> TakeValue(Parser& p, const Option& option) {
    if (option.inlineValue)
        return option.inlineValue;
    if (p.at + 1 >= p.argc) {
        p.Fail("--" + std::string(option.name) + " needs a value");
        return std::nullopt;
    }
    return std::string_view(p.argv[++p.at]);
}

// One argument (and its value); false when the parse ends (help, version, an error).
bool ParseOne(Parser& p) {
    const std::string_view argument = p.argv[p.at];
    const std::optional<Option> split = SplitOption(argument);
    if (!split)
        return p.Fail("unexpected argument " + Quoted(argument));
    const Option& option = *split;
    const std::string_view name = option.name;
    SettingsOverrides& o = p.result.overrides;

    struct Flag {
        const char* name;
        std::optional<bool> SettingsOverrides::*field;
        bool value;
    };
    static const Flag flags[] = {
        {"gif", &SettingsOverrides::gif, true},
        {"no-gif", &SettingsOverrides::gif, false},
        {"info", &SettingsOverrides::info, true},
        {"no-info", &SettingsOverrides::info, false},
    };
    for (const Flag& flag : flags) {
        if (name == flag.name) {
            if (option.inlineValue)
                return p.Fail("--" + std::string(name) + " takes no value");
            o.*flag.field = flag.value;
            return true;
        }
    }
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

    const bool knownWithValue = name == "window-id" || name == "folder" || name == "wait" ||
                                name == "placement" || name == "order" || name == "background";
    if (!knownWithValue)
        return p.Fail("unknown option " + Quoted(argument) + " (see --help)");
    const std::optional<std::string_view> value = TakeValue(p, option);
    if (!value)
        return false;
    const std::string bad = "bad value " + Quoted(*value) + " for --" + std::string(name);

    if (name == "window-id") {
        const std::uint32_t id = ParseWindowId(std::string(*value).c_str());
        if (id == 0)
            return p.Fail(bad + ": a window id in decimal or 0x hexadecimal");
        p.windowId = true;
        p.result.windowId = id;
    } else if (name == "folder") {
        if (value->empty())
            return p.Fail(bad + ": a folder");
        std::string folder(*value);
        if (folder.back() != '/')
            folder += '/';
        o.folder = std::move(folder);
    } else if (name == "wait") {
        const std::optional<long> seconds = ParseDecimal(*value);
        if (!seconds || *seconds < WAIT_SEC_MIN || *seconds > WAIT_SEC_MAX)
            return p.Fail(bad + ": whole seconds from 1 to 359");
        o.waitSec = static_cast<int>(*seconds);
    } else if (name == "placement") {
        if (*value == "centre" || *value == "center")
            o.dispMode = DISP_MODE_CENTER;
        else if (*value == "random")
            o.dispMode = DISP_MODE_RANDOM;
        else if (*value == "corner")
            o.dispMode = DISP_MODE_RANDOM + 1;  // any other code puts it at the top-left corner
        else
            return p.Fail(bad + ": centre, random or corner");
    } else if (name == "order") {
        if (*value == "list")
            o.dispTurn = DISP_TURN_ASCENDING;
        else if (*value == "random")
            o.dispTurn = DISP_TURN_RANDOM;
        else
            return p.Fail(bad + ": list or random");
    } else {  // background
        const std::optional<COLORREF> color = ParseWebColor(*value);
        if (!color)
            return p.Fail(bad + ": a colour '#RRGGBB'");
        o.bgColor = *color;
    }
    return true;
}

}  // namespace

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
    if (digits.empty() || digits.size() > 10)
        return 0;
    unsigned long long value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base)
            return 0;
        value = value * static_cast<unsigned>(base) + static_cast<unsigned>(digit);
    }
    return value > 0xFFFFFFFFull ? 0 : static_cast<std::uint32_t>(value);
}

SaverSettings ApplyOverrides(SaverSettings settings, const SettingsOverrides& o) {
    if (o.folder)
        settings.imagePath = CString(*o.folder);
    if (o.waitSec)
        settings.waitSec = *o.waitSec;
    if (o.dispMode)
        settings.dispMode = *o.dispMode;
    if (o.dispTurn)
        settings.dispTurn = *o.dispTurn;
    if (o.bgColor)
        settings.bgColor = *o.bgColor;
    if (o.gif)
        settings.gif = *o.gif;
    if (o.info)
        settings.info = *o.info;
    return settings;
}

const char* LongOptionsUsage() {
    return "Usage: slidora [/s | /p ID | /c]\n"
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
           "Settings for this run only, over those of slidora.ini:\n"
           "  --folder DIR        the pictures' folder\n"
           "  --wait SECONDS      seconds per picture, 1 to 359\n"
           "  --placement centre|random|corner\n"
           "  --order list|random\n"
           "  --background '#RRGGBB'\n"
           "  --gif, --no-gif     show GIF files too, or not\n"
           "  --info, --no-info   draw the information line, or not\n";
}
