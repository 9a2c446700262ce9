// Writes the texts of a dialog template that the dialog looks up in the message catalogue (its
// caption and its controls' texts in the dialog's own language) as a catalogue template, each
// text once with the lines it stands on. The catalogue's update merges it with what xgettext
// extracts from the code.
//
//     slidora_template_messages TEMPLATE NAME-IN-REFERENCES OUTPUT
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/dialog/dialog_template.h"

namespace {

// A text between the double quotes of a catalogue entry.
std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        switch (c) {
            case '\\':
                quoted += "\\\\";
                break;
            case '"':
                quoted += "\\\"";
                break;
            case '\n':
                quoted += "\\n";
                break;
            case '\t':
                quoted += "\\t";
                break;
            default:
                quoted += c;
        }
    }
    return quoted + "\"";
}

// The numbers of the lines that hold the text in double quotes.
std::vector<int> LinesHolding(const std::string& source, const std::string& text) {
    std::vector<int> lines;
    std::istringstream in(source);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.find("\"" + text + "\"") != std::string::npos)
            lines.push_back(number);
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: slidora_template_messages TEMPLATE NAME-IN-REFERENCES OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::string source{std::istreambuf_iterator<char>(in), {}};
    DialogTemplate dialog;
    if (!in || !ParseDialogTemplate(source.c_str(), &dialog)) {
        std::cerr << argv[1] << ": not a dialog template\n";
        return 1;
    }
    std::vector<std::string> texts = {dialog.caption};
    for (const DialogItemTemplate& item : dialog.items)
        texts.push_back(item.text);

    std::ostringstream out;
    out << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    std::map<std::string, bool> written;
    for (const std::string& text : texts) {
        if (!IsTemplateTextToTranslate(text) || written[text])
            continue;
        written[text] = true;
        out << "\n#:";
        for (const int line : LinesHolding(source, text))
            out << ' ' << argv[2] << ':' << line;
        out << "\nmsgid " << Quoted(text) << "\nmsgstr \"\"\n";
    }
    std::ofstream file(argv[3], std::ios::binary);
    file << out.str();
    if (!file.flush()) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
