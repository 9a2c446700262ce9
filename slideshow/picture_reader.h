// Reads the show's pictures on a thread of its own, one at a time, so that the window's thread
// never waits for a file or a decode: input, painting and closing are answered while a large
// picture is being read.
//
// The window asks for one path at a time; asking for another cancels the read in progress. The
// finished picture waits here until the window takes it, so that with the window's own picture
// at most two decoded pictures exist.
#pragma once

#include <atomic>
#include <functional>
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

    // Starts reading path. A read in progress is cancelled, and a picture read before and not
    // taken is freed.
    void Start(const CString& path);
    // The picture of the last Start once its read has finished (a picture that could not be read
    // is a CImageFile without pixels), else null. The caller owns it.
    CImageFile* Take();
    // With a frame function: the frame of the last Start once it is made, else null.
    std::unique_ptr<ShowFrame> TakeFrame();
    // Whether the read of the last Start is still going on.
    bool Busy() const;
    // Cancels the read in progress and frees the picture not taken.
    void Cancel();
    // After each read that finishes (and is not cancelled), posts `message` to `window` from the
    // reading thread; a null window is told nothing.
    void NotifyWindow(HWND window, UINT message);
    // Waits until no read is in progress: for drivers that step the show without its timer.
    void WaitUntilIdle();
    // Replaces how pictures are read (tests): takes effect from the next Start.
    void SetReadFunction(ReadFunction read);
    // Makes every picture read from the next Start on into a frame (null: keeps pictures).
    void SetFrameFunction(FrameFunction frame);
    // Notes every picture read from the next Start on (null: no notes).
    void SetNoteFunction(NoteFunction note);
    // The note of the picture or frame last taken; empty without a note function.
    const CString& TakenNote() const { return takenNote_; }

    // The ordinary read: the file's format follows from its extension.
    static CImageFile* ReadPicture(const CString& path, const std::atomic<bool>* cancel);

private:
    struct Shared;
    void EnsureThread();

    std::shared_ptr<Shared> shared_;
    std::thread thread_;  // started by the first Start
    CString takenNote_;
};
