/*
 * Turns the text form of a monochrome cursor into its AND and XOR bit masks, caches each loaded
 * cursor resource by id, and hands SetCursor's shape to the native window under the pointer. A
 * hotspot line may come before or after the size line, but mask blocks need a size line first.
 */
#include "platform/window/cursor.h"

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "platform/window/resources.h"
#include "platform/window/wnd_internal.h"

namespace {

// Reads `rows` lines of exactly `width` characters 0 and 1 into a bit mask.
bool ReadMask(std::istringstream& lines, int width, int rows, std::vector<std::uint8_t>* mask) {
    const int rowBytes = (width + 7) / 8;
    mask->assign(static_cast<std::size_t>(rowBytes) * rows, 0);
    std::string line;
    for (int y = 0; y < rows; ++y) {
        if (!std::getline(lines, line) || static_cast<int>(line.size()) != width)
            return false;
        for (int x = 0; x < width; ++x) {
            if (line[x] != '0' && line[x] != '1')
                return false;
            // With x=10, y=2 and width 12, rowBytes is 2, so byte 5 gets 0x80>>2 = 0x20.
            if (line[x] == '1')
                (*mask)[y * rowBytes + x / 8] |= 0x80 >> (x % 8);
        }
    }
    return true;
}

}  // namespace

bool ParseCursorText(const char* text, CursorObject* cursor) {
    if (!text || !cursor)
        return false;
    std::istringstream lines(text);
    // Parsing goes into a local object, so the caller's cursor is untouched on any failure.
    CursorObject parsed;
    bool sized = false, hasAnd = false, hasXor = false;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "size") {
            sized = static_cast<bool>(words >> parsed.width >> parsed.height) && parsed.width > 0 &&
                    parsed.height > 0 && parsed.width <= 256 && parsed.height <= 256;
            if (!sized)
                return false;
        } else if (word == "hotspot") {
            if (!(words >> parsed.hotX >> parsed.hotY))
                return false;
        } else if ((word == "and" || word == "xor") && sized) {
            auto* mask = word == "and" ? &parsed.andMask : &parsed.xorMask;
            if (!ReadMask(lines, parsed.width, parsed.height, mask))
                return false;
            (word == "and" ? hasAnd : hasXor) = true;
        } else {
            // Unknown words land here, as does a mask block before any size line.
            return false;
        }
    }
    if (!hasAnd || !hasXor || parsed.hotX < 0 || parsed.hotY < 0 || parsed.hotX >= parsed.width ||
        parsed.hotY >= parsed.height) {
        // Both masks are required and the hotspot must lie inside the cursor: with size 32 32,
        // hotspot 31 0 passes and 32 0 fails.
        return false;
    }
    *cursor = std::move(parsed);
    return true;
}

HCURSOR LoadCursorResource(UINT id) {
    // Allocated once and never deleted, so returned handles stay valid through static destruction;
    // entries are never removed.
    static auto* loaded = new std::map<UINT, std::unique_ptr<CursorObject>>;
    auto& slot = (*loaded)[id];
    // A failed load leaves an empty slot, so the next call parses again.
    if (!slot) {
        auto cursor = std::make_unique<CursorObject>();
        if (!ParseCursorText(FindResourceText("cursor", id), cursor.get()))
            return nullptr;
        slot = std::move(cursor);
    }
    return slot.get();
}

HCURSOR SetCursor(HCURSOR cursor) {
    static HCURSOR current = nullptr;
    HCURSOR previous = current;
    current = cursor;
    // The remembered shape changes even when no window with a native window is under the pointer.
    if (const WindowRecord* record = FindWindowRecord(PointerWindow()); record && record->native) {
        record->native->SetCursor(cursor);
    }
    return previous;
}
