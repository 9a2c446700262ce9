// A window's pixels in memory: 32-bit 0xAARRGGBB words, rows top-down, alpha always 0xFF
// (the layout of Qt's RGB32 images, so the backend presents it without conversion).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

#include "platform/base/win_types.h"

// Memory for surface pixels: a full-screen surface lies on huge pages (large_memory.h).
void* AllocateSurfaceWords(std::size_t bytes);
void FreeSurfaceWords(void* words);

template <typename T>
struct SurfaceAllocator {
    using value_type = T;
    SurfaceAllocator() = default;
    template <typename U>
    SurfaceAllocator(const SurfaceAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if (n > SIZE_MAX / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(AllocateSurfaceWords(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) { FreeSurfaceWords(p); }
    friend bool operator==(const SurfaceAllocator&, const SurfaceAllocator&) { return true; }
};

using SurfaceWords = std::vector<std::uint32_t, SurfaceAllocator<std::uint32_t>>;

// A colour as a surface pixel.
inline std::uint32_t SurfacePixel(COLORREF c) {
    return 0xFF000000u | (std::uint32_t{GetRValue(c)} << 16) | (std::uint32_t{GetGValue(c)} << 8) |
           GetBValue(c);
}

struct Surface {
    int width = 0;
    int height = 0;
    SurfaceWords pixels;
    // The bounds of what was drawn since the display last showed the surface (TakeChanged), so
    // that it shows only that; empty when nothing was. Everything that writes pixels marks them.
    RECT changed{0, 0, 0, 0};

    // Every pixel black, and changed.
    void Resize(int w, int h) {
        width = w > 0 ? w : 0;
        height = h > 0 ? h : 0;
        pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                      0xFF000000u);
        changed = RECT{0, 0, width, height};
    }
    std::uint32_t* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * width; }
    const std::uint32_t* Row(int y) const {
        return pixels.data() + static_cast<std::size_t>(y) * width;
    }

    // Adds [left, right) × [top, bottom), clipped to the surface, to the changed part.
    void MarkChanged(int left, int top, int right, int bottom) {
        left = std::max(left, 0);
        top = std::max(top, 0);
        right = std::min(right, width);
        bottom = std::min(bottom, height);
        if (left >= right || top >= bottom)
            return;
        if (changed.left >= changed.right || changed.top >= changed.bottom) {
            changed = RECT{left, top, right, bottom};
            return;
        }
        changed =
            RECT{std::min<LONG>(changed.left, left), std::min<LONG>(changed.top, top),
                 std::max<LONG>(changed.right, right), std::max<LONG>(changed.bottom, bottom)};
    }
    // The changed part, which is empty afterwards.
    RECT TakeChanged() {
        const RECT taken = changed;
        changed = RECT{0, 0, 0, 0};
        return taken;
    }
};
