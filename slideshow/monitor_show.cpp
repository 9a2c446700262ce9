/*
 * Runs one monitor's part of the show through its reader slot. Assign asks the slot for a picture,
 * and ShowAssigned marks that picture due. TakeRead shows it once it is both due and the slot's
 * last request, whichever of ShowAssigned or PictureRead comes second. A name assigned while
 * another is due waits in after_ until that one shows. With a fade or pan, the composer takes
 * frames and paints them; otherwise the still picture and its caption are painted directly.
 */
#include "slideshow/monitor_show.h"

#include <utility>

#include "imagelib/image_file.h"
#include "slideshow/caption_text.h"
#include "slideshow/placement.h"
#include "slideshow/show_paint.h"
#include "slideshow/show_reading.h"

MonitorShow::MonitorShow(const SaverSettings& settings, PictureReader& reader, int slot,
                         const RECT& area, std::function<std::int64_t()> clock)
    : settings_(settings), reader_(reader), slot_(slot), area_(area), clock_(std::move(clock)) {
    const int W = area.right - area.left;
    const int H = area.bottom - area.top;
    UseReadHints(reader_, slot_, ShowReadHints(settings_, false, W, H));
    // The reader is asked for laid-out frames only when a composer will take them; a still show
    // takes whole images.
    if (settings_.fade > 0 || settings_.pan) {
        composer_ = std::make_unique<ShowComposer>(settings_.fade, settings_.bgColor);
        UseFrameLayout(reader_, slot_, ShowFrameLayout(settings_, false, W, H));
    }
    if (settings_.caption)
        reader_.SetNoteFunction(slot_, &CaptionDateOf);
}

MonitorShow::~MonitorShow() {
    reader_.Cancel(slot_);
}

void MonitorShow::Read(const CString& name) {
    reading_ = name;
    reader_.Start(slot_, settings_.imagePath + name);
}

void MonitorShow::Assign(const CString& name) {
    // next_ stays fixed while due, so that TakeRead keeps waiting for the name whose time came.
    if (due_) {
        after_ = name;
        return;
    }
    next_ = name;
    if (name != reading_)
        Read(name);
}

bool MonitorShow::ShowAssigned() {
    if (next_.IsEmpty())
        return false;
    due_ = true;
    return TakeRead();
}

bool MonitorShow::PictureRead() {
    return TakeRead();
}

bool MonitorShow::TakeRead() {
    if (!due_ || reading_ != next_)
        return false;
    const int W = area_.right - area_.left;
    const int H = area_.bottom - area_.top;
    if (composer_) {
        std::unique_ptr<ShowFrame> frame = reader_.TakeFrame(slot_);
        // The read has not finished yet: due_ stays set, and PictureRead tries again.
        if (!frame)
            return false;
        if (settings_.caption) {
            frame->caption = PictureCaption(reader_.TakenNote(slot_), next_, frame->areaWidth,
                                            frame->areaHeight, 0);
        }
        composer_->Show(std::move(*frame), clock_());
    } else {
        CImageFile* picture = reader_.Take(slot_);
        if (!picture)
            return false;
        image_.reset(picture);
        caption_ = settings_.caption ? PictureCaption(reader_.TakenNote(slot_), next_, W, H, 0)
                                     : CaptionLayer{};
    }
    shown_ = std::exchange(next_, CString());
    reading_ = CString();  // the slot holds nothing now: the same picture is read again
    due_ = false;
    // The deferred name is assigned only now that due_ is clear, so its read starts at once.
    if (!after_.IsEmpty())
        Assign(std::exchange(after_, CString()));
    return true;
}

void MonitorShow::Paint(CDC& dc, std::int64_t now, bool partial) {
    if (composer_ && composer_->HasFrame()) {
        composer_->Render(*dc.m_hDC->surface, area_, now, !partial);
        return;
    }
    // A moving show with no frame yet, or a still show with no picture, shows only the background.
    if (composer_ || !image_) {
        dc.FillSolidRect(&area_, settings_.bgColor);
        return;
    }
    const int r = PlacementRandom(settings_.dispMode);
    int w = 0;
    int h = 0;
    PaintPicture(dc, area_, *image_, settings_, false, r, settings_.caption ? &caption_ : nullptr,
                 w, h);
}

bool MonitorShow::Moving(std::int64_t now) const {
    return composer_ && composer_->Moving(now);
}
