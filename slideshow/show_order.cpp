#include "slideshow/show_order.h"

#include <cstdint>
#include <cstdlib>
#include <utility>

#include "settings/saver_settings.h"

namespace {

// The classic C generator gives 0 to 32767, so the slot fill below reaches this many slots.
constexpr int kClassicRandomRange = 32768;

// Step i puts i into a free slot drawn at random, drawing again while the slot is taken.
void FillRandomSlots(int* order, int count) {
    for (int k = 0; k < count; ++k)
        order[k] = -1;
    for (int i = 0; i < count; ++i) {
        int slot = std::rand() % count;
        while (order[slot] != -1)
            slot = std::rand() % count;
        order[slot] = i;
    }
}

// 60 random bits from the same generator: 15 bits a call is what every C library guarantees.
std::uint64_t WideRandom() {
    std::uint64_t value = 0;
    for (int part = 0; part < 4; ++part) {
        value = (value << 15) | static_cast<std::uint64_t>(std::rand() & 0x7FFF);
    }
    return value;
}

// Beyond the classic range the slot fill could never reach the high slots; a Fisher-Yates
// shuffle on wide draws gives every permutation in one pass.
void ShuffleWide(int* order, int count) {
    for (int k = 0; k < count; ++k)
        order[k] = k;
    for (int i = count - 1; i > 0; --i) {
        auto j = static_cast<int>(WideRandom() % static_cast<std::uint64_t>(i + 1));
        std::swap(order[i], order[j]);
    }
}

}  // namespace

void FillShowOrder(int* order, int count) {
    if (count <= 0)
        return;
    if (count <= kClassicRandomRange) {
        FillRandomSlots(order, count);
    } else {
        ShuffleWide(order, count);
    }
}

int TakeNextPosition(int& cursor, int count, int dispTurn, const int* order) {
    int step = cursor;
    int position = (dispTurn == DISP_TURN_RANDOM && order) ? order[step] : step;
    cursor = step + 1 < count ? step + 1 : 0;
    return position;
}
