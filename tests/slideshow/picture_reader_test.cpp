// The reader's thread on its own: one request at a time, a newer request replacing an older one,
// and the picture handed out once; several shows' slots on the one thread.
#include "slideshow/picture_reader.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "held_reads.h"
#include "imagelib/image_file.h"
#include "platform/window/message_queue.h"
#include "platform/window/wnd.h"
#include "support/fake_display.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

class PictureReaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSolidBmp(folder / "small.bmp", 3, 2, RGB(1, 2, 3)));
        ASSERT_TRUE(WriteSolidBmp(folder / "wide.bmp", 7, 1, RGB(4, 5, 6)));
        ASSERT_TRUE(WriteSolidBmp(folder / "tall.bmp", 1, 5, RGB(7, 8, 9)));
        ASSERT_TRUE(WriteSolidBmp(folder / "square.bmp", 4, 4, RGB(10, 11, 12)));
        for (int slot = 0; slot < kSlots; ++slot)
            reader.SetReadFunction(slot, reads.Function());
    }
    std::unique_ptr<CImageFile> Take() { return std::unique_ptr<CImageFile>(reader.Take()); }
    // The width of the slot's picture, taken; 0 for none.
    int TakeWidth(int slot) {
        const std::unique_ptr<CImageFile> picture(reader.Take(slot));
        return picture ? picture->GetWidth() : 0;
    }
    void Start(int slot, const char* name) { reader.Start(slot, (folder / name).c_str()); }

    static constexpr int kSlots = 3;

    TempFolder folder;
    HeldReads reads;
    PictureReader reader;
};

TEST_F(PictureReaderTest, TheFinishedPictureIsHandedOutOnce) {
    EXPECT_EQ(Take(), nullptr);  // nothing asked for
    reader.Start((folder / "small.bmp").c_str());
    reader.WaitUntilIdle();
    EXPECT_FALSE(reader.Busy());
    const std::unique_ptr<CImageFile> picture = Take();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 3);
    EXPECT_EQ(Take(), nullptr);
}

// A picture's note comes with it, for the picture and for a frame, and a replaced read's never.
TEST_F(PictureReaderTest, ANoteComesWithItsPicture) {
    reader.SetNoteFunction([](const CString& path) { return path.Right(9); });
    for (const bool frames : {false, true}) {
        if (frames)
            reader.SetFrameFunction([](CImageFile&) { return ShowFrame{}; });
        reads.Hold("small.bmp");
        reader.Start((folder / "small.bmp").c_str());
        reads.WaitForReads(frames ? 3 : 1);
        reader.Start((folder / "wide.bmp").c_str());
        reader.WaitUntilIdle();
        if (frames) {
            EXPECT_NE(reader.TakeFrame(), nullptr);
        } else {
            EXPECT_NE(Take(), nullptr);
        }
        EXPECT_EQ(reader.TakenNote(), CString("/wide.bmp")) << frames;
    }
}

// A newer request cancels the read in progress; only the newer picture ever comes out.
TEST_F(PictureReaderTest, ANewerRequestReplacesTheReadInProgress) {
    reads.Hold("small.bmp");
    reader.Start((folder / "small.bmp").c_str());
    reads.WaitForReads(1);
    EXPECT_TRUE(reader.Busy());
    EXPECT_EQ(Take(), nullptr);
    reader.Start((folder / "wide.bmp").c_str());
    reader.WaitUntilIdle();
    EXPECT_TRUE(reads.SawCancel());
    const std::unique_ptr<CImageFile> picture = Take();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetWidth(), 7);
    EXPECT_EQ(Take(), nullptr);
}

// Cancelling drops the read in progress and a picture not taken; the reader reads on afterwards.
TEST_F(PictureReaderTest, CancelDropsWhatWasAskedFor) {
    reader.Start((folder / "small.bmp").c_str());
    reader.WaitUntilIdle();
    reader.Cancel();
    EXPECT_EQ(Take(), nullptr);
    reads.Hold("wide.bmp");
    reader.Start((folder / "wide.bmp").c_str());
    reads.WaitForReads(2);
    reader.Cancel();
    reader.WaitUntilIdle();
    EXPECT_FALSE(reader.Busy());
    EXPECT_EQ(Take(), nullptr);
    reads.Release();
    reader.Start((folder / "small.bmp").c_str());
    reader.WaitUntilIdle();
    EXPECT_NE(Take(), nullptr);
}

