// Shrinking a picture in memory to fit an area, in colour: each new pixel is the average of the
// part of the picture it covers, so a shrunk photo shows neither aliasing nor dither noise.
#pragma once

#include <atomic>

class CImageImpl;

// The size of an iw × ih picture fitted inside a W × H area with its proportions kept: a picture
// that fits keeps its own size, a larger one touches the area's edges on one axis. Never below
// 1 × 1 for a picture with pixels; 0 × 0 for one without, or for an area without size.
void FittedSize(int iw, int ih, int W, int H, int& w, int& h);

// Shrinks a picture larger than W × H to its FittedSize, averaging the covered area of every
// pixel; the result is a 24-bit picture without palette. A picture that fits stays as it is.
// 1 on success; 0 with the picture unchanged when it has no plain rows, a block cannot be made or
// *cancel is set (checked between rows).
int ShrinkToFit(CImageImpl& image, int W, int H, const std::atomic<bool>* cancel = nullptr);
