// The show of one more monitor of a window over several: its own area, picture and caption, read
// through a slot of the window's reader, shown when the window says its time has come. The
// window keeps the order and the primary monitor's show; it hands each monitor's show the
// pictures it is to show.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/cstring.h"
#include "platform/base/win_types.h"
#include "platform/gdi/dc.h"
#include "settings/saver_settings.h"
#include "slideshow/caption_layer.h"
#include "slideshow/picture_reader.h"
#include "slideshow/show_composer.h"

class CImageFile;

class MonitorShow {
public:
    // A show in `area` (the window's client coordinates) through the reader's `slot`, moving on
    // `clock` (milliseconds) when the settings ask for a fade or a pan. Both the settings and the
    // reader are the window's and outlive the show.
    MonitorShow(const SaverSettings& settings, PictureReader& reader, int slot, const RECT& area,
                std::function<std::int64_t()> clock);
    MonitorShow(const MonitorShow&) = delete;
    MonitorShow& operator=(const MonitorShow&) = delete;
    // Cancels its slot's read and lets its picture go.
    ~MonitorShow();

    const RECT& Area() const { return area_; }
    int Slot() const { return slot_; }
    // The name of the picture shown; empty before the first.
    const CString& Shown() const { return shown_; }
    // The picture handed to it and not shown yet; empty when none.
    const CString& Unshown() const { return next_; }

    // The picture (named relative to the picture folder) to show next: read at once, unless it
    // is read already; while the one before waits to be shown, it is read once that one shows.
    void Assign(const CString& name);
    // The assigned picture's time has come: shows it, or, while it is being read, the moment it
    // arrives (PictureRead). True when the area changed.
    bool ShowAssigned();
    // The slot's read has finished: true when that showed the picture (its time had come).
    bool PictureRead();

    // Draws the area: the background, the picture with its caption, or the moving show at now
    // (only where its pictures are and were when `partial`).
    void Paint(CDC& dc, std::int64_t now, bool partial);
    // Whether the moving show still changes after now.
    bool Moving(std::int64_t now) const;
    bool Moves() const { return composer_ != nullptr; }

private:
    bool TakeRead();
    void Read(const CString& name);

    const SaverSettings& settings_;
    PictureReader& reader_;
    const int slot_;
    const RECT area_;
    std::function<std::int64_t()> clock_;

    CString reading_;  // the slot's last request
    CString next_;     // the picture assigned, not shown yet
    CString after_;    // assigned while next_ waits to be shown
    bool due_ = false;  // next_'s time has come
    CString shown_;

    std::unique_ptr<CImageFile> image_;  // the still show's picture
    CaptionLayer caption_;               // ... and its caption
    std::unique_ptr<ShowComposer> composer_;  // the moving show's
};
