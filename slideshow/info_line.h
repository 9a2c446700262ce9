// The texts the slideshow window draws over its background: the line of facts about the show and
// the current picture, and the message asking for a picture folder when there is no picture.
#pragma once

#include <vector>

#include "platform/base/cstring.h"
#include "platform/base/translation.h"
#include "platform/base/win_types.h"

// Text sizes in points.
inline constexpr int INFO_LINE_POINTS_RUN = 10;
inline constexpr int INFO_LINE_POINTS_PREVIEW = 6;
inline constexpr int NO_PICTURE_POINTS_RUN = 18;
inline constexpr int NO_PICTURE_POINTS_PREVIEW = 6;

struct FolderSurvey;

// "Choose the picture folder in the settings", shown when no folder is chosen.
inline constexpr char kNoPictureMessage[] = N_("設定から画像保存先フォルダを指定してください");

// The lines shown when the show has no picture, in the user's language: kNoPictureMessage when
// no folder is chosen; otherwise that the folder has no picture to show, then, as the survey of
// the folder found, a line for each switch that would show what it holds.
std::vector<CString> NoPictureLines(const CString& imagePath, const FolderSurvey& survey);

// The information line: step of the next picture (0 once the order wraps), number of pictures,
// window size W x H, drawn size w x h, folder and file name.
CString FormatInfoLine(int cursor, int count, int W, int H, int w, int h, const CString& imagePath,
                       const CString& currentName);

// Where the no-picture message starts in a W x H window at `points` points: half a point a cell
// across, centred by that estimate; the window centres it by its measured width where it can.
POINT NoPicturePlace(int W, int H, int points);

// The font height of a text of `points` points at logPixelsY dots per inch: negative, so that
// the font is chosen by its character height.
LONG FontHeightForPoints(int points, int logPixelsY);
