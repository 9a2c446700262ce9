// The settings table: one row for each setting of slidora.ini, holding everything about it that
// more than one place needs. The file's reading and writing, the long options and their --help
// lines, the dialog's ranges and the XScreenSaver description are all derived from it, so a new
// setting is one row here and the code that uses its value.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include "res/resource.h"
#include "settings/saver_settings.h"

// How a setting is given on the command line and offered in the XScreenSaver description.
enum SettingKind {
    SETTING_FOLDER,  // --name DIR; a file chooser
    SETTING_NUMBER,  // --name N within [low, high], low above 0; a spin button, 0 left to the file
    // --name N within [low, high], where 0 may be a value; a menu of the choices' numbers. The
    // file's value is read into the range, so that its users need no check of their own.
    SETTING_NUMBER_MENU,
    SETTING_CHOICE,  // --name WORD, one of the choices; a menu
    SETTING_COLOR,   // --name '#RRGGBB'; a menu of the choices' colours
    SETTING_SWITCH,  // --name and --no-name; a menu of on and off (file text "1" on, "0" off)
};

// A word the option takes. In a choice's row, code is the value it stands for; in a number menu's
// row, the word is the number code in decimal; in a colour's row, the word is a colour the
// description offers and code is unused.
struct SettingChoice {
    const char* word;
    int code;
    const char* id;     // the description's option id; nullptr: a spelling taken, not offered
    const char* label;  // the description's label
};

// The record's member a row reads into.
using SettingField = std::variant<CString SaverSettings::*, int SaverSettings::*,
                                  COLORREF SaverSettings::*, bool SaverSettings::*>;

struct SettingRow {
    const char* key;          // in the section [Slidora]
    SettingField field;       // the record's member; the key's value goes there
    SettingKind kind;         // matches the field: FOLDER CString, NUMBER(_MENU), CHOICE int, ...
    const char* defaultText;  // what a missing key reads as, converted like a value from the file
    int low = 0;              // NUMBER(_MENU): the values the dialog and the option accept
    int high = 0;
    std::span<const SettingChoice> choices = {};
    // The settings dialog's control (res/resource.h): the edit box of a folder, number or colour,
    // the first radio button of a choice, the check box of a switch. 0: set by hand only.
    int control = 0;
    const char* option = nullptr;     // the long option, without "--"; also the description's id
    const char* valueName = nullptr;  // the value in --help: DIR, SECONDS, MS, '#RRGGBB'
    const char* valueHint = nullptr;  // what a bad value is told it should be: "a folder"
    const char* help = nullptr;       // the --help description; nullptr: the option says enough
    // The description's label; nullptr: not offered there, for a setting of the full-screen
    // window alone, which the daemon never opens (it starts the hack in its own window on each
    // monitor).
    const char* label = nullptr;
};

inline constexpr SettingChoice kPlacementChoices[] = {
    {"centre", DISP_MODE_CENTER, "centre", "Centred"},
    {"center", DISP_MODE_CENTER, nullptr, nullptr},
    {"random", DISP_MODE_RANDOM, "random", "At a random place"},
    {"corner", DISP_MODE_CORNER, "corner", "At the top-left corner"},
};

// The ids are unique across the description, hence "shuffled".
inline constexpr SettingChoice kOrderChoices[] = {
    {"list", DISP_TURN_ASCENDING, "list", "In the folder's order"},
    {"random", DISP_TURN_RANDOM, "shuffled", "In a random order"},
};

inline constexpr SettingChoice kBackgroundChoices[] = {
    {"#000000", 0, "black", "Black background"},
    {"#303030", 0, "grey", "Dark grey background"},
    {"#102040", 0, "navy", "Navy background"},
    {"#FFFFFF", 0, "white", "White background"},
};

// The ids are unique across the description, hence "monitors-" before each.
inline constexpr SettingChoice kMonitorsChoices[] = {
    {"primary", MONITORS_PRIMARY, "monitors-primary", "On the primary monitor only"},
    {"each", MONITORS_EACH, "monitors-each", "Each monitor its own picture"},
    {"same", MONITORS_SAME, "monitors-same", "The same picture on every monitor"},
};

