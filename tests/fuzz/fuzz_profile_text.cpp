// Feeds arbitrary INI texts, names and values to the profile text functions. Besides crashes
// and memory errors it checks what a write promises: the value reads back, writing it again
// changes nothing, and a key of another name reads as before.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/profile_text.h"

namespace {

// Splits the input into strings: a backslash followed by anything but a backslash ends a string,
// two backslashes stand for one. The seeds are written in this form.
class Strings {
public:
    Strings(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    std::string Next(size_t maxLength) {
        std::string result;
        for (size_t i = 0; i < maxLength && size_ != 0; ++i) {
            char next = static_cast<char>(Take());
            if (next == '\\' && size_ != 0) {
                next = static_cast<char>(Take());
                if (next != '\\')
                    break;
            }
            result += next;
        }
        return result;
    }

    std::string Rest() {
        std::string rest(reinterpret_cast<const char*>(data_), size_);
        size_ = 0;
        return rest;
    }

private:
    uint8_t Take() {
        --size_;
        return *data_++;
    }

    const uint8_t* data_;
    size_t size_;
};

bool EqualNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c; };
        if (fold(a[i]) != fold(b[i]))
            return false;
    }
    return true;
}

void Check(bool condition) {
    if (!condition)
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Strings input(data, size);
    std::string section = input.Next(16);
    std::string key = input.Next(16);
    std::string otherSection = input.Next(16);
    std::string otherKey = input.Next(16);
    std::string value = input.Next(64);
    std::string text = input.Rest();

    auto otherBefore = FindProfileValue(text, otherSection, otherKey);
    std::optional<std::string> otherBeforeCopy;
    if (otherBefore)
        otherBeforeCopy = std::string(*otherBefore);
    FindProfileValue(text, section, key);

    auto written = SetProfileValue(text, section, key, value);
    if (!written)
        return 0;
    Check(FindProfileValue(*written, section, key).has_value());
    Check(SetProfileValue(*written, section, key, value) == written);
    if (!EqualNoCase(otherKey, key) || !EqualNoCase(otherSection, section)) {
        auto otherAfter = FindProfileValue(*written, otherSection, otherKey);
        Check(otherAfter.has_value() == otherBeforeCopy.has_value());
        if (otherAfter)
            Check(std::string(*otherAfter) == *otherBeforeCopy);
    }
    return 0;
}
