// Reads the show's pictures on a thread of its own, one at a time, so that the window's thread
// never waits for a file or a decode: input, painting and closing are answered while a large
// picture is being read.
//
// Several shows (one per monitor) share the one thread, each through a slot of its own (a small
// index; slot 0 is the show of the calls without one). Each slot asks for one path at a time;
// asking for another cancels that slot's earlier request, and only it. Requests of different
// slots are read one after another in the order they were asked, none dropped. A slot's finished
// picture waits here until the window takes it, so that with the window's own pictures at most
// two decoded pictures exist per show.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <thread>

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"
#include "platform/window/messages.h"
#include "slideshow/show_frame.h"

class CImageFile;

class PictureReader {
public:
    // How a path becomes a picture; the read should stop early, and may fail, once *cancel is set.
    using ReadFunction =
        std::function<CImageFile*(const CString& path, const std::atomic<bool>* cancel)>;

    // What a moving show makes of a picture read, on the reading thread; the picture is freed
    // then, and only the frame kept.
    using FrameFunction = std::function<ShowFrame(CImageFile& picture)>;

    // What else the show tells of a picture, found from its path on the reading thread after the
    // read (the caption's date).
    using NoteFunction = std::function<CString(const CString& path)>;

    PictureReader();
    PictureReader(const PictureReader&) = delete;
    PictureReader& operator=(const PictureReader&) = delete;
    // Cancels the read in progress and stops the thread; when a read does not notice the
    // cancellation at once (a file system that does not answer), the thread is left to end on
    // its own instead of being waited for.
    ~PictureReader();

    // Starts reading path for the slot. The slot's earlier request is cancelled (its read
    // stopped if in progress) and a picture read for it before and not taken is freed.
    void Start(int slot, const CString& path);
    void Start(const CString& path) { Start(0, path); }
    // The picture of the slot's last Start once its read has finished (a picture that could not
    // be read is a CImageFile without pixels), else null. The caller owns it.
    CImageFile* Take(int slot);
    CImageFile* Take() { return Take(0); }
    // With a frame function: the frame of the slot's last Start once it is made, else null.
    std::unique_ptr<ShowFrame> TakeFrame(int slot);
    std::unique_ptr<ShowFrame> TakeFrame() { return TakeFrame(0); }
    // Whether the read of the slot's last Start is still to come or going on.
    bool Busy(int slot) const;
    bool Busy() const { return Busy(0); }
    // Cancels the slot's request and frees its picture not taken.
    void Cancel(int slot);
    // Cancels every slot's request and frees every picture not taken.
    void Cancel();
    // After each read that finishes (and is not cancelled), posts `message` to `window` from the
    // reading thread, with the read's slot as wParam; a null window is told nothing.
    void NotifyWindow(HWND window, UINT message);
    // Waits until no read is asked for or in progress, in any slot, and the window has been told
    // of every finished one: for drivers that step the show without its timer.
    void WaitUntilIdle();
    // Replaces how the slot's pictures are read (tests, and each show's area): takes effect from
    // the slot's next Start.
    void SetReadFunction(int slot, ReadFunction read);
    void SetReadFunction(ReadFunction read) { SetReadFunction(0, std::move(read)); }
    // Makes every picture read for the slot from its next Start on into a frame (null: keeps
    // pictures).
    void SetFrameFunction(int slot, FrameFunction frame);
    void SetFrameFunction(FrameFunction frame) { SetFrameFunction(0, std::move(frame)); }
    // Notes every picture read for the slot from its next Start on (null: no notes).
    void SetNoteFunction(int slot, NoteFunction note);
    void SetNoteFunction(NoteFunction note) { SetNoteFunction(0, std::move(note)); }
    // The note of the picture or frame last taken from the slot; empty without a note function.
    const CString& TakenNote(int slot) const;
    const CString& TakenNote() const { return TakenNote(0); }

    // The ordinary read: the file's format follows from its extension.
    static CImageFile* ReadPicture(const CString& path, const std::atomic<bool>* cancel);

private:
    struct Shared;
    void EnsureThread();

    std::shared_ptr<Shared> shared_;
    std::thread thread_;                 // started by the first Start
    std::map<int, CString> takenNotes_;  // by slot; the window's thread's alone
};
