// Changing how a picture in memory stores its pixels, for a writer that cannot take its own
// layout. Each conversion keeps the picture's size, palette and transparent index, and returns 1,
// or 0 with the picture unchanged when it cannot read the pixels or make the new block.
#pragma once

class CImageImpl;

// Exchanges the whole pictures of two images: block, shape, colour type, palette and transparent
// index. Lets a writer of one format write what a reader of another has read.
void SwapPicture(CImageImpl& a, CImageImpl& b);
// Exchanges the blocks and their shapes only: the palettes, colour types and transparent indices
// stay where they are.
void SwapBlocks(CImageImpl& a, CImageImpl& b);

// Any picture with plain rows to 24 bits (colour type RGB).
int ConvertToRgb24(CImageImpl& image);
// A palette picture of 1, 2 or 4 bits to the larger index depth newDepth (4 or 8).
int WidenIndexDepth(CImageImpl& image, int newDepth);
// A run-length encoded picture (BI_RLE8, BI_RLE4) to plain rows of the same depth. Pixels no code
// sets get index 0.
int DecodeRunLengthRows(CImageImpl& image);
