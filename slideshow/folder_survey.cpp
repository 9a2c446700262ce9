#include "slideshow/folder_survey.h"

#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "imagelib/image_format.h"

namespace {

namespace fs = std::filesystem;

// Which switch lists a picture of this format, if one does; nullopt for the formats always
// listed.
std::optional<SwitchedKind> KindOf(int format) {
    switch (format) {
        case IMAGE_FORMAT_GIF:
            return KIND_GIF;
        case IMAGE_FORMAT_WEBP:
            return KIND_WEBP;
        case IMAGE_FORMAT_HEIF:
            return KIND_HEIF;
        default:
            return std::nullopt;
    }
}

bool KindListed(SwitchedKind kind, const PictureKinds& kinds) {
    return kind == KIND_GIF ? kinds.gif : kind == KIND_WEBP ? kinds.webp : kinds.heif;
}

bool IsShownFormat(int format) {
    return format != IMAGE_FORMAT_UNKNOWN && format != IMAGE_FORMAT_XPM;
}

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
            const int format = FormatFromExtension(extension);
            if (!IsShownFormat(format))
                continue;
            if (!top && !subFolders) {
                survey.picturesBelow = true;
                continue;
            }
            if (const std::optional<SwitchedKind> kind = KindOf(format);
                kind && !KindListed(*kind, kinds))
                AddName(survey.hidden[*kind], extension);
        }
        // With the folders below not listed, one picture there is all there is to know.
        if (survey.picturesBelow && !subFolders)
            break;
    }
    return survey;
}
