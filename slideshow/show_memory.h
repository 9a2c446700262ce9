// What a show remembers between runs: where the folder's order stopped, or the shuffled deck of a
// random order, so that every picture shows once before any shows twice across runs.
//
// The state of one picture list lives in the state folder as files named by a hash of the list's
// key: `<hash>.place` (small: the deck's generation, the cursor, the last and next names;
// rewritten each step), `<hash>.deck` (the deck; rewritten only on a new shuffle or a reconcile),
// `<hash>.list` (the folder order's list of a tree; rewritten only when a listing ends with
// another list) and `<hash>.lock`, which is never replaced, so that an flock on it holds every show that shares
// the state while it reads, takes and writes. Files are replaced whole (temporary file, rename).
//
// A file that cannot be read as ours is set aside with a `.damaged` suffix and one line on
// standard error, and the show goes on as without it. A folder where nothing can be written costs
// the memory alone: one line on standard error, then every call does nothing.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"
#include "platform/window/messages.h"
#include "slideshow/picture_list.h"

// The name the state of a picture list goes by: a hash of what decides the list (the folder, the
// folders below, the formats) and of the order, never the folder's text itself.
std::string ShowMemoryKey(const CString& imagePath, bool subFolders, const PictureKinds& kinds,
                          bool randomOrder);

// Where the folder's order stopped.
struct RememberedPlace {
    std::string last;  // the picture shown last; empty when none
    std::string next;  // the picture that was to follow it
};

// The list position a show in the folder's order begins at after `place`: the one after the last
// picture shown, found by name; when that one is gone, the one that was to follow it, else the
// first that sorts after it. 0 when nothing is remembered or the list is empty.
int ResumePosition(const CStringList& list, const RememberedPlace& place);

class ShowMemory {
public:
    // The state named `key` in `folder` (ending in '/'; empty: nothing is remembered). Touches no
    // file yet.
    ShowMemory(std::string folder, std::string key);
    ShowMemory(const ShowMemory&) = delete;
    ShowMemory& operator=(const ShowMemory&) = delete;
    ~ShowMemory();

    // The folder's order.
    RememberedPlace Place();
    void Record(const std::string& shown, const std::string& next);
    // The tree's list as the last whole listing gave it, which stands in for the tree while it
    // is listed again; empty when none was kept. KeepList writes it when it changed.
    std::vector<std::string> RecallList();
    void KeepList(std::vector<std::string> listed);

    // The random order. Reconcile brings the deck to the pictures listed: names gone are dropped,
    // new ones join the part not shown yet at random places; with no deck yet it deals a new one.
    // Take gives the deck's next picture and moves past it (a new shuffle when the deck is used
    // up); nothing while there is no deck, or the memory is lost.
    void Reconcile(const std::vector<std::string>& listed);
    std::optional<std::string> Take();
    // Puts a picture taken but never shown (the one read ahead when the show ends) back among
    // those not shown yet, as the next one.
    void GiveBack(const std::string& name);

    // Every call does nothing since the folder could not be written.
    bool Lost() const { return lost_; }

private:
    struct PlaceFile {
        std::uint64_t generation = 0;
        std::size_t cursor = 0;
        RememberedPlace place;
    };
    struct Names {
        std::uint64_t generation = 0;
        std::vector<std::string> list;
    };
    class Lock;

    std::string PathOf(const char* suffix) const;
    bool Prepare();
    void Lose(const std::string& what);
    std::optional<PlaceFile> ReadPlace();
    std::optional<Names> ReadNames(const char* suffix, std::string_view header);
    bool WriteNames(const char* suffix, std::string_view header, const Names& names);
    void LoadDeck();
    PlaceFile LoadState();
    bool WriteDeck();
    bool WritePlace(const PlaceFile& place);
    void SetAside(const std::string& path, const char* why);
    void Shuffle();

    std::string folder_;
    std::string key_;
    int lockFd_ = -1;
    bool lost_ = false;
    // The deck as last read or written, of generation_ (0: none).
    std::vector<std::string> deck_;
    std::uint64_t generation_ = 0;
    std::mt19937_64 random_;
};

// A ShowMemory worked on a thread of its own, so that a slow state folder never holds up the
// window: jobs run in the order given; a picture taken is kept until TakeResult and announced to
// the window once posted.
class ShowMemoryWorker {
public:
    explicit ShowMemoryWorker(std::unique_ptr<ShowMemory> memory);
    ShowMemoryWorker(const ShowMemoryWorker&) = delete;
    ShowMemoryWorker& operator=(const ShowMemoryWorker&) = delete;
    // Finishes the writes asked for; jobs that only answer the window (takes, the recall) are
    // dropped when not started, and a picture taken that the window never claimed is given back.
    ~ShowMemoryWorker();

    void NotifyWindow(HWND window, UINT message);
    void Reconcile(std::vector<std::string> listed);
    void Record(std::string shown, std::string next);
    // Recalls the tree's kept list; RecalledList has it once the window is told.
    void RequestList();
    void KeepList(std::vector<std::string> listed);
    // Takes the deck's next picture; TakeResult has it once the window is told.
    void RequestTake();
    void GiveBack(std::string name);
    // The picture taken: a name, an empty name when the deck gave none, or nothing while the take
    // goes on or none was asked for.
    std::optional<std::string> TakeResult();
    // The list recalled: the names, none when no list was kept, or nothing while the recall goes
    // on or none was asked for.
    std::optional<std::vector<std::string>> RecalledList();
    // Waits until every job given has run: for tests that step the show without its thread.
    void WaitUntilIdle();

private:
    void Run();
    // A job that `answers` the window alone is dropped at the end when it has not started.
    void Add(std::function<void()> job, bool answers);
    // Posts the window's message, when there is a window.
    void Announce(std::unique_lock<std::mutex>& lock);

    std::unique_ptr<ShowMemory> memory_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::pair<std::function<void()>, bool>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::optional<std::string> taken_;
    std::optional<std::vector<std::string>> recalled_;
    HWND window_ = nullptr;
    UINT message_ = 0;
    std::thread thread_;
};
