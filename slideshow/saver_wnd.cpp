#include "slideshow/saver_wnd.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "imagelib/image_file.h"
#include "platform/window/message_queue.h"
#include "slideshow/caption_text.h"
#include "slideshow/folder_survey.h"
#include "slideshow/info_line.h"
#include "slideshow/picture_list.h"
#include "slideshow/placement.h"
#include "slideshow/show_areas.h"
#include "slideshow/show_order.h"
#include "slideshow/show_reading.h"

namespace {

// The invisible cursor: a 32 x 32 cursor whose masks leave the screen as it is.
constexpr UINT kInvisibleCursor = 129;

}  // namespace

BEGIN_MESSAGE_MAP(CSaverWnd, CWnd)
ON_WM_ACTIVATE()
ON_WM_ACTIVATEAPP()
ON_WM_DESTROY()
ON_WM_KEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_MBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_NCACTIVATE()
ON_WM_RBUTTONDOWN()
ON_WM_SIZE()
ON_WM_SETCURSOR()
ON_WM_SYSCOMMAND()
ON_WM_SYSKEYDOWN()
ON_WM_PAINT()
ON_WM_TIMER()
ON_MESSAGE(WM_SAVER_PICTURE_READ, &CSaverWnd::OnPictureRead)
ON_MESSAGE(WM_SAVER_PICTURES_LISTED, &CSaverWnd::OnPicturesListed)
ON_MESSAGE(WM_FRAMEDUE, &CSaverWnd::OnFrameDue)
ON_MESSAGE(WM_SAVER_MEMORY_TAKEN, &CSaverWnd::OnMemoryTaken)
ON_MESSAGE(WM_DISPLAYCHANGE, &CSaverWnd::OnDisplayChange)
END_MESSAGE_MAP()

CSaverWnd::CSaverWnd(SaverSettings record) : settings(std::move(record)) {
    readHints = ShowReadHints(settings, false, 0, 0);
    if (settings.caption)
        reader.SetNoteFunction(&CaptionDateOf);
    ScanFolder();
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (settings.resume)
        StartMemory();
    if (fileList.GetCount() == 0)
        return;
    if (settings.dispTurn == DISP_TURN_RANDOM)
        MakeShowOrder();
    if (memory)
        ResumeFromMemory();
    // A picture fitted to the screen needs the screen's size before its read: most shows are full
    // screen, so that is the first guess at the area, which Create corrects. Asking for the size
    // starts the display, so any other read starts first and overlaps the display's start and the
    // making of the window.
    if (settings.fit || Moves())
        UseShowArea(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    else
        UseShowArea(0, 0);
    ReadAhead();
    // With a show on every monitor, their first pictures are read next, while the display starts
    // and the window is made; the full-screen window covers every monitor.
    MakeMonitorShows(GetVirtualScreenRect());
    ReadMonitorsAhead();
}

// The picture and the order are released where the window is destroyed; they may still be held
// when the object goes without its window having been destroyed.
CSaverWnd::~CSaverWnd() {
    delete image;
    delete[] order;
}

namespace {

// The primary screen (from (0, 0) in screen coordinates) seen from a top-level window at
// `window`; the whole window when the two do not meet.
RECT PrimaryScreenPart(const RECT& window) {
    const RECT primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return ShowAreas(window, {&primary, 1}, false).front();
}

const char* SaverWindowClass() {
    static const char* className =
        AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, LoadCursorResource(kInvisibleCursor));
    return className;
}

}  // namespace

BOOL CSaverWnd::Create(DWORD exStyle, DWORD style, const RECT* rect, CWnd* parent) {
    const RECT area = rect ? *rect : RECT{0, 0, 0, 0};
    showArea = parent ? RECT{0, 0, area.right - area.left, area.bottom - area.top}
                      : PrimaryScreenPart(area);
    // The other monitors' first pictures are read while the window is being made.
    if (parent)
        monitorShows.clear();
    else
        MakeMonitorShows(area);
    ReadMonitorsAhead();
    if (!CreateEx(exStyle, SaverWindowClass(), "", style, area, parent, 0)) {
        monitorShows.clear();
        return FALSE;
    }
    if (parent)
        isPreview = true;
    wndRect = area;
    UseShowArea(showArea.right - showArea.left, showArea.bottom - showArea.top);
    StartShow();
    return TRUE;
}

