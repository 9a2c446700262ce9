#include "imagelib/pixel_rows.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(SwapRedBlue, ExchangesTheOuterBytesOfWholeGroupsOnly) {
    struct Case {
        int length;
        std::vector<BYTE> after;
    };
    const Case cases[] = {
        {8, {3, 2, 1, 6, 5, 4, 7, 8}}, {6, {3, 2, 1, 6, 5, 4, 7, 8}},
        {5, {3, 2, 1, 4, 5, 6, 7, 8}}, {2, {1, 2, 3, 4, 5, 6, 7, 8}},
        {0, {1, 2, 3, 4, 5, 6, 7, 8}}, {-3, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> row = {1, 2, 3, 4, 5, 6, 7, 8};
        SwapRedBlue(row.data(), c.length);
        EXPECT_EQ(row, c.after) << "length " << c.length;
    }
}

}  // namespace
