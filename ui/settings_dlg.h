// The settings dialog: on its first tab page the picture folder, the seconds per picture, the
// placement, the order and the background colour, on its second (写真) the photo switches, the
// show's motion (fade and pan), the caption and the resumed show, and the monitors a full-screen
// show uses, saved to the settings file by its 設定 button; above the pages the program's
// information and support page.
#pragma once

#include <array>
#include <iterator>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "settings/saver_settings.h"
#include "settings/setting_table.h"
#include "ui/program_info.h"

class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* parent = nullptr);
    ~CSettingsDlg() override = default;

    // Set by the creator before DoModal. The settings file that 設定 writes.
    CString iniPath;
    CTabCtrl tab;
    CSpinButtonCtrl waitSpin;
    CSpinButtonCtrl fadeSpin;
    int dispMode = 0;  // placement: 0 centred, 1 random; -1 when no button is selected
    CString waitSecText;
    CString fadeText;     // milliseconds
    CString bgColorText;  // six hex digits, BBGGRR
    CString imagePath;
    int dispTurn = 0;  // order: 0 ascending, 1 random; -1 when no button is selected
    int monitors = 0;  // MONITORS_PRIMARY, _EACH or _SAME; -1 when no button is selected
    HICON icon = nullptr;
    // The support page: the support button shows this address and opens it.
    CString supportPageUrl = SupportPageUrl();

    // Fills the controls from the settings in effect, before DoModal: the first page's values,
    // the fade, the monitors, and a check box for each switch of the settings table that has one.
    // 設定 writes the fade, the monitors and the switches only when the user changed them, so that
    // one left alone keeps its line or its absence.
    void ShowSettings(const SaverSettings& settings);

    // The number that text spells in hexadecimal (the last character the lowest digit); the
    // number ends at the first character that is no hex digit, so "" gives 0.
    COLORREF HexTextToColor(CString text) const;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;

    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg HICON OnQueryDragIcon();
    afx_msg void OnChooseColor();
    afx_msg void OnSaveSettings();
    afx_msg void OnBrowseFolder();
    afx_msg void OnOpenSupportPage();
    afx_msg void OnSelchangeTab(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kPageCount = 2;
    // Sorts the controls that lie on the tab control into its pages.
    void CollectPages();
    void ShowPage(int page);
    void ShowColorOnButton();
    SaverSettingsTexts TextsToSave() const;

    // By the settings table's rows: the check boxes of its switches (BST_CHECKED or
    // BST_UNCHECKED), now and as ShowSettings left them.
    std::array<int, std::size(kSettingTable)> switches_{};
    std::array<int, std::size(kSettingTable)> heldSwitches_{};
    CString heldFadeText_;
    int heldMonitors_ = 0;
    std::array<std::vector<HWND>, kPageCount> pages_;
};
