// Where and how large a picture is drawn, and how long it stays.
#pragma once

#include "platform/base/win_types.h"

// The drawn size of an iw x ih picture scaled to fit a W x H preview with its proportions kept,
// by single-precision arithmetic that can be one pixel short of the exact ratio. A picture
// without size (0 or less) gets 0 x 0.
void FitToPreview(int iw, int ih, int W, int H, int& w, int& h);

// The top-left corner of a w x h picture in a W x H window by the placement code dispMode:
// centred, at a random place taken from the random number r (one number for both axes), or at
// the top-left corner.
void PlaceImage(int dispMode, int r, int W, int H, int w, int h, int& x, int& y);

// The random number a placement by dispMode takes: one rand() for the random placement, 0 (and
// no draw from the generator) for the others.
int PlacementRandom(int dispMode);

// The timer's interval for waitSec seconds. The setting is never range-checked, so values below
// one second (0 from a malformed number, negative ones) give one second, the least the settings
// dialog allows, and the product is computed without overflow and capped at the longest interval
// a timer takes.
UINT TimerInterval(int waitSec);
