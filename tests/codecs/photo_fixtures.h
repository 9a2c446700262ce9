// Test files of the formats read only through their libraries (WebP, HEIF): made at test time by
// the libraries' own command-line encoders from PNG files that codec_fixtures writes.
#pragma once

#include <string>
#include <vector>

#include "imagelib/image_impl.h"

#include "codec_fixtures.h"

// Whether a program of that name is on the PATH.
bool HaveTool(const std::string& name);
// The names of those programs that are missing, joined with spaces; empty when none is.
std::string MissingTools(const std::vector<std::string>& names);

// Runs a shell command with its output thrown away; true when it exits with 0.
bool RunQuietly(const std::string& command);
// A path in single quotes for the shell.
std::string Quoted(const std::string& path);

// A true-colour PNG of the test pattern, the command-line encoders' source: colour type 2, or 6
// with the alpha running through transparent, half and opaque. (heif-enc needs true colour: it
// swaps green and blue of a palette PNG.)
bool WritePatternPng(const std::string& path, int width, int height, bool alpha);

// How far two pictures' colours lie apart, channel by channel, through GetColor; max is -1 when
// their sizes differ or a colour cannot be read.
struct ColorDistance {
    int max = -1;
    double mean = 0;
};
ColorDistance Distance(CImageImpl& a, CImageImpl& b);

// A picture of 8-bit colour samples (PNG colour type 2 or 6) written through the libraries' own
// encoders, where no command-line encoder is wanted (the picture sets of threaded reads and
// benchmarks): WebP lossless or, with a quality of 0 to 100, lossy; HEIF as HEVC at quality 80.
bool WriteWebp(const std::string& path, const PngPicture& picture, int quality = -1);
bool WriteHeic(const std::string& path, const PngPicture& picture);
