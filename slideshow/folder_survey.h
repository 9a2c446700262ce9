// What a picture folder that gives the show nothing holds instead: pictures of formats whose
// switch is off, and pictures in the folders below while those are not listed. The no-picture
// message tells the user which switch would show them.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "imagelib/image_format.h"
#include "platform/base/cstring.h"
#include "slideshow/picture_list.h"

struct FolderSurvey {
    struct Hidden {
        int count = 0;
        std::string names;  // their extensions in capitals as first met, "HEIC/AVIF"
    };
    // Pictures of the formats a switch lists while it is off: in the folder, and in the folders
    // below when they are listed.
    Hidden& Of(FormatSwitch listedBy) { return hidden[static_cast<std::size_t>(listedBy)]; }
    const Hidden& Of(FormatSwitch listedBy) const {
        return hidden[static_cast<std::size_t>(listedBy)];
    }
    // The folders below, not listed, hold pictures of some kind.
    bool picturesBelow = false;

private:
    std::array<Hidden, static_cast<std::size_t>(FormatSwitch::Heif) + 1> hidden{};
};

// Looks through imagePath (and the folders below it, which the show lists with subFolders, or to
// find out whether they hold pictures at all) for what the show passed over: files and folders
// whose names begin with '.' are left out as the listing leaves them. At most `budget` entries
// are looked at, so a huge tree costs a bounded time; what lies beyond is not counted.
FolderSurvey SurveyFolder(const CString& imagePath, const PictureKinds& kinds, bool subFolders,
                          std::size_t budget = 20000);
