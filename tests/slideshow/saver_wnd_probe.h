// A CSaverWnd whose list, order and state the tests can look at and fill, and which records the
// messages that reach the default processing.
#pragma once

#include <string>
#include <vector>

#include "slideshow/saver_wnd.h"

class SaverWndProbe : public CSaverWnd {
public:
    using CSaverWnd::CSaverWnd;
    ~SaverWndProbe() override { ++deleted; }

    using CSaverWnd::caption;
    using CSaverWnd::currentName;
    using CSaverWnd::clock;
    using CSaverWnd::composer;
    using CSaverWnd::cursor;
    using CSaverWnd::fileList;
    using CSaverWnd::firstMouseX;
    using CSaverWnd::firstMouseY;
    using CSaverWnd::image;
    using CSaverWnd::imagePending;
    using CSaverWnd::isPreview;
    using CSaverWnd::listingPending;
    using CSaverWnd::order;
    using CSaverWnd::wndRect;

    // Reads from now on with `read` instead of the files (the construction's first read is
    // dropped and made again that way).
    void UseReadFunction(PictureReader::ReadFunction read) {
        reader.Cancel();
        reader.SetReadFunction(std::move(read));
        aheadPosition = -1;
    }

    // Lists the folders below again from the start, with `hook` after each folder; before Create,
    // when nothing listed has reached the list (what a show's memory named stays).
    void UseFolderHook(PictureListing::FolderHook hook) {
        listing.Start(settings.imagePath, Kinds(), std::move(hook), listingHeld);
    }
    void WaitForListing() { listing.WaitUntilDone(); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (POSITION at = fileList.GetHeadPosition(); at;)
            names.push_back(fileList.GetNext(at).str());
        return names;
    }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        defaulted.push_back(message);
        return CSaverWnd::DefWindowProc(message, wParam, lParam);
    }

    std::vector<UINT> defaulted;  // messages handed to the default processing, in order
    static inline int deleted = 0;
};

inline SaverSettings SettingsFor(const std::string& imagePath, bool gif = false, int dispTurn = 0,
                                 int dispMode = 0) {
    SaverSettings settings;
    settings.imagePath = imagePath.c_str();
    settings.gif = gif;
    settings.dispTurn = dispTurn;
    settings.dispMode = dispMode;
    return settings;
}