// The ids are unique across the description, hence "fade-" before each.
inline constexpr SettingChoice kFadeChoices[] = {
    {"0", 0, "fade-none", "No fade"},
    {"500", 500, "fade-500", "Fade over half a second"},
    {"1000", 1000, "fade-1000", "Fade over 1 second"},
    {"2000", 2000, "fade-2000", "Fade over 2 seconds"},
    {"3000", 3000, "fade-3000", "Fade over 3 seconds"},
    {"5000", 5000, "fade-5000", "Fade over 5 seconds"},
};

// In the file's order: the file is read, and the dialog's keys written, in this order.
inline constexpr SettingRow kSettingTable[] = {
    {.key = "ImagePath",
     .field = &SaverSettings::imagePath,
     .kind = SETTING_FOLDER,
     .defaultText = "",
     .control = IDC_IMAGE_PATH,
     .option = "folder",
     .valueName = "DIR",
     .valueHint = "a folder",
     .help = "the pictures' folder",
     .label = "Picture folder"},
    {.key = "WaitSec",
     .field = &SaverSettings::waitSec,
     .kind = SETTING_NUMBER,
     .defaultText = "2",
     .low = 1,
     .high = 359,
     .control = IDC_WAIT_SEC,
     .option = "wait",
     .valueName = "SECONDS",
     .valueHint = "whole seconds",
     .help = "seconds per picture",
     .label = "Seconds per picture"},
    {.key = "DispMode",
     .field = &SaverSettings::dispMode,
     .kind = SETTING_CHOICE,
     .defaultText = "0",  // centred
     .choices = kPlacementChoices,
     .control = IDC_DISP_CENTER,
     .option = "placement",
     .label = "Placement"},
    {.key = "DispTurn",
     .field = &SaverSettings::dispTurn,
     .kind = SETTING_CHOICE,
     .defaultText = "0",  // the folder's order
     .choices = kOrderChoices,
     .control = IDC_TURN_ASCENDING,
     .option = "order",
     .label = "Order"},
    {.key = "BGColor",
     .field = &SaverSettings::bgColor,
     .kind = SETTING_COLOR,
     .defaultText = "000000",
     .choices = kBackgroundChoices,
     .control = IDC_BG_COLOR,
     .option = "background",
     .valueName = "'#RRGGBB'",
     .valueHint = "a colour",
     .label = "Background"},
    {.key = "Gif",
     .field = &SaverSettings::gif,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_GIF,
     .option = "gif",
     .help = "show GIF files too",
     .label = "Show GIF files too"},
    {.key = "Info",
     .field = &SaverSettings::info,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_INFO,
     .option = "info",
     .help = "draw the information line",
     .label = "Show the information line"},
    {.key = "Fit",
     .field = &SaverSettings::fit,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_FIT,
     .option = "fit",
     .help = "shrink a larger picture to fit the screen",
     .label = "Shrink large pictures to fit the screen"},
    {.key = "FullColor",
     .field = &SaverSettings::fullColor,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_FULL_COLOR,
     .option = "full-color",
     .help = "show colour JPEGs in full colour",
     .label = "Full-colour JPEGs"},
    {.key = "Rotate",
     .field = &SaverSettings::rotate,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_ROTATE,
     .option = "rotate",
     .help = "turn a JPEG upright as its camera recorded",
     .label = "Turn photos upright"},
    {.key = "SubFolders",
     .field = &SaverSettings::subFolders,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_SUB_FOLDERS,
     .option = "subfolders",
     .help = "show the pictures of the folders below too",
     .label = "Include sub-folders"},
    {.key = "Webp",
     .field = &SaverSettings::webp,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_WEBP,
     .option = "webp",
     .help = "show WebP files too",
     .label = "Show WebP files too"},
    {.key = "Heif",
     .field = &SaverSettings::heif,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_HEIF,
     .option = "heif",
     .help = "show HEIC, HEIF and AVIF files too",
     .label = "Show HEIC, HEIF and AVIF files too"},
    {.key = "Fade",
     .field = &SaverSettings::fade,
     .kind = SETTING_NUMBER_MENU,
     .defaultText = "0",  // a cut
     .low = 0,
     .high = 10000,
     .choices = kFadeChoices,
     .control = IDC_FADE,
     .option = "fade",
     .valueName = "MS",
     .valueHint = "whole milliseconds",
     .help = "milliseconds each new picture fades in",
     .label = "Fade"},
    {.key = "Pan",
     .field = &SaverSettings::pan,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_PAN,
     .option = "pan",
     .help = "move each picture slowly, zooming and drifting",
     .label = "Move pictures slowly (pan and zoom)"},
    {.key = "Caption",
     .field = &SaverSettings::caption,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_CAPTION,
     .option = "caption",
     .help = "caption each picture with the date taken and its folder",
     .label = "Caption pictures with the date taken and folder"},
    {.key = "Resume",
     .field = &SaverSettings::resume,
     .kind = SETTING_SWITCH,
     .defaultText = "0",
     .control = IDC_RESUME,
     .option = "resume",
     .help = "go on where the last show stopped, across runs",
     .label = "Go on where the last show stopped"},
    {.key = "Monitors",
     .field = &SaverSettings::monitors,
     .kind = SETTING_CHOICE,
     .defaultText = "0",  // the primary monitor only
     .choices = kMonitorsChoices,
     .control = IDC_MONITORS_PRIMARY,
     .option = "monitors",
     .help = "a full-screen show on the primary monitor, each its own, or all alike"},
};

