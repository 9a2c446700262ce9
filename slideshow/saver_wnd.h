// The slideshow window: the pictures of one folder, one at a time on a background colour, switched
// by a timer; full screen it closes at the first input, as a preview only on system keys and
// loss of activation.
//
// The object is made with new, owns its list, its order and the picture shown, and deletes itself
// after its window is gone (PostNcDestroy). Destroying the window ends the message loop.
//
// Pictures are read on the reader's thread, one step ahead of the show: the window's thread never
// opens or decodes a file, so input and painting are answered at once. At most two decoded
// pictures exist: the one shown and the next.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "imagelib/image_impl.h"
#include "platform/base/cstring.h"
#include "platform/base/win_types.h"
#include "platform/window/wnd.h"
#include "settings/saver_settings.h"
#include "slideshow/caption_layer.h"
#include "slideshow/monitor_show.h"
#include "slideshow/picture_list.h"
#include "slideshow/picture_listing.h"
#include "slideshow/picture_reader.h"
#include "slideshow/show_composer.h"
#include "slideshow/show_memory.h"

class CImageFile;

// The one timer of the window.
inline constexpr UINT_PTR SAVER_TIMER_ID = 1;
// The timers of the other monitors' shows: this one's and the show's index after it.
inline constexpr UINT_PTR MONITOR_TIMER_BASE = 100;
// Posted by the reader's thread when a picture has been read.
inline constexpr UINT WM_SAVER_PICTURE_READ = WM_APP + 1;
// Posted by the listing's thread when it has found pictures in the folders below, or has ended.
inline constexpr UINT WM_SAVER_PICTURES_LISTED = WM_APP + 2;
// Posted by the memory's thread when it has taken a picture from the remembered deck.
inline constexpr UINT WM_SAVER_MEMORY_TAKEN = WM_APP + 3;

class CSaverWnd : public CWnd {
public:
    // Copies the settings, lists the pictures of the folder, then seeds the random generator. With
    // pictures, it also makes the random order when asked and starts reading the first picture,
    // so that the read overlaps the making of the window. With the folders below, the listing
    // only starts: it goes on on a thread of its own while the show runs.
    explicit CSaverWnd(SaverSettings record);
    ~CSaverWnd() override;

    // Opens the window (a child of parent when given: the preview), shows the first picture and
    // starts the timer. FALSE, with nothing shown and no timer, when the window cannot be made;
    // no message has reached the window then, so the caller still owns the object.
    BOOL Create(DWORD exStyle, DWORD style, const RECT* rect, CWnd* parent);
    // Draws the show in a foreign window (a screen-saver daemon's, or a settings
    // program's preview pane): fitted as the preview when `fitted`, else as full screen on a
    // screen of that window's size. The window's input stays its owner's, so nothing but the
    // window's destruction ends the show; the show follows the window's size. FALSE as Create.
    BOOL CreateInForeignWindow(HWND target, bool fitted);
    // The next picture of the order becomes the current one (the old one is freed first) and is
    // painted at once: the picture read ahead, or, while its read goes on, the background alone,
    // with the picture painted the moment it arrives.
    void ShowNextImage();
    // Waits until the current picture's read has finished and shows it, then until the next one
    // is read ahead: for drivers that step the show without its timer.
    void WaitForPicture();
    void PostNcDestroy() override;