BOOL CSaverWnd::CreateInForeignWindow(HWND target, bool fitted) {
    if (!CWnd::CreateInForeignWindow(SaverWindowClass(), target))
        return FALSE;
    isPreview = fitted;
    monitorShows.clear();
    GetClientRect(&wndRect);
    showArea = wndRect;
    UseShowArea(showArea.right - showArea.left, showArea.bottom - showArea.top);
    StartShow();
    return TRUE;
}

void CSaverWnd::StartShow() {
    reader.NotifyWindow(m_hWnd, WM_SAVER_PICTURE_READ);
    if (memory)
        memory->NotifyWindow(m_hWnd, WM_SAVER_MEMORY_TAKEN);
    if (listingPending) {
        listing.NotifyWindow(m_hWnd, WM_SAVER_PICTURES_LISTED);
        OnPicturesListed(0, 0);  // what was found before the window was there
        return;
    }
    BeginShow();
}

void CSaverWnd::BeginShow() {
    if (fileList.GetCount() == 0)
        return;
    showBegun = true;
    deckStartWaits = WaitsForDeck();
    if (!deckStartWaits)
        ShowNextImage();
    SetTimer(SAVER_TIMER_ID, TimerInterval(settings.waitSec), nullptr);
}

void CSaverWnd::ScanFolder() {
    if (settings.subFolders) {
        listingPending = true;
        // With Resume the memory may name the first picture: the tree waits until it shows.
        listingHeld = settings.resume;
        listing.Start(settings.imagePath, Kinds(), nullptr, listingHeld);
        return;
    }
    ListPictureFiles(settings.imagePath, Kinds(), fileList);
    if (fileList.GetCount() == 0)
        TellWhyTheListIsEmpty();
}

// The screen says which switch would show what the folder holds; a folder that cannot be listed
// is told on standard error, where a user starting the program by hand sees why.
void CSaverWnd::TellWhyTheListIsEmpty() {
    if (const std::string problem = FolderListingProblem(settings.imagePath); !problem.empty())
        std::fprintf(stderr, "slidora: cannot list the picture folder '%s': %s\n",
                     settings.imagePath.c_str(), problem.c_str());
    noPictureLines = NoPictureLines(settings.imagePath,
                                    SurveyFolder(settings.imagePath, Kinds(), settings.subFolders));
}

void CSaverWnd::MakeShowOrder() {
    delete[] order;
    order = nullptr;
    const int count = fileList.GetCount();
    if (count <= 0)
        return;
    order = new int[static_cast<std::size_t>(count)];
    FillShowOrder(order, count);
}

int CSaverWnd::TakeNextPosition() {
    if (RemembersDeck()) {
        cursor = cursor + 1 < fileList.GetCount() ? cursor + 1 : 0;  // the step counted
        return aheadPosition;  // taken from the deck for the read ahead
    }
    const int position = StepPosition(cursor);
    if (memory)
        RememberStep(NameAt(position));
    return position;
}

// While the list still grows, the step after its last picture waits for the pictures found
// meanwhile: it starts again from the first only when, at that step, none has come.
int CSaverWnd::StepPosition(int& step) const {
    const int count = fileList.GetCount();
    if (step >= count)
        step = 0;
    if (listingPending)
        return step++;
    return ::TakeNextPosition(step, count, settings.dispTurn, order);
}

void CSaverWnd::PlaceImage(int W, int H, int w, int h, int& x, int& y) const {
    ::PlaceImage(settings.dispMode, PlacementRandom(settings.dispMode), W, H, w, h, x, y);
}

// Only a window with pictures runs its timer; a stray WM_TIMER without them changes nothing.
void CSaverWnd::ShowNextImage() {
    if (fileList.IsEmpty())
        return;
    // A moving show keeps its picture on screen until the next one is there to fade in.
    if (!Moves()) {
        Invalidate(TRUE);
        delete image;
        image = nullptr;
    }
    const int position = TakeNextPosition();
    currentName = NameAt(position);
    AssignMonitorShows(!std::exchange(monitorsBegun, true));
    // Normally the reader holds this very picture already, or is reading it.
    if (position != aheadPosition) {
        aheadPosition = position;
        reader.Start(settings.imagePath + currentName);
    }
    imagePending = true;
    if (Moves()) {
        if (ShowFrameRead())
            ReadAhead();
        return;
    }
    const bool taken = TakePictureRead();
    UpdateWindow();
    if (taken)
        ReadAhead();
}

