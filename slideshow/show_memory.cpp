/*
 * Keeps a show's place across runs in small files in a state folder, and does that work on a
 * thread of its own. ShowMemory opens a lock file on first use in Prepare. Each public call that
 * changes state holds an flock on that file while it reads the place and the deck (LoadState),
 * changes them in memory, and writes them back, the deck before the place. The place records the
 * deck's generation, and a cached deck is trusted only while that generation matches, so every
 * change to the deck comes with a new generation. ShowMemoryWorker queues calls to one ShowMemory,
 * runs them in order on its thread, and posts a window message when a take or a recall has an
 * answer to collect.
 */
#include "slideshow/show_memory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "platform/base/file_replace.h"
#include "platform/base/regular_file.h"
#include "platform/base/text_compare.h"
#include "platform/window/message_queue.h"

namespace {

// Each file starts with its header line; a file whose first bytes differ is set aside as not ours.
constexpr std::string_view kPlaceHeader = "slidora place 1\n";
constexpr std::string_view kDeckHeader = "slidora deck 1\n";
constexpr std::string_view kListHeader = "slidora list 1\n";
// The most ReadRegularFile is asked to read for a place file, and for a deck or list, which may
// hold a whole tree's names.
constexpr std::size_t kMaxPlaceBytes = 64 * 1024;
constexpr std::size_t kMaxDeckBytes = 256 * 1024 * 1024;
// A new shuffle keeps this many of the deck's last pictures (at most half the deck) out of its
// first places, so that a new round never begins with what was just shown.
constexpr std::size_t kFreshStart = 8;

// 64-bit FNV-1a: a short, stable name for a text that may hold anything.
std::uint64_t TextHash(std::string_view text, std::uint64_t hash = 14695981039346656037ULL) {
    // The default seed and the multiplier are the standard 64-bit FNV offset basis and prime.
    // Passing an earlier hash as `hash` continues it, so ShowMemoryKey hashes the path and then
    // the switches as one text. Bytes are taken unsigned so a high-bit char adds the same value
    // everywhere.
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// A reader of our files: a number or a name at a time, each checked against the end.
class StateText {
public:
    explicit StateText(std::string_view text) : rest_(text) {}
    // Consumes the header only on an exact match at the very start.
    bool Header(std::string_view header) {
        if (!rest_.starts_with(header))
            return false;
        rest_.remove_prefix(header.size());
        return true;
    }
    std::optional<std::uint64_t> Number() {
        std::uint64_t value = 0;
        // The digits must be followed at once by '\n': '12\nab' gives 12 and leaves 'ab'. No
        // digits, a sign, a value past 64 bits, digits running to the end, or any other byte after
        // them give nothing.
        const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), value);
        if (error != std::errc() || end == rest_.data() + rest_.size() || *end != '\n')
            return std::nullopt;
        rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()) + 1);
        return value;
    }
    // A name ends at its NUL, the one byte no file name holds. It is a picture's path below the
    // show's folder, as the listing gives it: never absolute, never leading up and out of it.
    std::optional<std::string> Name() {
        // An empty name passes here. ReadNames refuses it itself, while the place file uses it for
        // 'none'.
        const std::size_t end = rest_.find('\0');
        if (end == std::string_view::npos)
            return std::nullopt;
        std::string name(rest_.substr(0, end));
        rest_.remove_prefix(end + 1);
        // '..' is refused only as a whole path part, so 'a..b' or '..x' stay names. The NUL was
        // already consumed, but a refusal fails the whole file anyway.
        if (name.starts_with('/') || name == ".." || name.starts_with("../") ||
            name.find("/../") != std::string::npos || name.ends_with("/.."))
            return std::nullopt;
        return name;
    }
    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

void AppendName(std::string& text, const std::string& name) {
    text += name;
    text += '\0';
}

}  // namespace

