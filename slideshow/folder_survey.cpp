/*
 * Walks a picture folder depth first with a stack of folders, each flagged as the top one or not,
 * and records for each format switch the pictures of formats that are switched off, and whether
 * the folders below hold pictures while they are not listed. The top folder is always read first,
 * since the stack starts with it alone. Every entry looked at, hidden ones included, uses one unit
 * of the budget; a folder that cannot be read ends its own listing without a report.
 */
#include "slideshow/folder_survey.h"

#include <cctype>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

void AddName(FolderSurvey::Hidden& hidden, std::string extension) {
    for (char& c : extension)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ++hidden.count;
    // Wrapping both sides in '/' matches whole names only: "/HEIC/AVIF/" does not contain "/HEI/",
    // though "HEIC/AVIF" contains "HEI".
    if (("/" + hidden.names + "/").find("/" + extension + "/") == std::string::npos)
        hidden.names += hidden.names.empty() ? extension : "/" + extension;
}

}  // namespace

FolderSurvey SurveyFolder(const CString& imagePath, const PictureKinds& kinds, bool subFolders,
                          std::size_t budget) {
    FolderSurvey survey;
    if (imagePath.IsEmpty())
        return survey;
    std::vector<std::pair<fs::path, bool>> pending{{SearchedFolder(imagePath), true}};
    while (!pending.empty() && budget > 0) {
        const auto [folder, top] = pending.back();
        pending.pop_back();
        std::error_code error;
        for (fs::directory_iterator it(folder, error), end; !error && it != end && budget > 0;
             it.increment(error), --budget) {
            const std::string name = it->path().filename().string();
            if (name.starts_with('.'))
                continue;
            std::error_code statError;
            // A stat error makes both tests false, so such an entry is skipped; folders are pushed
            // even without subFolders, to learn whether they hold pictures.
            if (it->is_directory(statError)) {
                pending.emplace_back(it->path(), false);
                continue;
            }
            if (!it->is_regular_file(statError))
                continue;
            const ImageFormatRow* row = PictureFormatOf(name.c_str());
            if (!row)
                continue;
            // Below the top folder without subFolders, a picture counts only toward picturesBelow,
            // whatever its format.
            if (!top && !subFolders) {
                survey.picturesBelow = true;
                continue;
            }
            if (!KindsList(kinds, row->listedBy))
                AddName(survey.Of(row->listedBy), GetExtension(name.c_str()));
        }
        // With the folders below not listed, one picture there is all there is to know.
        if (survey.picturesBelow && !subFolders)
            break;
    }
    return survey;
}
