#include "slideshow/folder_survey.h"

#include <algorithm>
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
    std::size_t at = 0;
    while (at <= hidden.names.size()) {
        const std::size_t end = std::min(hidden.names.find('/', at), hidden.names.size());
        if (hidden.names.compare(at, end - at, extension) == 0)
            return;
        at = end + 1;
    }
    hidden.names += hidden.names.empty() ? extension : "/" + extension;
}

}  // namespace

FolderSurvey SurveyFolder(const CString& imagePath, const PictureKinds& kinds, bool subFolders,
                          std::size_t budget) {
    FolderSurvey survey;
    if (imagePath.IsEmpty())
        return survey;
    // The folder a search of imagePath + "*.*" lists: the text up to its last '/'.
    const std::string& text = imagePath.str();
    const std::size_t slash = text.rfind('/');
    std::vector<std::pair<fs::path, bool>> pending{
        {slash == std::string::npos ? fs::path(".") : fs::path(text.substr(0, slash + 1)), true}};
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
            if (it->is_directory(statError)) {
                pending.emplace_back(it->path(), false);
                continue;
            }
            if (!it->is_regular_file(statError))
                continue;
            const char* extension = GetExtension(name.c_str());
            const ImageFormatRow* row = FindExtensionFormat(extension);
            if (!row || !row->makeImpl)
                continue;
            if (!top && !subFolders) {
                survey.picturesBelow = true;
                continue;
            }
            if (!KindsList(kinds, row->listedBy))
                AddName(survey.Of(row->listedBy), extension);
        }
        // With the folders below not listed, one picture there is all there is to know.
        if (survey.picturesBelow && !subFolders)
            break;
    }
    return survey;
}