// The row of the record's member field.
template <typename T>
constexpr const SettingRow& SettingOf(T SaverSettings::*field) {
    for (const SettingRow& row : kSettingTable) {
        if (const auto* member = std::get_if<T SaverSettings::*>(&row.field))
            if (*member == field)
                return row;
    }
    std::abort();  // in a constant expression: a compile error
}

// A number or a choice's code as the file keeps it: in decimal.
CString FormatSettingNumber(int value);

// The value of the row's setting as the file keeps it: a folder as it is, a number or a choice in
// decimal, a colour as BBGGRR, a switch as 1 or 0.
CString SettingValueText(const SaverSettings& settings, const SettingRow& row);

// A number as an option gives it: up to nine decimal digits and nothing else.
constexpr std::optional<long> ParseSettingNumber(std::string_view text) {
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

// A number menu offers values the option takes, each written as the option reads it.
constexpr bool OffersNumbersInRange(const SettingRow& row) {
    for (const SettingChoice& choice : row.choices) {
        if (choice.code < row.low || choice.code > row.high ||
            ParseSettingNumber(choice.word) != choice.code)
            return false;
    }
    return !row.choices.empty();
}

// The table's own rules, checked when it is compiled.
constexpr bool SettingRowIsConsistent(const SettingRow& row) {
    const std::size_t field = row.field.index();
    switch (row.kind) {
        case SETTING_FOLDER:
            return field == 0 && row.valueName && row.valueHint;
        case SETTING_NUMBER:
            return field == 1 && 0 < row.low && row.low <= row.high && row.valueName &&
                   row.valueHint;
        case SETTING_NUMBER_MENU:
            return field == 1 && row.low <= row.high && row.valueName && row.valueHint &&
                   OffersNumbersInRange(row);
        case SETTING_CHOICE:
            return field == 1 && !row.choices.empty();
        case SETTING_COLOR:
            return field == 2 && row.valueName && row.valueHint;
        case SETTING_SWITCH:
            return field == 3 && row.help;
    }
    return false;
}

constexpr bool SettingTableIsConsistent() {
    for (std::size_t i = 0; i < std::size(kSettingTable); ++i) {
        const SettingRow& row = kSettingTable[i];
        if (!row.key || !row.defaultText || !row.option ||
            !SettingRowIsConsistent(row))
            return false;
        for (std::size_t j = 0; j < i; ++j) {
            if (std::string_view(kSettingTable[j].key) == row.key ||
                std::string_view(kSettingTable[j].option) == row.option ||
                (row.control != 0 && kSettingTable[j].control == row.control))
                return false;
        }
    }
    return true;
}
static_assert(SettingTableIsConsistent(), "a row of the settings table contradicts itself");
