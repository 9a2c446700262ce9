#include "ui/settings_dlg.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <variant>

#include "platform/base/message_box.h"
#include "platform/base/translation.h"
#include "platform/dialog/color_dialog.h"
#include "platform/dialog/data_exchange.h"
#include "platform/dialog/dialog_template.h"
#include "platform/dialog/shell.h"
#include "platform/window/icon.h"
#include "res/resource.h"
#include "settings/color_text.h"
#include "settings/saver_settings.h"
#include "settings/setting_table.h"
#include "ui/folder_chooser.h"

namespace {

// The texts of the dialog's code (those of its template are looked up by the dialog itself).
constexpr char kBadColorText[] =
    N_("背景色の設定値が正しくありません。\nRGB形式（FFFFFF）で指定してください");
constexpr char kWarningCaption[] = N_("警告");
constexpr char kSaveFailedText[] = N_("設定を保存できませんでした。\n");
constexpr char kErrorCaption[] = N_("エラー");
constexpr char kFolderTitle[] = N_("画像が保存してあるフォルダを選択してください");
constexpr char kTabText[] = N_("こちらから環境設定が行えます");
constexpr char kPhotoTabText[] = N_("写真");

// A switch of the settings table with a check box: they all lie on the second page.
bool IsSwitchBox(const SettingRow& row) {
    return row.kind == SETTING_SWITCH && row.control != 0;
}

// The second page's controls besides its check boxes.
constexpr int kPhotoPageIds[] = {IDC_PHOTO_FRAME,   IDC_FILES_FRAME,    IDC_MOTION_FRAME,
                                 IDC_OTHER_FRAME,   IDC_MONITORS_FRAME, IDC_FADE_LABEL,
                                 IDC_FADE,          IDC_FADE_SPIN,      IDC_MONITORS_PRIMARY,
                                 IDC_MONITORS_EACH, IDC_MONITORS_SAME};

// Each arrow of the fade's spin moves it by a tenth of a second.
constexpr UDACCEL kFadeStep = {0, 100};

bool OnPhotoPage(int id) {
    if (std::find(std::begin(kPhotoPageIds), std::end(kPhotoPageIds), id) !=
        std::end(kPhotoPageIds))
        return true;
    return std::any_of(
        std::begin(kSettingTable), std::end(kSettingTable),
        [id](const SettingRow& row) { return IsSwitchBox(row) && row.control == id; });
}

// The most characters a number of the row's range takes.
int MaxDigits(const SettingRow& row) {
    return std::max(FormatSettingNumber(row.low).GetLength(),
                    FormatSettingNumber(row.high).GetLength());
}

// The spin moves a position outside its range to the nearer end and writes it into its box, so
// values from the file outside the range show (and save) as the end.
void ShowInSpin(CSpinButtonCtrl& spin, const SettingRow& row, const CString& text) {
    spin.SetRange(static_cast<short>(row.low), static_cast<short>(row.high));
    spin.SetPos(std::atoi(text));
}

// Whether the item lies wholly inside the frame (dialog units).
bool Inside(const DialogItemTemplate& item, const DialogItemTemplate& frame) {
    return item.x >= frame.x && item.y >= frame.y && item.x + item.cx <= frame.x + frame.cx &&
           item.y + item.cy <= frame.y + frame.cy;
}

// The colour text is saved only when its first six bytes are hex digits; a shorter text fails at
// its end, and bytes after the sixth are not looked at.
bool StartsWithSixHexDigits(const CString& text) {
    constexpr std::size_t kDigits = 6;
    return ReadHexPrefix(text.str(), kDigits).digits == kDigits;
}

}  // namespace

BEGIN_MESSAGE_MAP(CSettingsDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_CHOOSE_COLOR, &CSettingsDlg::OnChooseColor)
ON_BN_CLICKED(IDC_SAVE_SETTINGS, &CSettingsDlg::OnSaveSettings)
ON_BN_CLICKED(IDC_BROWSE_FOLDER, &CSettingsDlg::OnBrowseFolder)
ON_BN_CLICKED(IDC_SUPPORT_PAGE, &CSettingsDlg::OnOpenSupportPage)
ON_NOTIFY(TCN_SELCHANGE, IDC_TAB, &CSettingsDlg::OnSelchangeTab)
END_MESSAGE_MAP()

CSettingsDlg::CSettingsDlg(CWnd* parent)
    : CDialog(IDD_SETTINGS, parent), icon(LoadIconResource(IDR_MAINFRAME)) {}

