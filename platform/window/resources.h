// The program's resources: texts (a cursor's masks, dialog templates, ...) and icons. The program
// owns them and hands them down at start (SetResources); the platform only looks them up in what
// it was handed.
#pragma once

#include <span>

#include "platform/base/win_types.h"
#include "platform/window/icon.h"

// A text resource: its kind ("cursor", "dialog", ...), its id, and its text.
struct TextResource {
    const char* kind = "";
    UINT id = 0;
    const char* text = "";
};

// Hands the program's resources to the platform, replacing any handed before. Both tables must
// live as long as the program: the platform keeps pointers into them.
void SetResources(std::span<const TextResource> texts, std::span<IconObject> icons);

// The text of the resource of this kind and id; null when there is none.
const char* FindResourceText(const char* kind, UINT id);
