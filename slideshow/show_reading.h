// How a show's slot of the picture reader reads for a show area: with the photo settings' hints
// (fitted to the area when asked), and, in a moving show, into frames laid out for the area.
#pragma once

#include "imagelib/image_impl.h"
#include "settings/saver_settings.h"
#include "slideshow/picture_reader.h"
#include "slideshow/show_frame.h"

// The reader's hints for a W × H show area: the photo settings, and the area a full-screen
// picture is fitted into when asked (never the preview's, which fits as it draws).
PictureReadHints ShowReadHints(const SaverSettings& settings, bool preview, int W, int H);

// Reads the slot's pictures with the hints from its next request on. Without any photo setting
// the slot keeps its ordinary read.
void UseReadHints(PictureReader& reader, int slot, const PictureReadHints& hints);

// Where and how a moving show lays its pictures out in a W × H area.
FrameLayout ShowFrameLayout(const SaverSettings& settings, bool preview, int W, int H);

// Makes the slot's pictures into frames of the layout from its next request on. The placement's
// random number and the pan's direction are taken for each frame on the reading thread; the
// pan's turns come one after the other, so that no two pictures in a row move alike.
void UseFrameLayout(PictureReader& reader, int slot, const FrameLayout& layout);
