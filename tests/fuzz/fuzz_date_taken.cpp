// libFuzzer target: finding the date in whole files. The input's first byte picks the container
// (JPEG, WebP, HEIF) by the extension of the name it is read under; the rest is the file, read
// through ReadDateTaken. Besides memory errors it checks that a date it gives is a real one.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "file_reader_fuzz.h"
#include "imagelib/picture_date.h"

namespace {

// Names with the formats' extensions, each a link to the one file that holds the input.
class NamesOfFile {
public:
    explicit NamesOfFile(const std::string& target) {
        char pattern[] = "/tmp/fuzz_date_taken.XXXXXX";
        if (!mkdtemp(pattern))
            return;
        folder_ = pattern;
        for (const char* extension : {"jpg", "webp", "heic"}) {
            const std::string name = folder_ + "/input." + extension;
            if (symlink(target.c_str(), name.c_str()) == 0)
                names_.push_back(name);
        }
    }
    ~NamesOfFile() {
        for (const std::string& name : names_)
            unlink(name.c_str());
        if (!folder_.empty())
            rmdir(folder_.c_str());
    }
    NamesOfFile(const NamesOfFile&) = delete;
    NamesOfFile& operator=(const NamesOfFile&) = delete;
    // The name for the selector byte; empty when the links could not be made.
    std::string For(std::uint8_t selector) const {
        return names_.empty() ? std::string() : names_[selector % names_.size()];
    }

private:
    std::string folder_;
    std::vector<std::string> names_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static MemoryFile file;
    if (size < 1)
        return 0;
    const std::string& path = file.Hold(data + 1, size - 1);
    if (path.empty())
        return 0;
    static const NamesOfFile names(path);
    const std::string name = names.For(data[0]);
    if (name.empty())
        return 0;
    const std::optional<DateTaken> date = ReadDateTaken(name.c_str());
    if (date && !IsRealDate(*date))
        std::abort();
    return 0;
}
