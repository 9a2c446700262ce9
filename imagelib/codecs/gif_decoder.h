// The GIF reader: block parser and LZW decoder.
#pragma once

class ByteSource;
class CImageImpl;
struct PictureRead;

// Reads the first image of the GIF stream that starts at the stream's position into image, stopping
// once the read is cancelled: an 8-bit
// palette picture, the colour table as its palette (prepared for transparent drawing when a graphic
// control extension names a transparent index) and transparentIndex. Returns 1 when the stream
// starts with "GIF8", whatever follows (a stream without an image leaves image without a block);
// 0 for another signature and when the picture's block cannot be made.
int ReadGifStream(CImageImpl& image, ByteSource& stream, const PictureRead& read);
