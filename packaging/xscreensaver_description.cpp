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

constexpr char kHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<screensaver name=\"slidora\" _label=\"Slidora\">\n"
    "\n";

constexpr char kTail[] =
    "\n"
    "  <_description>\n"
    "Shows the pictures of one folder (BMP, JPEG, PNG; GIF, WebP, HEIC, HEIF and AVIF when\n"
    "asked) one at a time on a background colour, switching every few seconds. Settings left at\n"
    "\"from slidora.ini\" come from slidora's own settings file (slidora /c edits it).\n"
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

// A menu: the first entry leaves the setting to the settings file, each other hands one value.
// A colour goes to the shell quoted, for its '#'.
std::string Select(const SettingRow& row) {
    const std::string option = row.option;
    std::string xml = "  <select id=\"" + Attribute(option) + "\">\n";
    xml += "    <option id=\"" + Attribute(option + "-file") + "\" _label=\"" +
           Attribute(std::string(row.label) + " from slidora.ini") + "\"/>\n";
    for (const SettingChoice& choice : row.choices) {
        if (!choice.id)
            continue;
        std::string word = choice.word;
        if (row.kind == SETTING_COLOR)
            word = std::string("'").append(word).append("'");
        xml += "    <option id=\"" + Attribute(choice.id) + "\" _label=\"" +
               Attribute(choice.label) + "\" arg-set=\"" + Attribute("--" + option + " " + word) +
               "\"/>\n";
    }
    return xml + "  </select>\n";
}

std::string Element(const SettingRow& row) {
    const std::string option = row.option;
    const std::string id = Attribute(option);
    const std::string label = Attribute(row.label);
    switch (row.kind) {
        case SETTING_FOLDER:
            return "  <file id=\"" + id + "\" _label=\"" + label + "\" arg=\"--" + id + " %\"/>\n";
        case SETTING_NUMBER:
            return "  <number id=\"" + id + "\" type=\"spinbutton\" arg=\"--" + id + " %\"\n" +
                   "          _label=\"" + label + "\" low=\"" + std::to_string(row.low) +
                   "\" high=\"" + std::to_string(row.high) + "\" default=\"" +
                   Attribute(row.defaultText) + "\"/>\n";
        case SETTING_CHOICE:
        case SETTING_COLOR:
            return Select(row);
        case SETTING_SWITCH:
            return "  <boolean id=\"" + id + "\" _label=\"" + label + "\" " +
                   (row.descriptionOn ? "arg-unset=\"--no-" : "arg-set=\"--") + id + "\"/>\n";
    }
    return {};
}

// The hack's own arguments: a check box that starts checked is on unless its --no-name follows,
// which the command line's order lets win.
std::string Command() {
    std::string arguments = "--root";
    for (const SettingRow& row : kSettingTable) {
        if (row.kind == SETTING_SWITCH && row.descriptionOn)
            arguments.append(" --").append(row.option);
    }
    return "  <command arg=\"" + Attribute(arguments) + "\"/>\n";
}

// Elements apart by a blank line; check boxes stand together.
std::string Description() {
    std::string xml = kHead + Command();
    const SettingRow* previous = nullptr;
    for (const SettingRow& row : kSettingTable) {
        if (!previous || previous->kind != SETTING_SWITCH || row.kind != SETTING_SWITCH)
            xml += "\n";
        xml += Element(row);
        previous = &row;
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
