/*
 * Parses dialog templates, a line-based text resource, into DialogTemplate, remembers each by id,
 * and decides which template texts are shown translated. ParseDialogTemplate cuts the text into
 * lines, SplitWords cuts each line into words, and ParseLine dispatches on the first word; style
 * names become bits through StyleNames. A template is taken only whole: one bad line, or no size
 * line, leaves the caller's DialogTemplate untouched. LoadDialogTemplate parses an id at most once
 * and keeps the result, a failure included, for the rest of the run.
 */
#include "platform/dialog/dialog_template.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/base/translation.h"
#include "platform/dialog/dialog_styles.h"
#include "platform/window/resources.h"
#include "platform/window/wnd.h"

namespace {

// Built on the first call; the style and exstyle lines share it, and a name missing here fails the
// whole template.
const std::map<std::string_view, DWORD>& StyleNames() {
    static const std::map<std::string_view, DWORD> names = {
        {"WS_POPUP", WS_POPUP},
        {"WS_VISIBLE", WS_VISIBLE},
        {"WS_CAPTION", WS_CAPTION},
        {"WS_BORDER", WS_BORDER},
        {"WS_SYSMENU", WS_SYSMENU},
        {"WS_GROUP", WS_GROUP},
        {"WS_TABSTOP", WS_TABSTOP},
        {"WS_DISABLED", WS_DISABLED},
        {"WS_EX_APPWINDOW", WS_EX_APPWINDOW},
        {"DS_MODALFRAME", DS_MODALFRAME},
        {"DS_SETFONT", DS_SETFONT},
        {"BS_PUSHBUTTON", BS_PUSHBUTTON},
        {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
        {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
        {"BS_GROUPBOX", BS_GROUPBOX},
        {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
        {"BS_ICON", BS_ICON},
        {"BS_LEFT", BS_LEFT},
        {"BS_TOP", BS_TOP},
        {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
        {"ES_READONLY", ES_READONLY},
        {"SS_LEFT", SS_LEFT},
        {"SS_RIGHT", SS_RIGHT},
        {"SS_ICON", SS_ICON},
        {"SS_BLACKFRAME", SS_BLACKFRAME},
        {"SS_NOPREFIX", SS_NOPREFIX},
        {"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
        {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
        {"UDS_AUTOBUDDY", UDS_AUTOBUDDY},
        {"UDS_ARROWKEYS", UDS_ARROWKEYS},
    };
    return names;
}

// The words of one line: bare words end at blanks; a word in double quotes may hold blanks, and
// \" and \\ inside it stand for " and \. Nothing when a quote is not closed.
std::optional<std::vector<std::string>> SplitWords(std::string_view line) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < line.size()) {
        if (line[at] == ' ' || line[at] == '\t') {
            ++at;
            continue;
        }
        // An empty pair of quotes still makes a word, an empty one. After a closing quote the next
        // character starts a new word, so "ab"cd gives ab and cd.
        std::string word;
        if (line[at] == '"') {
            ++at;
            bool closed = false;
            while (at < line.size()) {
                char c = line[at++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\' && at < line.size() && (line[at] == '"' || line[at] == '\\'))
                    c = line[at++];
                word += c;
            }
            if (!closed)
                return std::nullopt;
        } else {
            while (at < line.size() && line[at] != ' ' && line[at] != '\t')
                word += line[at++];
        }
        words.push_back(std::move(word));
    }
    return words;
}

bool ParseNumber(const std::string& word, int* value) {
    if (word.empty())
        return false;
    // strtol sets errno only on overflow and never clears it, so it is reset first.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(word.c_str(), &end, 10);
    // The whole word must be a base-ten number: 12x and 1.5 fail; +7 and -3 pass.
    if (*end != '\0' || errno != 0 || number < INT_MIN || number > INT_MAX)
        return false;
    *value = static_cast<int>(number);
    return true;
}

bool ParseStyles(const std::vector<std::string>& words, std::size_t first, DWORD* style) {
    *style = 0;
    for (std::size_t i = first; i < words.size(); ++i) {
        auto found = StyleNames().find(words[i]);
        if (found == StyleNames().end())
            return false;
        *style |= found->second;
    }
    return true;
}

// control <id or -> <class> "<text>" <x> <y> <cx> <cy> <style names...>
bool ParseControl(const std::vector<std::string>& words, DialogItemTemplate* item) {
    // The keyword, id, class, text and four numbers; style names are optional.
    if (words.size() < 8)
        return false;
    if (words[1] == "-") {
        item->id = IDC_STATIC;
    } else if (!ParseNumber(words[1], &item->id) || item->id < 0 || item->id > 0xFFFF) {
        return false;
    }
    item->className = words[2];
    item->text = words[3];
    // x and y may be negative; cx and cy may not.
    return ParseNumber(words[4], &item->x) && ParseNumber(words[5], &item->y) &&
           ParseNumber(words[6], &item->cx) && ParseNumber(words[7], &item->cy) && item->cx >= 0 &&
           item->cy >= 0 && ParseStyles(words, 8, &item->style);
}

bool ParseLine(const std::vector<std::string>& words, DialogTemplate* dialog, bool* sized) {
    // The caller skips empty lines, so words[0] exists.
    const std::string& what = words[0];
    if (what == "size") {
        *sized = words.size() == 3 && ParseNumber(words[1], &dialog->cx) &&
                 ParseNumber(words[2], &dialog->cy) && dialog->cx >= 0 && dialog->cy >= 0;
        return *sized;
    }
    if (what == "style")
        return ParseStyles(words, 1, &dialog->style);
    if (what == "exstyle")
        return ParseStyles(words, 1, &dialog->exStyle);
    // One word only: a caption with blanks must be quoted.
    if (what == "caption" && words.size() == 2) {
        dialog->caption = words[1];
        return true;
    }
    // Point size, then face name; a face with blanks must be quoted.
    if (what == "font" && words.size() == 3) {
        dialog->faceName = words[2];
        return ParseNumber(words[1], &dialog->pointSize) && dialog->pointSize > 0;
    }
    if (what == "control") {
        DialogItemTemplate item;
        if (!ParseControl(words, &item))
            return false;
        dialog->items.push_back(std::move(item));
        return true;
    }
    return false;
}

}  // namespace

bool ParseDialogTemplate(const char* text, DialogTemplate* dialog) {
    // A null text (no resource for the id) fails like a bad template.
    if (!text || !dialog)
        return false;
    DialogTemplate parsed;
    bool sized = false;
    std::string_view rest(text);
    while (!rest.empty()) {
        const std::size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        // A last line without '\n' is still read; a trailing '\n' leaves rest empty and ends the
        // loop.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        auto words = SplitWords(line);
        if (!words)
            return false;
        // A line whose first word starts with '#' is skipped, a quoted "#x" included.
        if (words->empty() || (*words)[0].starts_with('#'))
            continue;
        if (!ParseLine(*words, &parsed, &sized))
            return false;
    }
    // With several size lines the last one holds.
    if (!sized)
        return false;
    *dialog = std::move(parsed);
    return true;
}

bool IsTemplateTextToTranslate(const std::string& text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

std::string TemplateTextShown(const std::string& text) {
    return IsTemplateTextToTranslate(text) ? TranslateText(text.c_str()) : text;
}

const DialogTemplate* LoadDialogTemplate(UINT id) {
    // Never freed, so returned pointers stay valid for the whole run.
    static auto* loaded = new std::map<UINT, std::unique_ptr<DialogTemplate>>;
    auto found = loaded->find(id);
    if (found != loaded->end())
        return found->second.get();
    auto dialog = std::make_unique<DialogTemplate>();
    if (!ParseDialogTemplate(FindResourceText("dialog", id), dialog.get()))
        dialog.reset();
    // A failed parse is kept as null, so later calls for that id return null without parsing
    // again.
    return ((*loaded)[id] = std::move(dialog)).get();
}
