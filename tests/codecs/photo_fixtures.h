// Test files of the formats read only through their libraries (WebP, HEIF): made at test time by
// the libraries' own command-line encoders from PNG files that codec_fixtures writes.
#pragma once

#include <string>
#include <vector>

#include "imagelib/image_impl.h"

// Whether a program of that name is on the PATH.
bool HaveTool(const std::string& name);
// The names of those programs that are missing, joined with spaces; empty when none is.
std::string MissingTools(const std::vector<std::string>& names);

// Runs a shell command with its output thrown away; true when it exits with 0.
bool RunQuietly(const std::string& command);
// A path in single quotes for the shell.
std::string Quoted(const std::string& path);

// How far two pictures' colours lie apart, channel by channel, through GetColor; max is -1 when
// their sizes differ or a colour cannot be read.
struct ColorDistance {
    int max = -1;
    double mean = 0;
};
ColorDistance Distance(CImageImpl& a, CImageImpl& b);
