// Reduction of an RGB picture to a few colours, with the colours and indices libjpeg's two-pass
// quantiser gives for the same samples: a histogram of 5/6/5-bit cells, median cut for the
// colours, and Floyd–Steinberg error diffusion in serpentine order for the indices.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// How often each cell of red >> 3, green >> 2 and blue >> 3 occurs.
class ColourHistogram {
public:
    static constexpr int kCells = 32 * 64 * 32;

    ColourHistogram();

    // Counts `width` pixels of red, green and blue bytes.
    void CountRow(const std::uint8_t* rgb, std::size_t width);
    // The cell's count as the quantiser sees it: saturated at 65535.
    std::uint16_t Count(int cell) const;

    static int CellOf(int red, int green, int blue) {
        return (red >> 3) << 11 | (green >> 2) << 5 | (blue >> 3);
    }

private:
    // Wide counts, saturated only when read: a 16-bit count that stops at its top gives the
    // same number, and the counting loop needs no test.
    std::unique_ptr<std::uint32_t[]> counts_;
};

struct ColourMap {
    int count = 0;
    std::array<std::uint8_t, 256> red{};
    std::array<std::uint8_t, 256> green{};
    std::array<std::uint8_t, 256> blue{};
};

// At most `wanted` colours (1 to 256) chosen by median cut over the histogram: the most populous
// boxes are split first, the largest ones once half the colours are there. The histogram must
// count at least one pixel.
ColourMap SelectColours(const ColourHistogram& histogram, int wanted);

// Maps rows, top line first, to indices of the colour map with Floyd–Steinberg dithering: even
// rows left to right, odd rows right to left, each pixel's error limited before it is spread.
class DitheringMapper {
public:
    DitheringMapper(const ColourMap& map, std::size_t width);
    ~DitheringMapper();
    DitheringMapper(const DitheringMapper&) = delete;
    DitheringMapper& operator=(const DitheringMapper&) = delete;

    // `rgb` holds width pixels of red, green and blue; `indices` gets width bytes.
    void MapRow(const std::uint8_t* rgb, std::uint8_t* indices);

private:
    template <int kStep>
    void MapRowInDirection(const std::uint8_t* rgb, std::uint8_t* indices);
    // The entry of a cell whose entry reads 0: found with the rest of its block when the block
    // is still unknown.
    std::uint32_t NearestOfUnknown(int cell);
    // Finds the nearest colours of every cell of the 4 x 8 x 4 block of cells that holds `cell`
    // and stores them.
    void FillBlock(int cell);

    ColourMap map_;
    std::size_t width_;
    // Per histogram cell: index << 24 | blue << 16 | green << 8 | red of the nearest colour, so
    // that one load gives both; 0 while unknown.
    std::unique_ptr<std::uint32_t[]> nearest_;
    // Per block of 4 x 8 x 4 cells: whether its entries are known.
    std::array<bool, 512> blockFilled_{};
    // The errors spread into the next row, per column red, green, blue and a spare lane, with a
    // spare column at each end.
    static constexpr int kLanes = 4;
    std::vector<std::int16_t> errors_;
    bool rightToLeft_ = false;
};
