/*
 * Stores the spans the program hands over and searches them linearly on each lookup: texts match
 * on both id and kind, icons on id alone, and the first match in table order wins.
 */
#include "platform/window/resources.h"

#include <cstring>

namespace {

struct Resources {
    std::span<const TextResource> texts;
    std::span<IconObject> icons;
};

Resources& Handed() {
    static Resources resources;
    return resources;
}

}  // namespace

void SetResources(std::span<const TextResource> texts, std::span<IconObject> icons) {
    Handed() = Resources{texts, icons};
}

const char* FindResourceText(const char* kind, UINT id) {
    for (const TextResource& resource : Handed().texts) {
        if (resource.id == id && std::strcmp(resource.kind, kind) == 0)
            return resource.text;
    }
    return nullptr;
}

HICON LoadIconResource(UINT id) {
    for (IconObject& icon : Handed().icons) {
        if (icon.id == id)
            return &icon;
    }
    return nullptr;
}
