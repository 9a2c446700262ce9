// The reader's thread on its own: one request at a time, a newer request replacing an older one,
// and the picture handed out once.
#include "slideshow/picture_reader.h"

#include <gtest/gtest.h>

#include <memory>

#include "held_reads.h"
#include "imagelib/image_file.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

class PictureReaderTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(WriteSolidBmp(folder / "small.bmp", 3, 2, RGB(1, 2, 3)));
        ASSERT_TRUE(WriteSolidBmp(folder / "wide.bmp", 7, 1, RGB(4, 5, 6)));
        reader.SetReadFunction(reads.Function());
    }
    std::unique_ptr<CImageFile> Take() { return std::unique_ptr<CImageFile>(reader.Take()); }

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

}  // namespace
