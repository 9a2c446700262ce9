// Feeds arbitrary INI texts, names and values to the profile text functions. Besides crashes
// and memory errors it checks what a write promises: the value reads back, writing it again
// changes nothing, and a key of another name reads as before.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "platform/profile_text.h"

namespace {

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
    FuzzedDataProvider input(data, size);
    std::string section = input.ConsumeRandomLengthString(16);
    std::string key = input.ConsumeRandomLengthString(16);
    std::string otherSection = input.ConsumeRandomLengthString(16);
    std::string otherKey = input.ConsumeRandomLengthString(16);
    std::string value = input.ConsumeRandomLengthString(64);
    std::string text = input.ConsumeRemainingBytesAsString();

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