PictureKinds CSaverWnd::Kinds() const {
    return {.gif = settings.gif, .webp = settings.webp, .heif = settings.heif};
}

// With a remembered deck, the deck's answers come first: the one the picture waits for, and the
// one for the read ahead that the picture's arrival asked for.
void CSaverWnd::WaitForPicture() {
    const auto takeFromDeck = [this] {
        if (memory) {
            memory->WaitUntilIdle();
            OnMemoryTaken(0, 0);
        }
    };
    takeFromDeck();
    reader.WaitUntilIdle();
    OnPictureRead(0, 0);
    takeFromDeck();
    reader.WaitUntilIdle();
    for (const auto& show : monitorShows)
        OnPictureRead(static_cast<WPARAM>(show->Slot()), 0);
}

// Without the photo settings the reader keeps its ordinary read, exactly as before them.
void CSaverWnd::UseShowArea(int W, int H) {
    const PictureReadHints hints = ShowReadHints(settings, isPreview, W, H);
    bool changed = hints.fitWidth != readHints.fitWidth || hints.fitHeight != readHints.fitHeight;
    readHints = hints;
    if (Moves())
        changed = UseFrameLayout(W, H) || changed;
    UseReadHints(reader, 0, hints);
    if (changed && aheadPosition >= 0)
        reader.Start(settings.imagePath + NameAt(aheadPosition));
}

void CSaverWnd::ReadAhead() {
    if (RemembersDeck()) {
        AskTheDeck();
        return;
    }
    if (showBegun && WaitsForTheList()) {
        AskForTheList();  // its answer reads ahead
        return;
    }
    int step = cursor;
    aheadPosition = StepPosition(step);
    reader.Start(settings.imagePath + NameAt(aheadPosition));
    if (settings.monitors == MONITORS_SAME) {
        for (const auto& show : monitorShows)
            show->Assign(NameAt(aheadPosition));
    }
}

void CSaverWnd::ReleaseListing() {
    if (std::exchange(listingHeld, false))
        listing.Release();
}

bool CSaverWnd::TakePictureRead() {
    CImageFile* picture = reader.Take();
    if (!picture)
        return false;
    ReleaseListing();
    image = picture;
    imagePending = false;
    captionStale = true;
    return true;
}

CString CSaverWnd::NameAt(int position) {
    return fileList.GetAt(fileList.FindIndex(position));
}

// The reader also says when the next step's picture is ready; it waits there until its tick.
LRESULT CSaverWnd::OnPictureRead(WPARAM slot, LPARAM) {
    if (slot != 0) {
        if (MonitorShow* show = MonitorShowOfSlot(static_cast<int>(slot)); show && show->PictureRead())
            RepaintMonitorShow(*show);
        return 0;
    }
    if (Moves()) {
        if (imagePending && ShowFrameRead())
            ReadAhead();
        return 0;
    }
    if (imagePending && TakePictureRead()) {
        Invalidate(TRUE);
        UpdateWindow();
        ReadAhead();
    }
    return 0;
}

// The folders below arrive one by one. In the folder's order the show begins with the first
// pictures found and the rest join the list behind them; a random order is made, and the show
// begins, once the list is whole.
LRESULT CSaverWnd::OnPicturesListed(WPARAM, LPARAM) {
    if (!listingPending)
        return 0;
    if (MemoryStandsIn()) {
        TakeListedWithMemory();
        return 0;
    }
    const bool waiting = fileList.IsEmpty() || settings.dispTurn == DISP_TURN_RANDOM;
    const bool whole = listing.Take(fileList);
    listingPending = !whole;
    if (whole)
        KeepTheTreesList();
    if (whole && fileList.IsEmpty()) {
        TellWhyTheListIsEmpty();
        Invalidate(TRUE);  // the no-picture message
        return 0;
    }
    if (!waiting || fileList.IsEmpty() || (settings.dispTurn == DISP_TURN_RANDOM && !whole))
        return 0;
    if (settings.dispTurn == DISP_TURN_RANDOM)
        MakeShowOrder();
    BeginShow();
    return 0;
}

void CSaverWnd::PostNcDestroy() {
    delete this;
}

void CSaverWnd::PostClose() {
    PostMessage(WM_CLOSE, 0, 0);
}

void CSaverWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    if (state == WA_INACTIVE)
        PostClose();
    CWnd::OnActivate(state, other, minimized);
}