void CSettingsDlg::DoDataExchange(CDataExchange* dx) {
    CDialog::DoDataExchange(dx);
    DDX_Control(dx, IDC_TAB, tab);
    DDX_Control(dx, IDC_WAIT_SPIN, waitSpin);
    DDX_Radio(dx, IDC_DISP_CENTER, dispMode);
    DDX_Text(dx, IDC_WAIT_SEC, waitSecText);
    DDV_MaxChars(dx, waitSecText, MaxDigits(SettingOf(&SaverSettings::waitSec)));
    DDX_Text(dx, IDC_BG_COLOR, bgColorText);
    DDV_MaxChars(dx, bgColorText, 6);
    if (!dx->m_bSaveAndValidate)
        ShowColorOnButton();
    DDX_Text(dx, IDC_IMAGE_PATH, imagePath);
    DDX_Radio(dx, IDC_TURN_ASCENDING, dispTurn);
    for (std::size_t i = 0; i < std::size(kSettingTable); ++i) {
        if (IsSwitchBox(kSettingTable[i]))
            DDX_Check(dx, kSettingTable[i].control, switches_[i]);
    }
    DDX_Radio(dx, IDC_MONITORS_PRIMARY, monitors);
    DDX_Control(dx, IDC_FADE_SPIN, fadeSpin);
    DDX_Text(dx, IDC_FADE, fadeText);
    DDV_MaxChars(dx, fadeText, MaxDigits(SettingOf(&SaverSettings::fade)));
}

void CSettingsDlg::ShowSettings(const SaverSettings& settings) {
    imagePath = settings.imagePath;
    waitSecText = SettingValueText(settings, SettingOf(&SaverSettings::waitSec));
    dispMode = settings.dispMode;
    dispTurn = settings.dispTurn;
    bgColorText = SettingValueText(settings, SettingOf(&SaverSettings::bgColor));
    fadeText = heldFadeText_ = SettingValueText(settings, SettingOf(&SaverSettings::fade));
    monitors = heldMonitors_ = settings.monitors;
    for (std::size_t i = 0; i < std::size(kSettingTable); ++i) {
        if (const auto* member = std::get_if<bool SaverSettings::*>(&kSettingTable[i].field))
            switches_[i] = settings.**member ? BST_CHECKED : BST_UNCHECKED;
    }
    heldSwitches_ = switches_;
}

BOOL CSettingsDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    if (CWnd* button = GetDlgItem(IDC_CHOOSE_COLOR)) {
        button->SendMessage(BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(LoadIconResource(IDI_COLOR)));
    }
    if (CWnd* button = GetDlgItem(IDC_BROWSE_FOLDER)) {
        button->SendMessage(BM_SETIMAGE, IMAGE_ICON,
                            reinterpret_cast<LPARAM>(LoadIconResource(IDI_FOLDER)));
    }
    SetDlgItemText(IDC_LIBRARY_BANNER, kLibraryBanner);
    SetDlgItemText(IDC_SUPPORT_PAGE, SupportButtonText(supportPageUrl));
    ShowInSpin(waitSpin, SettingOf(&SaverSettings::waitSec), waitSecText);
    ShowInSpin(fadeSpin, SettingOf(&SaverSettings::fade), fadeText);
    fadeSpin.SetAccel(1, &kFadeStep);
    tab.InsertItem(1, TranslateText(kTabText));
    tab.InsertItem(1, TranslateText(kPhotoTabText));
    CollectPages();
    ShowPage(0);
    return TRUE;
}

// A page's controls lie on the tab control (many of them have no id to be found by); the second
// page's are known by their ids, every other control there is the first page's. The dialog's
// children come in template order.
void CSettingsDlg::CollectPages() {
    for (auto& page : pages_)
        page.clear();
    const DialogTemplate* layout = LoadDialogTemplate(IDD_SETTINGS);
    if (!layout)
        return;
    const auto tabItem =
        std::find_if(layout->items.begin(), layout->items.end(),
                     [](const DialogItemTemplate& item) { return item.id == IDC_TAB; });
    if (tabItem == layout->items.end())
        return;
    const DialogItemTemplate& frame = *tabItem;
    std::size_t at = 0;
    for (CWnd* child = GetWindow(GW_CHILD); child && at < layout->items.size();
         child = child->GetWindow(GW_HWNDNEXT), ++at) {
        const DialogItemTemplate& item = layout->items[at];
        if (&item != &frame && Inside(item, frame))
            pages_[OnPhotoPage(item.id) ? 1 : 0].push_back(child->m_hWnd);
    }
}

void CSettingsDlg::ShowPage(int page) {
    for (int shown = 0; shown < kPageCount; ++shown) {
        for (HWND control : pages_[static_cast<std::size_t>(shown)])
            ::ShowWindow(control, shown == page ? SW_SHOW : SW_HIDE);
    }
}