// A reader that goes while a read is held stops it and leaves nothing behind.
TEST_F(PictureReaderTest, GoingWhileReadingCancelsTheRead) {
    auto held = std::make_unique<PictureReader>();
    held->SetReadFunction(reads.Function());
    reads.Hold("small.bmp");
    held->Start((folder / "small.bmp").c_str());
    reads.WaitForReads(1);
    held.reset();
    EXPECT_TRUE(reads.SawCancel());
}

// Two shows at once: each slot gets its own picture and note, and one slot's next request leaves
// the other's picture waiting.
TEST_F(PictureReaderTest, EachSlotGetsItsOwnPicture) {
    reader.SetNoteFunction(1, [](const CString& path) { return path.Right(9); });
    reads.Hold("small.bmp");
    Start(0, "small.bmp");
    reads.WaitForReads(1);
    Start(1, "wide.bmp");
    EXPECT_TRUE(reader.Busy(0));
    EXPECT_TRUE(reader.Busy(1));
    EXPECT_FALSE(reader.Busy(2));
    EXPECT_EQ(reader.Take(1), nullptr);  // still to be read
    reads.Release();
    reader.WaitUntilIdle();
    EXPECT_FALSE(reads.SawCancel());
    EXPECT_EQ(TakeWidth(1), 7);
    EXPECT_EQ(reader.TakenNote(1), CString("/wide.bmp"));
    Start(1, "tall.bmp");
    reader.WaitUntilIdle();
    EXPECT_EQ(TakeWidth(0), 3);
    EXPECT_EQ(reader.TakenNote(0), CString());  // slot 0 has no note function
    EXPECT_EQ(TakeWidth(1), 1);
    EXPECT_EQ(TakeWidth(0), 0);
}

// Requests of several slots are read in the order asked, none dropped, and each is told to the
// window with its slot; a newer request cancels only its own slot's read and goes to the back.
TEST_F(PictureReaderTest, SlotsAreReadInTheOrderAskedAndToldWithTheirSlot) {
    FakeDisplay::Install();
    CWnd window;
    ASSERT_TRUE(
        window.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    DrainMessages();
    constexpr UINT kRead = WM_USER + 1;
    reader.NotifyWindow(window.m_hWnd, kRead);
    reads.Hold("small.bmp");
    Start(0, "small.bmp");
    reads.WaitForReads(1);
    Start(1, "wide.bmp");
    Start(2, "tall.bmp");
    Start(0, "square.bmp");
    reader.WaitUntilIdle();
    EXPECT_TRUE(reads.SawCancel());
    EXPECT_EQ(reads.Names(),
              (std::vector<std::string>{"small.bmp", "wide.bmp", "tall.bmp", "square.bmp"}));
    EXPECT_EQ(TakeWidth(0), 4);
    EXPECT_EQ(TakeWidth(1), 7);
    EXPECT_EQ(TakeWidth(2), 1);
    std::vector<WPARAM> told;
    MSG msg;
    while (PeekMessage(&msg, window.m_hWnd, kRead, kRead, PM_REMOVE))
        told.push_back(msg.wParam);
    EXPECT_EQ(told, (std::vector<WPARAM>{1, 2, 0}));
    reader.NotifyWindow(nullptr, 0);
    window.DestroyWindow();
    DrainMessages();
}

// Cancelling one slot drops only its picture; cancelling all drops every slot's read in progress,
// requests still to come and pictures not taken, and the reader reads on afterwards.
TEST_F(PictureReaderTest, CancelDropsOneSlotOrAll) {
    Start(0, "small.bmp");
    Start(1, "wide.bmp");
    reader.WaitUntilIdle();
    reader.Cancel(1);
    EXPECT_EQ(reader.Take(1), nullptr);
    EXPECT_EQ(TakeWidth(0), 3);

    Start(1, "wide.bmp");
    reader.WaitUntilIdle();
    reads.Hold("square.bmp");
    Start(0, "square.bmp");
    reads.WaitForReads(4);
    Start(2, "tall.bmp");
    reader.Cancel();
    reader.WaitUntilIdle();
    EXPECT_TRUE(reads.SawCancel());
    for (int slot = 0; slot < kSlots; ++slot) {
        EXPECT_FALSE(reader.Busy(slot)) << slot;
        EXPECT_EQ(reader.Take(slot), nullptr) << slot;
    }
    EXPECT_EQ(reads.Names().size(), 4u);  // tall.bmp was never read
    reads.Release();
    Start(2, "tall.bmp");
    reader.WaitUntilIdle();
    EXPECT_EQ(TakeWidth(2), 1);
}

}  // namespace
