// The show that goes on where the last one stopped (Resume): the window's side of its memory
// (slideshow/show_memory.h). The memory's reads and writes run on the memory's own thread and
// come back as WM_SAVER_MEMORY_TAKEN; the window's thread only reads the folder order's place,
// once, when the show starts.
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "settings/saver_settings.h"
#include "slideshow/saver_wnd.h"
#include "slideshow/show_order.h"

void CSaverWnd::StartMemory() {
    const bool random = settings.dispTurn == DISP_TURN_RANDOM;
    auto state = std::make_unique<ShowMemory>(
        UserStateFolder(), ShowMemoryKey(settings.imagePath, settings.subFolders, Kinds(), random));
    if (!random)
        resumePlace = state->Place();
    memory = std::make_unique<ShowMemoryWorker>(std::move(state));
    if (!settings.subFolders)
        return;
    // The picture the memory names is opened at once; the tree is listed meanwhile.
    if (random)
        AskTheDeck();
    else if (!resumePlace.next.empty())
        fileList.AddTail(CString(resumePlace.next.c_str()));
}

void CSaverWnd::AskTheDeck() {
    aheadPosition = -1;
    deckAsked = true;
    askedBeforeListed = listingPending;
    memory->RequestTake();
}

void CSaverWnd::ResumeFromMemory() {
    if (!RemembersDeck()) {
        cursor = ResumePosition(fileList, resumePlace);
        return;
    }
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(fileList.GetCount()));
    listPositions.clear();
    for (POSITION at = fileList.GetHeadPosition(); at;) {
        names.push_back(fileList.GetNext(at).str());
        listPositions.emplace(names.back(), static_cast<int>(names.size()) - 1);
    }
    memory->Reconcile(std::move(names));
}

// While the tree is listed, the step after the end of the list so far is not known yet.
void CSaverWnd::RememberStep(int position) {
    int step = cursor;
    const bool known = !listingPending || step < fileList.GetCount();
    memory->Record(NameAt(position).str(), known ? NameAt(StepPosition(step)).str() : "");
}

// Until the listing ends the list holds only what the memory named: the folder order's picture
// where the last show stopped, or the deck's pictures as they are taken. The tree's names are
// gathered aside and replace them when it is whole; the show then goes on from where it is.
void CSaverWnd::TakeListedWithMemory() {
    if (!listing.Take(listedMeanwhile)) {
        if (!showBegun)
            BeginShow();
        return;
    }
    listingPending = false;
    const CString ahead = aheadPosition >= 0 ? NameAt(aheadPosition) : CString();
    fileList.RemoveAll();
    for (POSITION at = listedMeanwhile.GetHeadPosition(); at;)
        fileList.AddTail(listedMeanwhile.GetNext(at));
    listedMeanwhile.RemoveAll();
    if (fileList.IsEmpty()) {
        TellWhyTheListIsEmpty();
        Invalidate(TRUE);  // the no-picture message
        return;
    }
    if (settings.dispTurn == DISP_TURN_RANDOM)
        MakeShowOrder();
    if (!currentName.IsEmpty())
        resumePlace = {currentName.str(), ""};
    ResumeFromMemory();
    if (RemembersDeck()) {
        const auto found = listPositions.find(ahead.str());
        aheadPosition = found != listPositions.end() ? found->second : -1;
        if (aheadPosition < 0 && !deckAsked)
            AskTheDeck();
    } else if (showBegun) {
        ReadAhead();
    }
    if (!showBegun)
        BeginShow();
}

// The deck's answer is the picture to read ahead; a deck that gives none (a memory lost) leaves
// the window's own random order to go on.
LRESULT CSaverWnd::OnMemoryTaken(WPARAM, LPARAM) {
    const std::optional<std::string> taken = memory ? memory->TakeResult() : std::nullopt;
    if (!taken || !RemembersDeck())
        return 0;
    deckAsked = false;
    // Asked before the listing ended, the deck may not have been dealt yet; it is now.
    if (taken->empty() && !listingPending && std::exchange(askedBeforeListed, false)) {
        AskTheDeck();
        return 0;
    }
    const auto found = listPositions.find(*taken);
    if (found != listPositions.end()) {
        aheadPosition = found->second;
    } else if (listingPending) {
        if (taken->empty())
            return 0;  // no deck yet: the show waits for the listing
        fileList.AddTail(CString(taken->c_str()));
        aheadPosition = fileList.GetCount() - 1;
        listPositions.emplace(*taken, aheadPosition);
    } else if (!fileList.IsEmpty()) {
        int step = cursor;  // the window's own order, counted when shown
        aheadPosition = ::TakeNextPosition(step, fileList.GetCount(), settings.dispTurn, order);
    } else {
        return 0;
    }
    reader.Start(settings.imagePath + NameAt(aheadPosition));
    if (std::exchange(deckStartWaits, false))
        ShowNextImage();
    else if (!showBegun && m_hWnd)
        BeginShow();
    return 0;
}
