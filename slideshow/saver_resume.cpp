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
    // The picture the memory names is opened at once; the tree is listed once it shows.
    if (random) {
        AskTheDeck();
    } else if (!resumePlace.last.empty()) {
        if (resumePlace.next.empty())
            AskForTheList();
        else
            fileList.AddTail(CString(resumePlace.next.c_str()));
    } else {
        ReleaseListing();  // nothing remembered: the tree gives the first picture
    }
}

// The kept list serves from the second step on: asked for once the first picture shows, it
// never holds up the first.
void CSaverWnd::AskForTheList() {
    if (!std::exchange(listAsked, true))
        memory->RequestList();
}

std::vector<std::string> CSaverWnd::ListedNames() const {
    std::vector<std::string> names;
    names.reserve(static_cast<std::size_t>(fileList.GetCount()));
    for (POSITION at = fileList.GetHeadPosition(); at;)
        names.push_back(fileList.GetNext(at).str());
    return names;
}

// A tree listed whole in the folder's order is kept, to stand in for it while the next show
// lists it again.
void CSaverWnd::KeepTheTreesList() {
    if (memory && settings.subFolders && !RemembersDeck())
        memory->KeepList(ListedNames());
}

// The tree's list as the last show kept it stands in while the tree is listed again; without
// one, the remembered picture is followed by the tree's names as they are listed.
void CSaverWnd::StandInForTheTree(std::vector<std::string> kept) {
    if (!MemoryStandsIn() || RemembersDeck() || listRecalled)
        return;
    listRecalled = true;
    const CString ahead = aheadPosition >= 0 ? NameAt(aheadPosition) : CString();
    treeJoinsList = kept.empty();
    if (treeJoinsList) {
        for (POSITION at = listedMeanwhile.GetHeadPosition(); at;)
            fileList.AddTail(listedMeanwhile.GetNext(at));
        if (showBegun && !imagePending)
            ReadAhead();  // the step after the picture shown may be known now
    } else {
        fileList.RemoveAll();
        for (std::string& name : kept)
            fileList.AddTail(CString(std::move(name)));
        GoOnByName(ahead);
    }
    if (!showBegun)
        BeginShow();
    else if (!currentName.IsEmpty())
        RememberStep(currentName);  // what follows it is known now
}

// On a list just replaced, the folder order goes on after the picture shown, found by name (or
// where the memory said, before any); the picture read ahead is kept when it is still the next.
void CSaverWnd::GoOnByName(const CString& ahead) {
    cursor = ResumePosition(fileList, currentName.IsEmpty()
                                          ? resumePlace
                                          : RememberedPlace{currentName.str(), std::string()});
    if (imagePending || fileList.IsEmpty()) {
        aheadPosition = -1;  // the reader has the picture shown; the next is read once it is
        return;
    }
    int step = cursor;
    const int next = StepPosition(step);
    if (!ahead.IsEmpty() && NameAt(next) == ahead)
        aheadPosition = next;
    else if (showBegun)
        ReadAhead();
    else
        aheadPosition = -1;  // the show's first step reads it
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
    std::vector<std::string> names = ListedNames();
    listPositions.clear();
    for (std::size_t i = 0; i < names.size(); ++i)
        listPositions.emplace(names[i], static_cast<int>(i));
    memory->Reconcile(std::move(names));
}

// While the tree is listed, the step after the end of the list so far is not known yet.
void CSaverWnd::RememberStep(const CString& shown) {
    int step = cursor;
    const bool known = !listingPending || step < fileList.GetCount();
    memory->Record(shown.str(), known ? NameAt(StepPosition(step)).str() : "");
}

// Until the listing ends the list holds only what the memory named: the folder order's picture
// where the last show stopped and the list the last listing kept (or, without one, the tree's
// names as they come), or the deck's pictures as they are taken. The tree's names are gathered
// aside and replace them when it is whole; the show then goes on from where it is.
void CSaverWnd::TakeListedWithMemory() {
    const int gathered = listedMeanwhile.GetCount();
    if (!listing.Take(listedMeanwhile)) {
        if (treeJoinsList) {
            const bool nextUnknown = cursor >= fileList.GetCount();
            for (POSITION at = listedMeanwhile.FindIndex(gathered); at;)
                fileList.AddTail(listedMeanwhile.GetNext(at));
            if (nextUnknown && cursor < fileList.GetCount() && !currentName.IsEmpty())
                RememberStep(currentName);
        }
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
    if (RemembersDeck()) {
        MakeShowOrder();
        ResumeFromMemory();
        const auto found = listPositions.find(ahead.str());
        aheadPosition = found != listPositions.end() ? found->second : -1;
        if (aheadPosition < 0 && !deckAsked)
            AskTheDeck();
    } else {
        KeepTheTreesList();
        GoOnByName(ahead);
        if (!currentName.IsEmpty())
            RememberStep(currentName);
    }
    if (!showBegun)
        BeginShow();
}

// The deck's answer is the picture to read ahead; a deck that gives none (a memory lost) leaves
// the window's own random order to go on.
LRESULT CSaverWnd::OnMemoryTaken(WPARAM, LPARAM) {
    if (!memory)
        return 0;
    if (auto kept = memory->RecalledList())
        StandInForTheTree(std::move(*kept));
    const std::optional<std::string> taken = memory->TakeResult();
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
        if (taken->empty()) {
            ReleaseListing();
            return 0;  // no deck yet: the show waits for the listing
        }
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
