// Painting a still picture into a show area: the background around it, the picture at its place
// and size, and its caption over it.
#pragma once

#include "platform/base/win_types.h"
#include "platform/gdi/dc.h"
#include "settings/saver_settings.h"
#include "slideshow/caption_layer.h"

class CImageFile;

// Fills `area` with the colour, except the part `keep`: in the show area, the picture about to be
// painted over it anyway (the fill is as costly as the picture's drawing, and a full-screen
// picture needs none of it); in the window, the show areas.
void FillAround(CDC& dc, const RECT& area, RECT keep, COLORREF color);

// Paints the picture into `area` of the device context: at its drawn size (the preview's fit in
// a preview) and its place by the settings' placement, placeRandom being a random placement's
// number, with the background around it and the caption, when given, over it. Gives the drawn
// size (0 × 0 for a picture without pixels, which leaves the background alone).
void PaintPicture(CDC& dc, const RECT& area, CImageFile& picture, const SaverSettings& settings,
                  bool preview, int placeRandom, const CaptionLayer* caption, int& w, int& h);
