// The settings dialog: the picture folder, the seconds per picture, the placement, the order and
// the background colour, saved to the settings file by its 設定 button; above them the program's
// information and support page.
#pragma once

#include "platform/base/cstring.h"
#include "platform/dialog/controls.h"
#include "platform/dialog/dialog.h"
#include "ui/program_info.h"

class CSettingsDlg : public CDialog {
public:
    explicit CSettingsDlg(CWnd* parent = nullptr);
    ~CSettingsDlg() override = default;

    // Set by the creator before DoModal. The settings file that 設定 writes.
    CString iniPath;
    CTabCtrl tab;
    CSpinButtonCtrl waitSpin;
    int dispMode = 0;  // placement: 0 centred, 1 random; -1 when no button is selected
    CString waitSecText;
    CString bgColorText;  // six hex digits, BBGGRR
    CString imagePath;
    int dispTurn = 0;  // order: 0 ascending, 1 random; -1 when no button is selected
    HICON icon = nullptr;
    // The support page: the support button shows this address and opens it.
    CString supportPageUrl = SupportPageUrl();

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

    DECLARE_MESSAGE_MAP()
};