void CSettingsDlg::OnSelchangeTab(NMHDR*, LRESULT* result) {
    ShowPage(tab.GetCurSel());
    *result = 0;
}

// The window manager owns the system menu; every command gets the default processing (the close
// box cancels the dialog).
void CSettingsDlg::OnSysCommand(UINT id, LPARAM lParam) {
    CDialog::OnSysCommand(id, lParam);
}

// A minimised dialog shows its icon through the window manager (WM_SETICON), so painting has
// nothing of its own to do.
void CSettingsDlg::OnPaint() {
    CDialog::OnPaint();
}

HICON CSettingsDlg::OnQueryDragIcon() {
    return icon;
}

COLORREF CSettingsDlg::HexTextToColor(CString text) const {
    return ReadHexPrefix(text.str()).value;
}

// The colour box's text is blue first (BBGGRR), as the file holds it; the button beside it shows
// the colour itself, so that nobody has to decode the digits. It follows the box: every time the
// dialog shows its texts, and the box is filled by nothing else.
void CSettingsDlg::ShowColorOnButton() {
    if (CWnd* button = GetDlgItem(IDC_CHOOSE_COLOR))
        button->SendMessage(BM_SETFACECOLOR, TRUE,
                            static_cast<LPARAM>(HexTextToColor(bgColorText) & 0xFFFFFF));
}

void CSettingsDlg::OnChooseColor() {
    UpdateData(TRUE);
    CColorDialog chooser(HexTextToColor(bgColorText), CC_FULLOPEN);
    if (chooser.DoModal() != IDOK)
        return;
    bgColorText = FormatSettingsColor(chooser.GetColor());
    UpdateData(FALSE);
}

void CSettingsDlg::OnSaveSettings() {
    if (!UpdateData(TRUE))
        return;
    if (imagePath.IsEmpty() || imagePath[imagePath.GetLength() - 1] != '/')
        imagePath += '/';
    if (!StartsWithSixHexDigits(bgColorText)) {
        MessageBox(TranslateText(kBadColorText), TranslateText(kWarningCaption),
                   MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const SaverSettingsTexts texts = TextsToSave();
    // A save that fails leaves the old file as it was; the dialog stays open so that the user
    // knows why and can cancel or try again.
    if (!WriteSaverSettingsTexts(iniPath, texts)) {
        const CString reason = std::strerror(errno);
        MessageBox(CString(TranslateText(kSaveFailedText)) + iniPath + ": " + reason,
                   TranslateText(kErrorCaption), MB_OK | MB_ICONERROR);
        return;
    }
    EndDialog(0);
}

// The fade, the monitors and a photo switch are written only when their control differs from the
// file's value (or the default the file left it at), so that a save that changes nothing there
// leaves those lines as they were. A code of the file's that no button stands for shows none
// selected, and stays until the user picks one.
SaverSettingsTexts CSettingsDlg::TextsToSave() const {
    SaverSettingsTexts texts;
    texts.Set(SettingOf(&SaverSettings::imagePath), imagePath);
    texts.Set(SettingOf(&SaverSettings::waitSec), waitSecText);
    texts.Set(SettingOf(&SaverSettings::dispMode), FormatSettingNumber(dispMode));
    texts.Set(SettingOf(&SaverSettings::dispTurn), FormatSettingNumber(dispTurn));
    texts.Set(SettingOf(&SaverSettings::bgColor), bgColorText);
    if (fadeText != heldFadeText_)
        texts.Set(SettingOf(&SaverSettings::fade), fadeText);
    if (monitors >= 0 && monitors != heldMonitors_)
        texts.Set(SettingOf(&SaverSettings::monitors), FormatSettingNumber(monitors));
    for (std::size_t i = 0; i < std::size(kSettingTable); ++i) {
        const bool checked = switches_[i] == BST_CHECKED;
        if (IsSwitchBox(kSettingTable[i]) && checked != (heldSwitches_[i] == BST_CHECKED))
            texts.Set(kSettingTable[i], checked ? "1" : "0");
    }
    return texts;
}

void CSettingsDlg::OnBrowseFolder() {
    UpdateData(TRUE);
    CString path = imagePath;
    if (BrowseForFolder(BIF_RETURNONLYFSDIRS, path, TranslateText(kFolderTitle)) == 1) {
        imagePath = path;
        UpdateData(FALSE);
    }
}

// Without a browser to start, the address is shown instead, for the user to open by hand.
void CSettingsDlg::OnOpenSupportPage() {
    if (!OpenSupportPage(supportPageUrl)) {
        MessageBox(SupportPageNotOpenedText(supportPageUrl), SupportPageNotOpenedCaption(),
                   MB_OK | MB_ICONINFORMATION);
    }
}
