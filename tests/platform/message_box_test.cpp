/*
 * Tests how message boxes are routed. SetMessageBoxHandler installs a callback that receives the
 * text, caption and type of each box and returns its answer. It also returns the handler it
 * replaced, so each test puts that one back. AfxMessageBox and ShowMessageBox both go through the
 * handler. With no handler, the text is written to standard error and the box answers IDOK.
 */
#include "platform/base/message_box.h"

#include <gtest/gtest.h>

#include <string>

TEST(MessageBox, InstalledHandlerSeesTextCaptionAndTypeAndAnswers) {
    std::string seen;
    const char* seenCaption = "unset";
    UINT seenType = 0xFFFF;
    MessageBoxHandler previous =
        SetMessageBoxHandler([&](const char* text, const char* caption, UINT type) {
            seen = text;
            seenCaption = caption;
            seenType = type;
            return IDCANCEL;
        });
    EXPECT_EQ(AfxMessageBox("\xE8\xAD\xA6\xE5\x91\x8A", MB_OKCANCEL | MB_ICONWARNING), IDCANCEL);
    EXPECT_EQ(seen, "\xE8\xAD\xA6\xE5\x91\x8A");
    EXPECT_EQ(seenCaption, nullptr);  // the program's name
    // MB_ICONWARNING arrives as MB_ICONEXCLAMATION, since the two flags compare equal.
    EXPECT_EQ(seenType, MB_OKCANCEL | MB_ICONEXCLAMATION);
    EXPECT_EQ(AfxMessageBox("plain"), IDCANCEL);
    // With no type given, AfxMessageBox passes MB_OK.
    EXPECT_EQ(seenType, MB_OK);
    EXPECT_EQ(ShowMessageBox("plain", "caption", MB_YESNO), IDCANCEL);
    EXPECT_STREQ(seenCaption, "caption");
    EXPECT_EQ(seenType, MB_YESNO);
    // The handler is global, so the previous one is restored to keep other tests unaffected.
    SetMessageBoxHandler(std::move(previous));
}

TEST(MessageBox, WithoutHandlerTheTextGoesToStandardError) {
    MessageBoxHandler previous = SetMessageBoxHandler(nullptr);
    testing::internal::CaptureStderr();
    // One newline is added after the text.
    EXPECT_EQ(AfxMessageBox("CImageImpl::imagePalette already exists!"), IDOK);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "CImageImpl::imagePalette already exists!\n");
    SetMessageBoxHandler(std::move(previous));
}
