// The manual page's and the README's tables of settings against the settings table: each key in
// the table's order, with its default and a meaning, so that a new row cannot go undocumented and
// a changed default cannot leave the documents behind.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/setting_table.h"

namespace {

struct DocumentedSetting {
    std::string key;
    std::string defaultText;  // as the document writes it; "(empty)" for an empty default
    std::string meaning;

    bool operator==(const DocumentedSetting&) const = default;
};

void PrintTo(const DocumentedSetting& setting, std::ostream* out) {
    *out << setting.key << " (" << setting.defaultText << "): " << setting.meaning;
}

std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string DocumentedDefault(const SettingRow& row) {
    return row.defaultText[0] ? row.defaultText : "(empty)";
}

// What each document should list: every row, in order, with some meaning.
std::vector<DocumentedSetting> FromTable(const std::vector<DocumentedSetting>& documented) {
    std::vector<DocumentedSetting> expected;
    for (std::size_t i = 0; i < std::size(kSettingTable); ++i) {
        const std::string meaning = i < documented.size() && !documented[i].meaning.empty()
                                        ? documented[i].meaning
                                        : "(a meaning)";
        expected.push_back({kSettingTable[i].key, DocumentedDefault(kSettingTable[i]), meaning});
    }
    return expected;
}

// The manual's section SETTINGS: ".TP", then ".BR Key \" (default)\"", then the meaning.
std::vector<DocumentedSetting> ManualSettings(const std::vector<std::string>& lines) {
    std::vector<DocumentedSetting> found;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(".SH"))
            inSection = lines[i] == ".SH SETTINGS";
        if (!inSection || lines[i] != ".TP" || i + 1 >= lines.size())
            continue;
        const std::string& head = lines[i + 1];
        const std::size_t open = head.find(" \" (");
        const std::size_t close = head.rfind(")\"");
        if (!head.starts_with(".BR ") || open == std::string::npos || close == std::string::npos ||
            close < open)
            continue;
        // The manual writes an empty default as "(empty)" too.
        const std::size_t valueAt = open + 4;
        const std::string value = head.substr(valueAt, close - valueAt);
        std::string meaning = i + 2 < lines.size() ? lines[i + 2] : "";
        found.push_back({head.substr(4, open - 4), value == "empty" ? "(empty)" : value, meaning});
    }
    return found;
}

// Inside backquotes, or the text as it is.
std::string Unquoted(std::string cell) {
    while (!cell.empty() && cell.front() == ' ')
        cell.erase(0, 1);
    while (!cell.empty() && cell.back() == ' ')
        cell.pop_back();
    if (cell.size() >= 2 && cell.front() == '`' && cell.back() == '`')
        return cell.substr(1, cell.size() - 2);
    return cell;
}

// The README's table under "## Settings": "| `Key` | `default` | meaning |".
std::vector<DocumentedSetting> ReadmeSettings(const std::vector<std::string>& lines) {
    std::vector<DocumentedSetting> found;
    bool inSection = false;
    for (const std::string& line : lines) {
        if (line.starts_with("## "))
            inSection = line == "## Settings";
        if (!inSection || !line.starts_with("| `"))
            continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell);
        if (cells.size() >= 3)
            found.push_back({Unquoted(cells[0]), Unquoted(cells[1]), Unquoted(cells[2])});
    }
    return found;
}

TEST(SettingDocuments, TheManualListsEveryRowWithItsDefault) {
    const std::vector<DocumentedSetting> found =
        ManualSettings(Lines(SLIDORA_SOURCE_DIR "/packaging/slidora.6"));
    EXPECT_EQ(found, FromTable(found));
}

TEST(SettingDocuments, TheReadmeListsEveryRowWithItsDefault) {
    const std::vector<DocumentedSetting> found =
        ReadmeSettings(Lines(SLIDORA_SOURCE_DIR "/README.md"));
    EXPECT_EQ(found, FromTable(found));
}

// The readers find a key the documents lack, a wrong default and a missing meaning.
TEST(SettingDocuments, TheReadersSeeWhatDiffers) {
    const std::vector<DocumentedSetting> manual =
        ManualSettings({".SH SETTINGS", ".TP", ".BR ImagePath \" (empty)\"", "The folder.", ".TP",
                        ".BR WaitSec \" (3)\"", "", ".SH OTHER", ".TP", ".BR Gif \" (0)\"", "x"});
    EXPECT_EQ(manual, (std::vector<DocumentedSetting>{{"ImagePath", "(empty)", "The folder."},
                                                      {"WaitSec", "3", ""}}));
    EXPECT_NE(manual, FromTable(manual));
    const std::vector<DocumentedSetting> readme =
        ReadmeSettings({"## Settings", "| Key | Default | Meaning |", "|---|---|---|",
                        "| `ImagePath` | (empty) | the folder |", "| `WaitSec` | `2` | |",
                        "## Other", "| `Gif` | `0` | GIF |"});
    EXPECT_EQ(readme, (std::vector<DocumentedSetting>{{"ImagePath", "(empty)", "the folder"},
                                                      {"WaitSec", "2", ""}}));
    EXPECT_NE(readme, FromTable(readme));
}

}  // namespace
