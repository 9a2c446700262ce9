// The slow pan-and-zoom of a picture over its time on screen: which part of the picture fills its
// place at each moment. Plain geometry, in the pixels of the picture as drawn.
#pragma once

// A part of the picture: its top-left corner and size, in drawn pixels, at fractions of a pixel.
struct PanView {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const PanView&) const = default;
};

// The part shown at the start and at the end of the picture's time; in between it moves evenly.
struct PanPath {
    PanView from;
    PanView to;
};

// The screen speed no corner of the view exceeds, in pixels a second: about one pixel a frame.
inline constexpr double kPanPixelsPerSecond = 80;
// The least part of the picture's width and height a zoom keeps in view.
inline constexpr double kPanLeastPart = 0.75;

// The path of a w × h drawn picture of which `still` is what a show without motion shows, over
// durationMs milliseconds; seed picks the direction (zoom in or out, the corner it drifts to), so
// that consecutive seeds differ.
// - A picture shown whole (still covers it) zooms between all of it and kPanLeastPart of it,
//   about one of its corners; a portrait picture (taller than wide) keeps its top edge, where
//   faces are, and drifts only sideways.
// - A picture larger than its place (still is a part of it) moves across itself at its own
//   scale, along each axis it overflows; a portrait one keeps its top edge (overflowing only
//   downwards, it zooms in about the middle of that edge).
// The view never leaves the picture and, shown in a place of still's size, never moves a corner
// faster than kPanPixelsPerSecond: a short time gives a shorter path.
PanPath PlanPan(int w, int h, const PanView& still, int durationMs, unsigned seed);

// The view at time t of the path, t from 0 (start) to 1 (end), clamped.
PanView PanAt(const PanPath& path, double t);
