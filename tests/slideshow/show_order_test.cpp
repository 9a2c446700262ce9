/*
 * Checks the slideshow's picture order and placement helpers. FillShowOrder builds the random
 * permutation, TakeNextPosition walks a cursor through that permutation or through list order,
 * FitToPreview scales a picture into a window, and PlaceImage positions it by display mode. The
 * Show helper owns the permutation and the cursor, so successive Steps calls continue where the
 * last one stopped. Expected sizes and offsets are worked out case by case, including zero,
 * negative and unknown inputs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

#include "settings/saver_settings.h"
#include "slideshow/placement.h"
#include "slideshow/saver_wnd.h"
#include "slideshow/show_order.h"

namespace {

// The show's order over n pictures: the permutation (for the random order) and the cursor.
struct Show {
    // order has one slot per picture and FillShowOrder writes into it, so MakeOrder must run
    // before Steps for the random mode to see a permutation.
    Show(int n, int dispTurn) : count(n), turn(dispTurn), order(static_cast<std::size_t>(n)) {}
    void MakeOrder() { FillShowOrder(order.data(), count); }
    std::vector<int> Steps(int steps) {
        std::vector<int> shown;
        // With no pictures the vector is empty, and a null permutation is passed instead of a
        // pointer to no elements.
        const int* permutation = order.empty() ? nullptr : order.data();
        for (int k = 0; k < steps; ++k)
            shown.push_back(TakeNextPosition(cursor, count, turn, permutation));
        return shown;
    }
    int count;
    int turn;
    std::vector<int> order;
    int cursor = 0;
};

bool IsPermutation(const std::vector<int>& order) {
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(order.size());
    std::iota(identity.begin(), identity.end(), 0);
    return sorted == identity;
}

TEST(MakeShowOrder, IsAPermutation) {
    // The sizes just below, at and above 32768 cover both sides of the generator range named in
    // the next test, and each size must still yield every index exactly once.
    for (int n : {1, 2, 3, 100, 32768, 32769, 40000}) {
        Show show(n, DISP_TURN_RANDOM);
        show.MakeOrder();
        EXPECT_TRUE(IsPermutation(show.order)) << n;
    }
}

// Beyond the classic generator's range the high positions must come early too.
TEST(MakeShowOrder, LargeListsReachEverySlot) {
    Show show(40000, DISP_TURN_RANDOM);
    show.MakeOrder();
    const std::vector<int>& order = show.order;
    // At least one of the first 1000 positions must exceed 32767, so the shuffle cannot leave
    // every index above that to the tail.
    EXPECT_GT(*std::max_element(order.begin(), order.begin() + 1000), 32767);
    EXPECT_NE(order, [] {
        std::vector<int> identity(40000);
        std::iota(identity.begin(), identity.end(), 0);
        return identity;
    }());
}

TEST(MakeShowOrder, OnePicture) {
    Show show(1, DISP_TURN_RANDOM);
    show.MakeOrder();
    EXPECT_EQ(show.order, std::vector<int>{0});
    // With one picture the cursor wraps back onto position 0 on every step.
    EXPECT_EQ(show.Steps(3), (std::vector<int>{0, 0, 0}));
}

TEST(TakeNextPosition, ListOrderForEveryOtherCode) {
    // The codes 2 and -1 are neither the ascending code nor the random code, and they fall back to
    // list order just as ascending does.
    for (int dispTurn : {DISP_TURN_ASCENDING, 2, -1}) {
        Show show(3, dispTurn);
        show.MakeOrder();  // made but not used: only the random order follows it
        EXPECT_EQ(show.Steps(7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0})) << dispTurn;
    }
}

TEST(TakeNextPosition, RandomOrderRepeatsTheSamePermutation) {
    Show show(3, DISP_TURN_RANDOM);
    show.MakeOrder();
    const std::vector<int> order = show.order;
    std::vector<int> expected;
    for (int pass = 0; pass < 3; ++pass)
        expected.insert(expected.end(), order.begin(), order.end());
    EXPECT_EQ(show.Steps(9), expected);
    // After three full passes over three pictures, the cursor has wrapped back to the start.
    EXPECT_EQ(show.cursor, 0);
}

struct FitCase {
    int iw, ih, W, H;
    int w, h;
};

// The single-precision steps make some sizes one pixel short of the exact ratio.
TEST(FitToPreview, ExactSizes) {
    // Worked case: 640x480 into 152x112 gives scales of 0.2375 and about 0.2333, so the height
    // binds and the width becomes 149. A zero or negative side gives 0x0.
    const FitCase cases[] = {
        {640, 480, 152, 112, 149, 112},
        {1280, 1024, 152, 112, 139, 112},
        {480, 640, 152, 112, 83, 112},
        {100, 50, 152, 112, 152, 76},
        {304, 224, 152, 112, 152, 111},
        {152, 112, 152, 112, 152, 112},
        {320, 240, 160, 120, 160, 119},
        {1, 1, 152, 112, 111, 112},
        {0, 480, 152, 112, 0, 0},
        {640, 0, 152, 112, 0, 0},
        {-5, 480, 152, 112, 0, 0},
        {120, 120, 152, 112, 112, 112},  // double precision would give 111 across
    };
    for (const FitCase& c : cases) {
        // The -1 sentinels show that every case, including the 0x0 results, writes both outputs.
        int w = -1, h = -1;
        FitToPreview(c.iw, c.ih, c.W, c.H, w, h);
        EXPECT_EQ(w, c.w) << c.iw << "x" << c.ih << " in " << c.W << "x" << c.H;
        EXPECT_EQ(h, c.h) << c.iw << "x" << c.ih << " in " << c.W << "x" << c.H;
    }
}

// The fitted picture fills the window in one direction and stays inside it in the other.
TEST(FitToPreview, FillsOneDirection) {
    // Sides from 1 to 2^20, including extreme ratios, must neither turn negative nor overshoot the
    // window.
    for (int iw : {1, 7, 152, 640, 4000, 1 << 20}) {
        for (int ih : {1, 9, 112, 480, 3000, 1 << 20}) {
            int w, h;
            FitToPreview(iw, ih, 152, 112, w, h);
            EXPECT_TRUE((w == 152 && h <= 112) || (h == 112 && w <= 152)) << iw << "x" << ih;
            EXPECT_GE(std::min(w, h), 0);
        }
    }
}

struct PlaceCase {
    int dispMode, r, W, H, w, h;
    int x, y;
};

TEST(PlaceImage, ByMode) {
    // Centre mode places the picture at (W - w) / 2, so (1024 - 1600) / 2 = -288. Random mode
    // places it at r modulo the free room: 845 % 400 = 45 and 845 % 300 = 245. With no room the
    // offset is 0, and with a larger picture it is W - w. An r of 0 or an unknown mode gives the
    // corner.
    const PlaceCase cases[] = {
        {DISP_MODE_CENTER, 0, 1024, 768, 1600, 100, -288, 334},
        {DISP_MODE_CENTER, 0, 200, 100, 101, 51, 49, 24},
        {DISP_MODE_CENTER, 0, 100, 100, 105, 105, -2, -2},  // -5 / 2 truncates toward zero
        {DISP_MODE_RANDOM, 845, 1024, 768, 624, 468, 45, 245},
        {DISP_MODE_RANDOM, 845, 1024, 768, 2048, 1536, -1024, -768},
        {DISP_MODE_RANDOM, 845, 1024, 768, 1024, 768, 0, 0},
        {DISP_MODE_RANDOM, 845, 152, 112, 152, 76, 0, 845 % 36},  // preview: one direction moves
        {DISP_MODE_RANDOM, 0, 1024, 768, 624, 468, 0, 0},
        {2, 845, 1024, 768, 624, 468, 0, 0},
        {-1, 845, 1024, 768, 624, 468, 0, 0},
    };
    for (const PlaceCase& c : cases) {
        // The sentinels show that every mode writes both x and y.
        int x = 12345, y = 12345;
        PlaceImage(c.dispMode, c.r, c.W, c.H, c.w, c.h, x, y);
        EXPECT_EQ(x, c.x) << "mode " << c.dispMode << " r " << c.r << " w " << c.w;
        EXPECT_EQ(y, c.y) << "mode " << c.dispMode << " r " << c.r << " w " << c.w;
    }
}

// Random placement draws a new place each time and keeps the picture inside the window.
TEST(PlaceImage, RandomStaysInside) {
    SaverSettings settings;
    settings.dispMode = DISP_MODE_RANDOM;
    const CSaverWnd wnd(settings);
    std::vector<int> xs;
    // In 200 draws, x must stay within 0..399 and y within 0..299, which is the free room of a
    // 624x468 picture in 1024x768. At least two distinct x values must appear.
    for (int k = 0; k < 200; ++k) {
        int x, y;
        wnd.PlaceImage(1024, 768, 624, 468, x, y);
        EXPECT_TRUE(x >= 0 && x < 400 && y >= 0 && y < 300) << x << "," << y;
        xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_GT(std::unique(xs.begin(), xs.end()) - xs.begin(), 1);
}

}  // namespace
