// Writes slidora.xml, the options XScreenSaver's settings window offers for the hack, from the
// settings table: one element for each setting, handing its long option to the hack. Run by the
// build; the install takes the file from the build folder.
//
//     slidora_xscreensaver_xml OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "settings/setting_table.h"

namespace {

// What a menu's first entry and a number's 0 say: the hack is handed nothing, and takes the value
// of its settings file.
constexpr char kFromFile[] = "from slidora.ini";

constexpr char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<screensaver name=\"slidora\" _label=\"Slidora\">\n"
    "  <command arg=\"--root\"/>\n";

constexpr char kTail[] =
    "\n"
    "  <_description>\n"
    "Shows the pictures of one folder (BMP, JPEG, PNG; GIF, WebP, HEIC, HEIF and AVIF when\n"
    "asked) one at a time on a background colour, switching every few seconds; when asked, with a\n"
    "fade or a slow pan and zoom, a caption of the date taken and the folder, and going on where\n"
    "the last show stopped. Settings left at \"from slidora.ini\" come from slidora's own settings\n"
    "file (slidora /c edits it).\n"
    "  </_description>\n"
    "</screensaver>\n";

// A text inside an attribute's double quotes.
std::string Attribute(std::string_view text) {
    std::string escaped;
    for (char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// A menu: the first entry hands nothing, so that the setting comes from the settings file; each
// other hands one value. The settings program shows the entry whose argument it finds on the hack's
// command line, the first when there is none, and writes only the arguments of the entries chosen.
std::string Menu(const SettingRow& row, const std::string& entries) {
    const std::string option = row.option;
    return "  <select id=\"" + Attribute(option) + "\">\n" + "    <option id=\"" +
           Attribute(option + "-file") + "\" _label=\"" +
           Attribute(std::string(row.label) + ": " + kFromFile) + "\"/>\n" + entries +
           "  </select>\n";
}

std::string MenuEntry(std::string_view id, std::string_view label, std::string_view argument) {
    return "    <option id=\"" + Attribute(id) + "\" _label=\"" + Attribute(label) +
           "\" arg-set=\"" + Attribute(argument) + "\"/>\n";
}

// The choices offered; a colour goes to the shell quoted, for its '#'.
std::string ChoiceMenu(const SettingRow& row) {
    const std::string option = row.option;
    std::string entries;
    for (const SettingChoice& choice : row.choices) {
        if (!choice.id)
            continue;
        std::string word = choice.word;
        if (row.kind == SETTING_COLOR)
            word = std::string("'").append(word).append("'");
        entries += MenuEntry(choice.id, choice.label, "--" + option + " " + word);
    }
    return Menu(row, entries);
}

// A switch is a menu too, not a check box: a box is always ticked or clear, and so would hand the
// hack --name or nothing whatever the settings file says, while showing the other.
std::string SwitchMenu(const SettingRow& row) {
    const std::string option = row.option;
    const std::string label = row.label;
    return Menu(row, MenuEntry(option + "-on", label + ": on", "--" + option) +
                         MenuEntry(option + "-off", label + ": off", "--no-" + option));
}

std::string Element(const SettingRow& row) {
    const std::string option = row.option;
    const std::string id = Attribute(option);
    const std::string label = Attribute(row.label);
    switch (row.kind) {
        case SETTING_FOLDER:
            return "  <file id=\"" + id + "\" _label=\"" + label + "\" arg=\"--" + id + " %\"/>\n";
        case SETTING_NUMBER:
            // The settings program leaves a number at its default off the command line, so the
            // default, 0, which the hack refuses (the table keeps such a number's low above 0),
            // stands for the settings file's value.
            return "  <number id=\"" + id + "\" type=\"spinbutton\" arg=\"--" + id + " %\"\n" +
                   "          _label=\"" +
                   Attribute(std::string(row.label) + " (0: " + kFromFile + ")") +
                   "\" low=\"0\" high=\"" + std::to_string(row.high) + "\" default=\"0\"/>\n";
        case SETTING_NUMBER_MENU:  // 0 is a value, so only a menu keeps "from slidora.ini"
        case SETTING_CHOICE:
        case SETTING_COLOR:
            return ChoiceMenu(row);
        case SETTING_SWITCH:
            return SwitchMenu(row);
    }
    return {};
}

// Elements apart by a blank line.
std::string Description() {
    std::string xml = kHead;
    for (const SettingRow& row : kSettingTable) {
        if (row.label)
            xml += "\n" + Element(row);
    }
    return xml + kTail;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: slidora_xscreensaver_xml OUTPUT\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << Description();
    out.close();
    if (!out) {
        std::cerr << "slidora_xscreensaver_xml: cannot write " << argv[1] << "\n";
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
