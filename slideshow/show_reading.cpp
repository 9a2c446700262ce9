/*
 * Turns the saver settings into a slot's read hints and frame layout and installs them as that
 * slot's read and frame functions. The lambdas capture the hints and the layout by value, so later
 * changes to the caller's copies do not reach the reader.
 */
#include "slideshow/show_reading.h"

#include <cstdlib>
#include <memory>

#include "slideshow/picture_preparation.h"
#include "slideshow/placement.h"

PictureReadHints ShowReadHints(const SaverSettings& settings, bool preview, int W, int H) {
    PictureReadHints hints;
    hints.fullColor = settings.fullColor;
    hints.background = settings.bgColor;
    hints.upright = settings.rotate;
    const bool fitted = settings.fit && !preview;
    hints.fitWidth = fitted ? W : 0;
    hints.fitHeight = fitted ? H : 0;
    return hints;
}

void UseReadHints(PictureReader& reader, int slot, const PictureReadHints& hints) {
    // All four hints at their neutral values leave nothing to prepare, so the slot's read function
    // is left as it was.
    if (!hints.fullColor && !hints.upright && hints.fitWidth == 0 && hints.fitHeight == 0)
        return;
    reader.SetReadFunction(slot, [hints](const CString& path, const std::atomic<bool>* cancel) {
        return ReadPreparedPicture(path, hints, cancel);
    });
}

FrameLayout ShowFrameLayout(const SaverSettings& settings, bool preview, int W, int H) {
    FrameLayout layout;
    layout.areaWidth = W;
    layout.areaHeight = H;
    layout.preview = preview;
    layout.fit = settings.fit;
    layout.dispMode = settings.dispMode;
    layout.pan = settings.pan;
    layout.durationMs = static_cast<int>(TimerInterval(settings.waitSec)) + settings.fade;
    layout.background = settings.bgColor;
    return layout;
}

void UseFrameLayout(PictureReader& reader, int slot, const FrameLayout& layout) {
    // The counter is seeded from rand() and shared through shared_ptr, so every copy of the frame
    // function advances one count and each frame gets the next turn.
    auto turns = std::make_shared<unsigned>(static_cast<unsigned>(std::rand()));
    reader.SetFrameFunction(slot, [layout, turns](CImageFile& picture) {
        return PrepareShowFrame(picture, layout, PlacementRandom(layout.dispMode), (*turns)++);
    });
}
