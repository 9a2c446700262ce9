// The slideshow window: the list of pictures, the order they come in and where each is drawn.
//
// The window part (the CWnd base class, Create, the message handlers, painting and the timer)
// joins this class with the window layer; until then the object holds the list, the order and
// the placement rules.
#pragma once

#include "app/saver_settings.h"
#include "platform/cstring.h"
#include "platform/win_types.h"

class CImageFile;

class CSaverWnd {
public:
    // Copies the settings, lists the pictures of the folder, then seeds the random generator.
    explicit CSaverWnd(SaverSettings settings);
    CSaverWnd(const CSaverWnd&) = delete;
    CSaverWnd& operator=(const CSaverWnd&) = delete;
    virtual ~CSaverWnd();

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

protected:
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
