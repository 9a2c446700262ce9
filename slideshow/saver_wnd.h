// The slideshow window: the pictures of one folder, one at a time on a background colour, switched
// by a timer; full screen it closes at the first input, as a preview only on system keys and
// loss of activation.
//
// The object is made with new, owns its list, its order and at most one picture, and deletes
// itself after its window is gone (PostNcDestroy). Destroying the window ends the message loop.
#pragma once

#include "app/saver_settings.h"
#include "platform/cstring.h"
#include "platform/win_types.h"
#include "platform/wnd.h"

class CImageFile;

// The one timer of the window.
inline constexpr UINT_PTR SAVER_TIMER_ID = 1;

class CSaverWnd : public CWnd {
public:
    // Copies the settings, lists the pictures of the folder, then seeds the random generator.
    explicit CSaverWnd(SaverSettings settings);
    ~CSaverWnd() override;

    // Opens the window (a child of parent when given: the preview), shows the first picture and
    // starts the timer. FALSE, with nothing shown and no timer, when the window cannot be made;
    // no message has reached the window then, so the caller still owns the object.
    BOOL Create(DWORD exStyle, DWORD style, const RECT* rect, CWnd* parent);
    // The next picture of the order becomes the current one (the old one is freed first) and is
    // painted at once.
    void ShowNextImage();
    void PostNcDestroy() override;

    // Appends the names of the picture files of imagePath to fileList (jpeg, jpg, bmp, png, and
    // gif when gif is on; the extension after the last dot, without case; folders skipped).
    void ScanFolder();

    // Fills order with a random permutation of the fileList positions. Call only with pictures.
    void MakeShowOrder();
    // The list position of the picture to show now; advances cursor, wrapping after the last.
    // Call only with pictures.
    int TakeNextPosition();

    // The drawn size of an iw x ih picture scaled to fit a W x H preview with its proportions
    // kept, by single-precision arithmetic that can be one pixel short of the exact ratio.
    // A picture without size (0 or less) gets 0 x 0.
    static void FitToPreview(int iw, int ih, int W, int H, int& w, int& h);
    // The top-left corner of a w x h picture in a W x H window by dispMode: centred, at a random
    // place (one rand() for both axes), or at the top-left corner.
    void PlaceImage(int W, int H, int w, int h, int& x, int& y) const;
    // The same with the placement code and the random number r given.
    static void PlaceImage(int dispMode, int r, int W, int H, int w, int h, int& x, int& y);

    // The timer's interval for waitSec seconds. The setting is never range-checked, so values
    // below one second (0 from a malformed number, negative ones) give one second, the least the
    // settings dialog allows, and the product is computed without overflow and capped at the
    // longest interval a timer takes.
    static UINT TimerInterval(int waitSec);

    // Draws one line of white text, without background, at (x, y) of the client area in the
    // Japanese default face of `points` points, through a device context of its own.
    void DrawInfoText(int x, int y, CString text, int points);

protected:
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnActivateApp(BOOL active, DWORD threadId);
    afx_msg void OnDestroy();
    afx_msg void OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg BOOL OnNcActivate(BOOL active);
    afx_msg void OnRButtonDown(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnSysKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR idEvent);
    DECLARE_MESSAGE_MAP()

    // Asks for the window's end: the default processing of WM_CLOSE destroys it.
    void PostClose();
    // The drawn size of the current picture: its own size full screen, fitted in the preview;
    // 0 x 0 for a picture that could not be read.
    void DrawnSize(int W, int H, int& w, int& h);
    // The information line over the picture, and the no-picture message in the window's middle.
    void DrawInfoLine(int W, int H, int w, int h);
    void DrawNoPictureMessage(int W, int H);

    int firstMouseX = -1;  // first mouse position seen; -1 while none
    int firstMouseY = -1;
    COLORREF bgColor;
    RECT wndRect{};  // the rectangle the window was created with
    bool isPreview = false;
    CString currentName;  // file name of the picture shown now
    bool info;
    bool gif;
    int* order = nullptr;  // the random permutation, one entry per picture; owned
    int dispTurn;
    int dispMode;
    CStringList fileList;         // picture names without the folder, in the file system's order
    int cursor = 0;               // step of the next picture
    CImageFile* image = nullptr;  // the picture shown now; owned
    int waitSec;
    CString imagePath;  // the picture folder; names are appended to it as they are
};
