// Dialog templates: the dialogs' layouts, kept as text in res/dialog_<id>.txt (see
// res/dialog_102.txt for the form) and built into the program.
#pragma once

#include <string>
#include <vector>

#include "platform/base/win_types.h"

// Id of controls that nothing addresses (group boxes, labels).
inline constexpr int IDC_STATIC = -1;

// One control, in template order: positions and sizes in dialog units; style holds the window
// and control style bits (WS_CHILD and WS_VISIBLE are implied).
struct DialogItemTemplate {
    int id = IDC_STATIC;
    std::string className;  // BUTTON, EDIT, STATIC, msctls_updown32, SysTabControl32
    DWORD style = 0;
    std::string text;  // for a static icon (SS_ICON) the icon's resource id in decimal
    int x = 0, y = 0, cx = 0, cy = 0;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    int cx = 0, cy = 0;  // dialog units
    std::string caption;
    int pointSize = 0;
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

// Parses the text form. False on any defect: an unknown statement or style name, a missing or
// malformed number, an unterminated quoted text, a size that is negative or no size at all.
bool ParseDialogTemplate(const char* text, DialogTemplate* dialog);

// A template's texts in the dialog's own language, those with a character outside ASCII, are
// looked up in the user's message catalogue; the others (an address, a version, an icon's id, the
// name of a control that shows no text) stay as written. The catalogue's extraction uses the same
// rule.
bool IsTemplateTextToTranslate(const std::string& text);
std::string TemplateTextShown(const std::string& text);

// The template res/dialog_<id>.txt, parsed once and kept; null when there is none or it does not
// parse.
const DialogTemplate* LoadDialogTemplate(UINT id);
