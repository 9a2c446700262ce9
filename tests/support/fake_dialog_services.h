// Dialog services for tests of the dialogs: no widgets, dialogs and controls that keep what the
// core told them, choosers that answer as the test says, and a record of every request.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dialog/dialog_services.h"

class FakeDialogServices : public DialogServices {
public:
    // Installs new fake services (closing the ones before) and returns them. They go with the
    // next Install or AfxSetDialogServices.
    static FakeDialogServices* Install();

    int MessageBox(const char* text, const char* caption, UINT type) override;
    bool OpenUrl(const char* url) override;
    // Every font measures averageWidth x charHeight pixels.
    bool MeasureDialogFont(const LOGFONT& font, int* averageWidth, int* height) override;
    std::unique_ptr<NativeDialog> CreateNativeDialog(const NativeDialogParams& params) override;
    // The choosers answer with colorChoice / folderChoice, or cancel when those are empty; what
    // they were opened with is kept.
    bool ChooseColor(COLORREF initial, COLORREF customColors[16], COLORREF* result) override;
    bool ChooseFolder(const char* title, const char* startFolder, std::string* folder) override;

    struct ShownBox {
        std::string text, caption;
        UINT type;
    };
    std::vector<ShownBox> shownBoxes;
    // Runs inside each message box, while it is open (a test looks at the world at that moment).
    std::function<void()> whileMessageBox;
    int averageWidth = 6;
    int charHeight = 12;
    LOGFONT dialogFont{};  // the font the last dialog asked for
    std::optional<COLORREF> colorChoice;
    std::vector<COLORREF> colorStarts;  // the starting colour of each colour chooser
    std::optional<std::string> folderChoice;
    std::vector<std::pair<std::string, std::string>> folderRequests;  // title, start folder
    struct Control;
    struct Dialog;
    std::vector<Dialog*> dialogs;         // native dialogs not yet destroyed
    std::vector<std::string> openedUrls;  // every address asked for
    bool urlsOpen = true;                 // false: no browser could be started

    struct Control : NativeControl {
        NativeControlParams params;
        std::string className;
        std::string text;
        bool checked = false;
        HICON icon = nullptr;
        std::optional<COLORREF> faceColor;
        std::vector<std::string> tabs;
        int selectedTab = -1;
        bool visible = true;
        Dialog* dialog = nullptr;
        void SetText(const char* t) override { text = t; }
        void SetChecked(bool c) override { checked = c; }
        void SetIcon(HICON i) override { icon = i; }
        void SetFaceColor(std::optional<COLORREF> c) override { faceColor = c; }
        void InsertTab(int index, const char* t) override { tabs.insert(tabs.begin() + index, t); }
        void SelectTab(int index) override { selectedTab = index; }
        void SetVisible(bool v) override { visible = v; }
        void SetFocus() override;
    };
    struct Dialog : NativeDialog {
        FakeDialogServices* owner;
        NativeDialogParams params;
        std::string caption;
        std::vector<std::unique_ptr<Control>> controls;
        HICON icon = nullptr;
        bool shown = false;
        Control* focus = nullptr;
        Dialog(FakeDialogServices* o, const NativeDialogParams& p)
            : owner(o), params(p), caption(p.caption) {}
        ~Dialog() override;
        NativeControl* AddControl(const NativeControlParams& p) override;
        void SetIcon(HICON i) override { icon = i; }
        void Show() override { shown = true; }
        Control* ControlOf(int id) const;
    };
    // The open dialog (the last one made), or null.
    Dialog* OpenDialog() { return dialogs.empty() ? nullptr : dialogs.back(); }
};
