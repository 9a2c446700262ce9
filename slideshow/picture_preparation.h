// How the show's reading thread makes a picture ready to draw: read with the photo settings'
// hints, turned upright, shrunk to fit the show area. Only the finished picture is kept.
#pragma once

#include <atomic>

#include "imagelib/image_impl.h"
#include "platform/base/cstring.h"

class CImageFile;

// The picture at path, read with hints (its format by its extension) and shaped as they ask:
// turned upright by its stored orientation when hints.upright, then shrunk in colour to fit
// inside hints.fitWidth × fitHeight when both are set. Larger than that only when it could not
// be shrunk (nothing to read its pixels by, or no memory for the shrunk copy). A picture that
// could not be read is a CImageFile without pixels. Never null.
CImageFile* ReadPreparedPicture(const CString& path, const PictureReadHints& hints,
                                const std::atomic<bool>* cancel);