    // The steps of the show, on the window's own list, order and settings
    // (slideshow/picture_list.h, show_order.h and placement.h hold the rules).
    void ScanFolder();
    // Makes order a new random permutation of the list positions.
    void MakeShowOrder();
    int TakeNextPosition();
    // The place of a w x h picture in a W x H window; a random place takes one rand().
    void PlaceImage(int W, int H, int w, int h, int& x, int& y) const;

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
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnSysKeyDown(UINT virtualKey, UINT repeatCount, UINT flags);
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR idEvent);
    afx_msg LRESULT OnPictureRead(WPARAM, LPARAM);
    afx_msg LRESULT OnPicturesListed(WPARAM, LPARAM);
    afx_msg LRESULT OnFrameDue(WPARAM, LPARAM);
    afx_msg LRESULT OnMemoryTaken(WPARAM, LPARAM);
    afx_msg LRESULT OnDisplayChange(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    // The moving show (a fade or a pan): the reader makes frames, which the composer shows on
    // the clock, one frame each time the screen is ready for one while something moves.
    bool Moves() const { return settings.fade > 0 || settings.pan; }
    // The reader's frames for a show area of W × H; true when that is a change.
    bool UseFrameLayout(int W, int H);
    // Shows the frame read, when its read has finished: its fade and path start now, and so does
    // its interval. False while the read goes on.
    bool ShowFrameRead();
    // The show area at this moment, and the information line over it.
    void PaintMovingShow(CDC& dc);

    // Starts reading the picture of the step that comes next.
    void ReadAhead();
    // The reader's hints for a show area of W x H: the photo settings, and the area a full-screen
    // picture is fitted into when asked. When they change, the picture read ahead is read again.
    void UseShowArea(int W, int H);
    // The other monitors' shows (Monitors each or same) of a full-screen window at `window`:
    // the areas besides the primary's, which becomes showArea.
    void MakeMonitorShows(const RECT& window);
    // With each monitor its own picture, the pictures that follow the primary's in the order, one
    // each, shown on their beats (`first`: at once); with the same picture on all, the primary's.
    void AssignMonitorShows(bool first);
    // Starts reading the other monitors' first pictures before the window is there.
    void ReadMonitorsAhead();
    // The picture a monitor's show is handed next.
    CString NextMonitorPicture();
    // A monitor's show that changed: painted now, or by the frames of a moving show.
    void RepaintMonitorShow(MonitorShow& show);
    MonitorShow* MonitorShowOfSlot(int slot);
    // The primary's area and the other monitors' shows' areas.
    std::vector<RECT> MonitorShowAreas() const;
    // Lets a listing held for the first picture go on.
    void ReleaseListing();
    // Makes the finished read the current picture; false while the read goes on. The caller
    // starts the next read (ReadAhead) once the picture is painted and on its way to the screen,
    // so that the two do not share the processor meanwhile.
    bool TakePictureRead();
    CString NameAt(int position);
    // The list position of step, advancing step: TakeNextPosition's rule on the list as it is now.
    int StepPosition(int& step) const;

    // Resume (saver_resume.cpp): the show goes on where the last one stopped. The memory's
    // reads and writes run on its own thread; the window's thread only reads the folder order's
    // place once at the start. In the random order the deck names each next picture, so the
    // picture read ahead waits for the deck's answer (WaitsForDeck) instead of the window's order.
    void StartMemory();
    // Once the list is whole: the folder order's first step, or the deck brought to the list.
    void ResumeFromMemory();
    bool RemembersDeck() const { return memory && settings.dispTurn == DISP_TURN_RANDOM; }
    bool WaitsForDeck() const { return RemembersDeck() && aheadPosition < 0; }
    // A tick waits for the deck's answer, or, in the folder order, for the memory to recall the
    // list that follows the picture it named.
    bool WaitsForMemory() const { return WaitsForDeck() || WaitsForTheList(); }
    bool WaitsForTheList() const { return MemoryStandsIn() && !RemembersDeck() && !listRecalled; }
    // While the tree is listed, the memory names the pictures: the deck's, or the folder order's
    // picture after the last one shown (or none, until the listing says which it is). With
    // nothing remembered the folder order begins as without Resume, with the first folder's.
    bool MemoryStandsIn() const {
        return memory && listingPending && (RemembersDeck() || !resumePlace.last.empty());
    }
    void AskTheDeck();
    void TakeListedWithMemory();
    // The folder order's list recalled by the memory (empty: none kept) stands in for the tree.
    void StandInForTheTree(std::vector<std::string> kept);
    void AskForTheList();
    // After the list is replaced: the step after the picture shown, by name; `ahead` is the name
    // of the picture read ahead.
    void GoOnByName(const CString& ahead);
    std::vector<std::string> ListedNames() const;
    void KeepTheTreesList();
    // The picture shown, and the step after it when known, are the place to remember.
    void RememberStep(const CString& shown);

    // Asks for the window's end: the default processing of WM_CLOSE destroys it.
    void PostClose();
    // After the window is made: the order, the first picture and the timer, or, while the folders
    // below are being listed, what they have given so far.
    void StartShow();
    // The first picture and the timer, once there are pictures.
    void BeginShow();
    // The formats listed beside JPEG, BMP and PNG.
    PictureKinds Kinds() const;
    // Finds out why an empty list is empty, for the screen (noPictureLines) and, when the folder
    // cannot be listed, on standard error.
    void TellWhyTheListIsEmpty();
    // The background, the picture and the texts over them, within the show area.
    void PaintShowArea(CDC& dc);
    // The caption of the picture just taken from the reader, for a W × H show area: its date
    // and its folder, below the information line when that is drawn.
    CaptionLayer MakeCaption(int W, int H);
    // The height of the information line's text.
    int InfoLineHeight();
    // The information line over the picture, and the no-picture message in the window's middle.
    void DrawInfoLine(int W, int H, int w, int h);
    void DrawNoPictureMessage(int W, int H);

    int firstMouseX = -1;  // first mouse position seen; -1 while none
    int firstMouseY = -1;
    // The show's settings as the window was made with them.
    const SaverSettings settings;
    RECT wndRect{};  // the rectangle the window was created with
    // Where pictures are placed and texts drawn, in client coordinates: the primary screen's part
    // of a window over several monitors, else the whole window. Its width W and height H are the
    // sizes used for placement and texts.
    RECT showArea{};
    bool isPreview = false;
    CString currentName;          // file name of the picture shown now
    PictureReadHints readHints;   // how the reader reads; the area set by UseShowArea
    int* order = nullptr;         // the random permutation, one entry per picture; owned
    CStringList fileList;         // picture names without the folder, in the file system's order
    int cursor = 0;               // step of the next picture
    CImageFile* image = nullptr;  // the picture shown now; owned

    PictureReader reader;
    int aheadPosition = -1;     // the list position the reader was asked for; -1 none
    bool imagePending = false;  // the current picture is still being read

    PictureListing listing;       // the folders below, with SubFolders
    bool listingPending = false;  // they are still being listed
    bool listingHeld = false;     // ... once the first picture has shown (ReleaseListing)
    // The message shown without pictures, one text a line; found once the list is known empty.
    std::vector<CString> noPictureLines;

    // The still show's caption, made for the area of its size; stale once the next picture is
    // taken.
    CaptionLayer caption;
    bool captionStale = true;

    // The show's memory, with Resume; null without.
    std::unique_ptr<ShowMemoryWorker> memory;
    RememberedPlace resumePlace;                         // where the folder order stopped
    std::unordered_map<std::string, int> listPositions;  // the deck's names in the list
    bool deckStartWaits = false;     // the show begins at the deck's first answer
    bool deckAsked = false;          // a take from the deck is on its way
    bool askedBeforeListed = false;  // ... asked while the tree was being listed
    bool showBegun = false;          // BeginShow has shown the first picture or waits for it
    CStringList listedMeanwhile;     // the tree's names, while the memory's stand in the list
    bool listAsked = false;          // the folder order's kept list is asked for
    bool listRecalled = false;       // the memory has answered with the folder order's kept list
    bool treeJoinsList = false;      // ... with none: the tree's names join the list as they come

    // The other monitors' shows, each with its own slot of the reader (1, 2, ...) and its own
    // timer (MONITOR_TIMER_BASE + its index).
    std::vector<std::unique_ptr<MonitorShow>> monitorShows;
    bool monitorsBegun = false;         // they have had their first pictures
    std::int64_t monitorsDrawnAt = 0;  // the moment they were drawn last

    // The moving show's; null without motion.
    std::unique_ptr<ShowComposer> composer;
    // Milliseconds of a steady clock: the moving show's time, and the moment last drawn.
    std::function<std::int64_t()> clock;
    std::int64_t drawnAt = 0;
    bool framePaint = false;  // the paint under way draws a frame the screen asked for
    // The frames' layout: the area they are made for, and the shown picture's drawn size.
    int frameAreaWidth = -1;
    int frameAreaHeight = -1;
    int drawnWidth = 0;
    int drawnHeight = 0;
};