std::string ShowMemoryKey(const CString& imagePath, bool subFolders, const PictureKinds& kinds,
                          bool randomOrder) {
    // One letter or '-' per setting, in a fixed order. With subfolders, no other kinds and folder
    // order, this gives 's---f'. 'r' and 'f' give the two orders separate files.
    const char switches[] = {subFolders ? 's' : '-', kinds.gif ? 'g' : '-', kinds.webp ? 'w' : '-',
                             kinds.heif ? 'h' : '-', randomOrder ? 'r' : 'f'};
    const std::uint64_t hash =
        TextHash(std::string_view(switches, sizeof switches), TextHash(imagePath.c_str()));
    // 16 hex digits and the NUL; the zero padding always fills all 16.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

int ResumePosition(const CStringList& list, const RememberedPlace& place) {
    const int count = list.GetCount();
    if (count == 0 || place.last.empty())
        return 0;
    int position = 0;
    int following = -1;  // the first name after the last one shown
    for (POSITION at = list.GetHeadPosition(); at; ++position) {
        const CString& name = list.GetNext(at);
        // An exact, case-sensitive match of the last name wins at once and moves one on, wrapping:
        // the last name at position 4 of 5 gives 0.
        if (place.last == name.c_str())
            return (position + 1) % count;
        // The remembered next name overrides a position picked by sorting, while sorting fills in
        // only when nothing is picked yet. In [a, c, d] with last 'b', no next gives c at 1; next
        // 'd' gives 2.
        if (!place.next.empty() && place.next == name.c_str())
            following = position;
        else if (following < 0 && _mbsicmp(name.c_str(), place.last.c_str()) > 0)
            following = position;
    }
    // Nothing found after the last name in either sense starts over at 0.
    return following < 0 ? 0 : following;
}

// The lock file is opened once and held (flock) around each read-take-write.
class ShowMemory::Lock {
public:
    explicit Lock(int fd) : fd_(fd) {
        // Only a call interrupted by a signal is retried; any other result ends the loop.
        while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    // The lock lasts as long as the Lock object, so each public method below holds it to its own
    // end.
    ~Lock() { flock(fd_, LOCK_UN); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    int fd_;
};

ShowMemory::ShowMemory(std::string folder, std::string key)
    : folder_(std::move(folder)), key_(std::move(key)), random_(std::random_device{}()) {}

ShowMemory::~ShowMemory() {
    if (lockFd_ >= 0)
        close(lockFd_);
}

std::string ShowMemory::PathOf(const char* suffix) const {
    return folder_ + key_ + suffix;
}

bool ShowMemory::Prepare() {
    // Once lost, the memory stays lost for the object's life.
    if (lost_)
        return false;
    // The lock file is opened on first use and then kept open.
    if (lockFd_ >= 0)
        return true;
    if (folder_.empty()) {
        // Lose reports errno, so a reason is set here where no call failed.
        errno = ENOENT;
        Lose("(no home folder)");
        return false;
    }
    std::error_code error;
    // The error is not checked here; the open below fails when the folder is not there.
    std::filesystem::create_directories(folder_, error);
    // Mode 0600 keeps the lock file to its owner; O_CLOEXEC keeps it out of child processes.
    lockFd_ = open(PathOf(".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) {
        Lose(folder_);
        return false;
    }
    return true;
}

// One line, once: from here on the show simply forgets.
void ShowMemory::Lose(const std::string& what) {
    // errno is copied before fprintf, which may change it.
    const int error = errno;
    std::fprintf(stderr, "slidora: cannot keep the show's place in '%s': %s\n", what.c_str(),
                 std::strerror(error));
    lost_ = true;
    if (lockFd_ >= 0)
        close(lockFd_);
    lockFd_ = -1;
}

void ShowMemory::SetAside(const std::string& path, const char* why) {
    // The file is moved aside rather than removed. The next read then meets ENOENT and treats the
    // state as never written.
    const std::string aside = path + ".damaged";
    if (std::rename(path.c_str(), aside.c_str()) != 0) {
        Lose(path);  // it would be met again at every step
        return;
    }
    std::fprintf(stderr, "slidora: the show's memory '%s' %s; set aside as '%s'\n", path.c_str(),
                 why, aside.c_str());
}

std::optional<ShowMemory::PlaceFile> ShowMemory::ReadPlace() {
    const std::string path = PathOf(".place");
    std::string bytes;
    // Only a missing file is quiet; any other read failure sets the file aside.
    if (!ReadRegularFile(path.c_str(), kMaxPlaceBytes, bytes)) {
        if (errno != ENOENT)
            SetAside(path, "cannot be read");
        return std::nullopt;
    }
    StateText text(bytes);
    PlaceFile place;
    // Parses only after a matching header. All four fields must be there and nothing may follow
    // them. A generation of 0 is accepted, since Record writes it.
    const bool whole = text.Header(kPlaceHeader) && [&] {
        const auto generation = text.Number();
        const auto cursor = text.Number();
        auto last = text.Name();
        auto next = text.Name();
        if (!generation || !cursor || !last || !next || !text.AtEnd())
            return false;
        place = {*generation, static_cast<std::size_t>(*cursor), {*last, *next}};
        return true;
    }();
    if (!whole) {
        SetAside(path, "is not one of ours or is damaged");
        return std::nullopt;
    }
    return place;
}

// A file of names (the deck, the folder order's list) with its generation; none when it is
// missing or set aside.
std::optional<ShowMemory::Names> ShowMemory::ReadNames(const char* suffix,
                                                       std::string_view header) {
    const std::string path = PathOf(suffix);
    std::string bytes;
    if (!ReadRegularFile(path.c_str(), kMaxDeckBytes, bytes)) {
        if (errno != ENOENT)
            SetAside(path, "cannot be read");
        return std::nullopt;
    }
    StateText text(bytes);
    std::optional<std::uint64_t> generation;
    std::optional<std::uint64_t> count;
    std::vector<std::string> names;
    // The generation must be nonzero, 0 being the 'no deck' value, so writers skip 0 when they
    // count up.
    bool whole = text.Header(header) && (generation = text.Number()) && *generation != 0 &&
                 (count = text.Number());
    // Reading stops at the declared count or the text's end. A count of 3 with two names, or with
    // a fourth after them, fails the check below, as does any empty name.
    while (whole && !text.AtEnd() && names.size() < *count) {
        auto name = text.Name();
        whole = name && !name->empty();
        if (whole)
            names.push_back(std::move(*name));
    }
    if (!whole || names.size() != *count || !text.AtEnd()) {
        SetAside(path, "is not one of ours or is damaged");
        return std::nullopt;
    }
    return Names{*generation, std::move(names)};
}

bool ShowMemory::WriteNames(const char* suffix, std::string_view header, const Names& names) {
    std::string text(header);
    // Layout: header, generation line, count line, then each name ending in a NUL, as ReadNames
    // expects.
    text += std::to_string(names.generation) + "\n" + std::to_string(names.list.size()) + "\n";
    for (const std::string& name : names.list)
        AppendName(text, name);
    // A failed replace loses the whole memory, not only this file.
    if (ReplaceFileContents(PathOf(suffix), text))
        return true;
    Lose(PathOf(suffix));
    return false;
}

void ShowMemory::LoadDeck() {
    // A missing or damaged deck leaves an empty deck of generation 0.
    Names deck = ReadNames(".deck", kDeckHeader).value_or(Names{});
    deck_ = std::move(deck.list);
    generation_ = deck.generation;
}

// The place and the deck as the files have them, one consistent with the other: a place of
// another generation than the deck (a show stopped between the two writes) starts the deck over.
ShowMemory::PlaceFile ShowMemory::LoadState() {
    PlaceFile place = ReadPlace().value_or(PlaceFile{});
    // The deck is reread only when the place names no generation or another one than the cache. A
    // deck of the same generation is taken to be unchanged.
    if (place.generation == 0 || place.generation != generation_)
        LoadDeck();
    // Still another generation after the reread: the place belongs to an older deck, or is
    // Record's generation 0. The new deck then starts at its beginning and the remembered names
    // stay. Example: a place of generation 5 at cursor 3 with a deck of generation 6 gives cursor
    // 0 of generation 6.
    if (place.generation != generation_)
        place = {generation_, 0, place.place};
    // A cursor past a shorter deck's end is clamped to the end, where Take reshuffles.
    place.cursor = std::min(place.cursor, deck_.size());
    return place;
}

bool ShowMemory::WriteDeck() {
    // deck_ is moved into the record and back, so no names are copied; it comes back whether or
    // not the write worked.
    Names deck{generation_, std::move(deck_)};
    const bool written = WriteNames(".deck", kDeckHeader, deck);
    deck_ = std::move(deck.list);
    return written;
}

bool ShowMemory::WritePlace(const PlaceFile& place) {
    std::string text(kPlaceHeader);
    text += std::to_string(place.generation) + "\n" + std::to_string(place.cursor) + "\n";
    AppendName(text, place.place.last);
    AppendName(text, place.place.next);
    if (ReplaceFileContents(PathOf(".place"), text))
        return true;
    Lose(PathOf(".place"));
    return false;
}

// A new generation of the deck in a new order, with the pictures just shown kept out of its
// first places.
void ShowMemory::Shuffle() {
    const std::size_t count = deck_.size();
    // At most half the deck: 5 pictures give 2, 100 give 8. With distinct names, at least as many
    // older pictures lie past the first places as recent ones lie within them.
    const std::size_t fresh = std::min(kFreshStart, count / 2);
    // Take shuffles only when its cursor has reached the end, so the last `fresh` of the old order
    // are the ones just shown.
    const std::unordered_set<std::string> recent(deck_.end() - static_cast<std::ptrdiff_t>(fresh),
                                                 deck_.end());
    std::shuffle(deck_.begin(), deck_.end(), random_);
    std::vector<std::size_t> later;  // places after the first `fresh` that hold an older picture
    for (std::size_t i = fresh; i < count; ++i) {
        if (!recent.contains(deck_[i]))
            later.push_back(i);
    }
    std::shuffle(later.begin(), later.end(), random_);
    for (std::size_t i = 0; i < fresh; ++i) {
        if (recent.contains(deck_[i])) {
            // A recent picture in the first places trades places with a randomly chosen older one
            // further on; each such place is used once.
            std::swap(deck_[i], deck_[later.back()]);
            later.pop_back();
        }
    }
    // Counting up skips 0, which means no deck.
    generation_ = generation_ + 1 != 0 ? generation_ + 1 : 1;
}

RememberedPlace ShowMemory::Place() {
    // Read without the lock or Prepare; files are replaced whole, so this meets either the old
    // place or the new one.
    if (lost_ || folder_.empty())
        return {};
    const auto place = ReadPlace();
    return place ? place->place : RememberedPlace{};
}

void ShowMemory::Record(const std::string& shown, const std::string& next) {
    if (!Prepare())
        return;
    Lock lock(lockFd_);
    // Generation 0 and cursor 0: only the names matter to the folder order.
    WritePlace({0, 0, {shown, next}});
}

std::vector<std::string> ShowMemory::RecallList() {
    if (!Prepare())
        return {};
    Lock lock(lockFd_);
    return ReadNames(".list", kListHeader).value_or(Names{}).list;
}

void ShowMemory::KeepList(std::vector<std::string> listed) {
    if (!Prepare())
        return;
    Lock lock(lockFd_);
    Names kept = ReadNames(".list", kListHeader).value_or(Names{});
    // An unchanged list is not rewritten, so its generation stays.
    if (kept.list == listed)
        return;
    // Counting up skips 0, which ReadNames would refuse.
    const std::uint64_t generation = kept.generation + 1 != 0 ? kept.generation + 1 : 1;
    WriteNames(".list", kListHeader, {generation, std::move(listed)});
}

std::optional<std::string> ShowMemory::Take() {
    if (!Prepare())
        return std::nullopt;
    Lock lock(lockFd_);
    PlaceFile place = LoadState();
    // No deck yet (Reconcile deals it) or an empty one: nothing to take.
    if (deck_.empty())
        return std::nullopt;
    if (place.cursor == deck_.size()) {
        Shuffle();
        // If the new deck cannot be written the memory is lost, but the show still gets the new
        // deck's first picture.
        if (!WriteDeck())
            return deck_.front();
        place.generation = generation_;
        place.cursor = 0;
    }
    // Takes the name at the cursor and steps past it; the one now at the cursor becomes `next`.
    // Deck [a,b,c] at cursor 2 gives c, cursor 3, next empty, and the next Take reshuffles.
    std::string name = deck_[place.cursor++];
    place.place = {name, place.cursor < deck_.size() ? deck_[place.cursor] : std::string()};
    WritePlace(place);
    return name;
}

void ShowMemory::GiveBack(const std::string& name) {
    if (!Prepare())
        return;
    Lock lock(lockFd_);
    PlaceFile place = LoadState();
    // Searches backwards from the last taken picture, at cursor - 1, to the start. At cursor 0 the
    // range is empty and nothing is given back.
    const auto taken = deck_.begin() + static_cast<std::ptrdiff_t>(place.cursor);
    const auto found = std::find(std::make_reverse_iterator(taken), deck_.rend(), name);
    if (found == deck_.rend())
        return;
    // Another show may have taken pictures since: the deck changes then, else the cursor alone.
    if (found != std::make_reverse_iterator(taken)) {
        std::iter_swap(found, std::make_reverse_iterator(taken));
        generation_ = generation_ + 1 != 0 ? generation_ + 1 : 1;
        if (!WriteDeck())
            return;
        place.generation = generation_;
    }
    --place.cursor;
    place.place.next = deck_[place.cursor];
    WritePlace(place);
}

void ShowMemory::Reconcile(const std::vector<std::string>& listed) {
    if (!Prepare())
        return;
    Lock lock(lockFd_);
    PlaceFile place = LoadState();
    // Views into `listed` and deck_, which stay unchanged while the sets are used.
    const std::unordered_set<std::string_view> listedNames(listed.begin(), listed.end());
    std::unordered_set<std::string_view> known;
    std::vector<std::string> shown;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < deck_.size(); ++i) {
        // A deck name still listed is kept once, its first time. It goes to the shown part if it
        // lies before the cursor, else to the rest, each keeping the deck's order.
        if (listedNames.contains(deck_[i]) && known.insert(deck_[i]).second)
            (i < place.cursor ? shown : rest).push_back(deck_[i]);
    }
    std::vector<std::string> added;
    for (const std::string& name : listed) {
        if (!known.contains(name))
            added.push_back(name);
    }
    // Nothing added, dropped or doubled: the deck stays as it is, with no write.
    if (added.empty() && shown.size() + rest.size() == deck_.size())
        return;
    // The new pictures at random places among the rest, which keeps its order.
    std::shuffle(added.begin(), added.end(), random_);
    // A mask with one true per added name, shuffled, picks which merged slots take an added name;
    // the rest fill the others in order. Example: deck [a,b,c,d] at cursor 2 and listed [a,c,d,e]
    // give shown [a], rest [c,d], added [e]; the mask [F,T,F] yields [a,c,e,d] at cursor 1.
    std::vector<bool> isAdded(added.size() + rest.size(), false);
    std::fill_n(isAdded.begin(), added.size(), true);
    std::shuffle(isAdded.begin(), isAdded.end(), random_);
    place.cursor = shown.size();
    std::vector<std::string> deck = std::move(shown);
    auto fromAdded = added.begin();
    auto fromRest = rest.begin();
    for (const bool takeAdded : isAdded)
        deck.push_back(std::move(takeAdded ? *fromAdded++ : *fromRest++));
    deck_ = std::move(deck);
    // A first deck takes a random generation; `| 1` makes it odd and so never 0.
    generation_ = generation_ == 0 ? (random_() | 1) : generation_ + 1;
    place.generation = generation_;
    place.place.next = place.cursor < deck_.size() ? deck_[place.cursor] : std::string();
    // The deck comes first. If the place is then not written, its old generation sends the next
    // LoadState to the new deck's start.
    if (WriteDeck())
        WritePlace(place);
}

// thread_ is the last member, so everything Run reads is built before the thread starts.
ShowMemoryWorker::ShowMemoryWorker(std::unique_ptr<ShowMemory> memory)
    : memory_(std::move(memory)), thread_([this] { Run(); }) {}

ShowMemoryWorker::~ShowMemoryWorker() {
    {
        std::lock_guard lock(mutex_);
        // With no window, nothing is posted during shutdown. Queued jobs that only answer the
        // window are dropped, while writes stay queued and Run finishes them before returning.
        stopping_ = true;
        window_ = nullptr;
        std::erase_if(jobs_, [](const auto& job) { return job.second; });
    }
    changed_.notify_all();
    thread_.join();
    // After the join no job runs, so taken_ is final. A name never claimed through TakeResult goes
    // back to the deck directly on this thread.
    if (taken_ && !taken_->empty())
        memory_->GiveBack(*taken_);
}

// A picture taken before the window was there is announced now.
void ShowMemoryWorker::NotifyWindow(HWND window, UINT message) {
    std::unique_lock lock(mutex_);
    window_ = window;
    message_ = message;
    // A take or recall that finished before the window was known is announced now, after
    // unlocking.
    const bool waiting = window && (taken_ || recalled_);
    lock.unlock();
    if (waiting)
        PostMessageFromAnyThread(window, message, 0, 0);
}

void ShowMemoryWorker::Add(std::function<void()> job, bool answers) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(std::move(job), answers);
    }
    // The worker is woken after the lock is released.
    changed_.notify_all();
}

void ShowMemoryWorker::Reconcile(std::vector<std::string> listed) {
    Add([this, listed = std::move(listed)] { memory_->Reconcile(listed); }, false);
}

void ShowMemoryWorker::Record(std::string shown, std::string next) {
    Add([this, shown = std::move(shown), next = std::move(next)] { memory_->Record(shown, next); },
        false);
}

void ShowMemoryWorker::Announce(std::unique_lock<std::mutex>& lock) {
    // Window and message are copied under the lock, which is released before posting.
    const HWND window = window_;
    const UINT message = message_;
    lock.unlock();
    if (window)
        PostMessageFromAnyThread(window, message, 0, 0);
}

void ShowMemoryWorker::RequestTake() {
    {
        std::lock_guard lock(mutex_);
        // Clears any result not yet claimed, so TakeResult gives nothing until this take has run.
        taken_.reset();
    }
    Add(
        [this] {
            // Runs without the mutex, so slow files never hold up the window's calls; an empty
            // name stands for no picture.
            std::string name = memory_->Take().value_or(std::string());
            std::unique_lock lock(mutex_);
            taken_ = std::move(name);
            Announce(lock);
        },
        true);
}

void ShowMemoryWorker::RequestList() {
    Add(
        [this] {
            std::vector<std::string> names = memory_->RecallList();
            std::unique_lock lock(mutex_);
            recalled_ = std::move(names);
            Announce(lock);
        },
        true);
}

void ShowMemoryWorker::KeepList(std::vector<std::string> listed) {
    Add([this, listed = std::move(listed)]() mutable { memory_->KeepList(std::move(listed)); },
        false);
}

std::optional<std::vector<std::string>> ShowMemoryWorker::RecalledList() {
    std::lock_guard lock(mutex_);
    // Each result is handed out once; later calls get nothing until another recall ends.
    return std::exchange(recalled_, std::nullopt);
}

void ShowMemoryWorker::GiveBack(std::string name) {
    Add([this, name = std::move(name)] { memory_->GiveBack(name); }, false);
}

std::optional<std::string> ShowMemoryWorker::TakeResult() {
    std::lock_guard lock(mutex_);
    return std::exchange(taken_, std::nullopt);
}

void ShowMemoryWorker::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // busy_ covers a job already taken off the queue but still running.
    changed_.wait(lock, [&] { return jobs_.empty() && !busy_; });
}

void ShowMemoryWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        // Woken with an empty queue only when stopping, so queued jobs still run after stopping is
        // set.
        if (jobs_.empty())
            return;
        auto job = std::move(jobs_.front().first);
        jobs_.pop_front();
        busy_ = true;
        // The mutex is released while the job runs, so calls can queue more.
        lock.unlock();
        job();
        lock.lock();
        busy_ = false;
        // Wakes WaitUntilIdle after each job.
        changed_.notify_all();
    }
}
