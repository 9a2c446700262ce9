// Lists the show's folder and the folders below it on a thread of its own, so that a large tree
// never holds up the window: the window takes the names found so far whenever it is told of them,
// and closing never waits for the listing.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"
#include "platform/window/messages.h"
#include "slideshow/picture_list.h"

class PictureListing {
public:
    // Called on the listing thread after each folder has been searched, before the next one
    // (tests hold the listing there).
    using FolderHook = std::function<void(const CString& folder)>;

    PictureListing() = default;
    PictureListing(const PictureListing&) = delete;
    PictureListing& operator=(const PictureListing&) = delete;
    // Cancels the listing without waiting for it.
    ~PictureListing();

    // Starts listing imagePath and the folders below it (ListPictureTree). A listing started
    // before is cancelled and its names are dropped. A listing started `held` waits for Release
    // before it reads the first folder, so that it leaves the processor and the disk to a show
    // that knows its first picture already.
    void Start(const CString& imagePath, const PictureKinds& kinds, FolderHook hook = nullptr,
               bool held = false);
    // Lets a held listing go on; nothing otherwise.
    void Release();
    // Appends the names found since the last call to fileList, in the walk's order. True once the
    // listing has ended and every name it found has been taken.
    bool Take(CStringList& fileList);
    // Stops the listing at its next folder and drops what it found; never waits for it.
    void Cancel();
    // When a folder with pictures has been searched, and when the listing ends, posts `message`
    // to `window` from the listing thread, once until the next Take; a null window is told
    // nothing.
    void NotifyWindow(HWND window, UINT message);
    // Waits until the listing has ended and its last message is posted: for drivers that step the
    // show without its timer.
    void WaitUntilDone();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};