void CSaverWnd::OnActivateApp(BOOL active, DWORD threadId) {
    if (!active)
        PostClose();
    CWnd::OnActivateApp(active, threadId);
}

void CSaverWnd::OnDestroy() {
    KillTimer(SAVER_TIMER_ID);
    for (std::size_t i = 0; i < monitorShows.size(); ++i)
        KillTimer(MONITOR_TIMER_BASE + i);
    monitorShows.clear();
    PostQuitMessage(0);
    // Leaving never waits for a read: the one in progress stops at its next row.
    reader.NotifyWindow(nullptr, 0);
    reader.Cancel();
    if (memory) {
        memory->NotifyWindow(nullptr, 0);
        if (RemembersDeck() && aheadPosition >= 0)
            memory->GiveBack(NameAt(aheadPosition).str());  // read ahead, never shown
    }
    imagePending = false;
    listing.Cancel();
    listingPending = false;
    delete image;
    image = nullptr;
    if (composer)
        composer->Clear();
    if (fileList.GetCount() != 0)
        fileList.RemoveAll();
    delete[] order;
    order = nullptr;
    CWnd::OnDestroy();
}

void CSaverWnd::OnKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) {
    if (!isPreview)
        PostClose();
    CWnd::OnKeyDown(virtualKey, repeatCount, flags);
}

void CSaverWnd::OnLButtonDown(UINT flags, CPoint point) {
    if (!isPreview)
        PostClose();
    CWnd::OnLButtonDown(flags, point);
}

void CSaverWnd::OnMButtonDown(UINT flags, CPoint point) {
    if (!isPreview)
        PostClose();
    CWnd::OnMButtonDown(flags, point);
}

// The first report only says where the mouse rests; any later one elsewhere, by however little,
// means the user moved it.
void CSaverWnd::OnMouseMove(UINT flags, CPoint point) {
    if (!isPreview) {
        if (firstMouseX == -1 && firstMouseY == -1) {
            firstMouseX = point.x;
            firstMouseY = point.y;
        } else if (point.x != firstMouseX || point.y != firstMouseY) {
            PostClose();
        }
    }
    CWnd::OnMouseMove(flags, point);
}

BOOL CSaverWnd::OnNcActivate(BOOL active) {
    if (!active)
        return FALSE;
    return CWnd::OnNcActivate(active);
}

void CSaverWnd::OnRButtonDown(UINT flags, CPoint point) {
    if (!isPreview)
        PostClose();
    CWnd::OnRButtonDown(flags, point);
}

// Only a window drawn into a foreign window changes its size: the show goes on at the new size,
// the current picture placed again.
void CSaverWnd::OnSize(UINT type, int cx, int cy) {
    wndRect = RECT{0, 0, cx, cy};
    showArea = wndRect;
    UseShowArea(cx, cy);
    Invalidate(TRUE);
    CWnd::OnSize(type, cx, cy);
}

BOOL CSaverWnd::OnSetCursor(CWnd* window, UINT hitTest, UINT message) {
    SetCursor(nullptr);
    return CWnd::OnSetCursor(window, hitTest, message);
}

// The system's own screen saver start and the close command must not end the show; the exact
// comparison lets the same commands with their low bits set through.
void CSaverWnd::OnSysCommand(UINT id, LPARAM lParam) {
    if (id == SC_SCREENSAVE || id == SC_CLOSE)
        return;
    CWnd::OnSysCommand(id, lParam);
}

void CSaverWnd::OnSysKeyDown(UINT virtualKey, UINT repeatCount, UINT flags) {
    PostClose();
    CWnd::OnSysKeyDown(virtualKey, repeatCount, flags);
}

// A tick that comes while the last tick's picture is still being read is skipped, so that a slow
// read never makes the show skip a picture or show one for no time at all.
void CSaverWnd::OnTimer(UINT_PTR idEvent) {
    if (idEvent >= MONITOR_TIMER_BASE && idEvent < MONITOR_TIMER_BASE + monitorShows.size()) {
        KillTimer(idEvent);
        MonitorShow& show = *monitorShows[idEvent - MONITOR_TIMER_BASE];
        if (show.ShowAssigned())
            RepaintMonitorShow(show);
        return;
    }
    if (idEvent != 0 && !imagePending && !WaitsForMemory())
        ShowNextImage();
    CWnd::OnTimer(idEvent);
}
