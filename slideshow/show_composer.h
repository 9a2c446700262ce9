// The moving show's picture on screen: the frame shown, the one it fades in over, and where each
// is on its path, drawn into the show area for any moment. Plain logic on a clock of
// milliseconds that the caller reads, so that a fade lasts its time however many frames a busy
// machine draws of it, and tests can draw any moment.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/base/win_types.h"
#include "platform/gdi/surface.h"
#include "slideshow/show_frame.h"

class ShowComposer {
public:
    // fadeMs: how long a new frame takes to replace the last (0: at once).
    ShowComposer(int fadeMs, COLORREF background);

    // From `now` on, `frame` fades in over what is shown (the background before the first), and
    // its path starts.
    void Show(ShowFrame frame, std::int64_t now);
    // Draws the show at `now` into `area` of the surface and marks what it drew changed. The
    // frames are fitted into an area of another size than they were made for (a window that
    // changed size). A fade that is over lets its old frame go. Unless `whole`, what lies
    // outside the frames' places now and at the last Render into the same area is taken to be
    // as that Render left it (the background), and is neither drawn nor marked.
    void Render(Surface& surface, const RECT& area, std::int64_t now, bool whole = true);
    // Whether what Render draws still changes after `now`: a fade or a path not at its end.
    bool Moving(std::int64_t now) const;
    // Whether a frame was shown since the last Clear.
    bool HasFrame() const { return current_ != nullptr; }
    // Lets every frame go.
    void Clear();

private:
    struct Layer {
        ShowFrame frame;
        std::int64_t start;  // when it began to show
    };
    struct Placed {
        RECT place{0, 0, 0, 0};  // in the area
        PanView view;
        const CaptionLayer* caption = nullptr;  // the frame's, when made for an area of this size
        RECT Covered() const;                   // the place and the caption's
    };
    struct Origin {
        Surface* surface;
        int left;  // the area's corner on the surface
        int top;
    };
    // The weight of the current frame over the previous one at now, 0..256.
    std::uint32_t FadeWeight(std::int64_t now) const;
    static Placed Place(const Layer* layer, int W, int H, std::int64_t now);
    void DrawRows(const Layer* layer, const Placed& placed, const RECT& region,
                  const Origin& origin, bool mixed, std::uint32_t weight);

    int fadeMs_;
    std::uint32_t background_;
    std::unique_ptr<Layer> current_;
    std::unique_ptr<Layer> previous_;
    std::vector<std::uint32_t> row_;  // one row of the frame being mixed in
    // What the last Render drew: its area on which surface, and the frames' places in it.
    RECT drawnArea_{0, 0, 0, 0};
    const Surface* drawnSurface_ = nullptr;
    RECT drawnPlaces_{0, 0, 0, 0};
};
