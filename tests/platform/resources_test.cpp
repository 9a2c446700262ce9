// The resources the program hands down, looked up by the platform.
#include "platform/window/resources.h"

#include <gtest/gtest.h>

namespace {

// The tests compare only object addresses and sizes, so the content of these four bytes plays no
// part.
const unsigned char kPng[] = {0x89, 'P', 'N', 'G'};

class ResourcesTest : public testing::Test {
protected:
    // Handing down two empty lists after each test leaves nothing for the next one, since a
    // hand-over replaces what came before.
    void TearDown() override { SetResources({}, {}); }
};

TEST_F(ResourcesTest, TextsAreFoundByKindAndIdTogether) {
    static const TextResource texts[] = {{"cursor", 129, "cursor 129"},
                                         {"dialog", 129, "dialog 129"},
                                         {"dialog", 102, "dialog 102"}};
    // The same id under two kinds, and two ids under one kind, make sure a lookup matches the kind
    // and the id together.
    SetResources(texts, {});
    const struct {
        const char* kind;
        UINT id;
        const char* expected;  // null: none
    } cases[] = {
        {"cursor", 129, "cursor 129"},
        {"dialog", 129, "dialog 129"},
        {"dialog", 102, "dialog 102"},
        {"cursor", 102, nullptr},
        {"icon", 129, nullptr},
        {"dialog", 103, nullptr},
        {"", 129, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.id));
        // EXPECT_STREQ compares contents, so the cases that expect no text are checked as plain
        // null pointers instead.
        if (c.expected)
            EXPECT_STREQ(FindResourceText(c.kind, c.id), c.expected);
        else
            EXPECT_EQ(FindResourceText(c.kind, c.id), nullptr);
    }
}

TEST_F(ResourcesTest, IconsAreTheHandedObjectsThemselves) {
    static IconObject icons[] = {{128, kPng, sizeof kPng}, {133, kPng, 2}};
    SetResources({}, icons);
    // The lookup gives back the address of the handed object itself; id 133 declares only 2 of the
    // 4 bytes, and its entry is still found as it stands.
    EXPECT_EQ(LoadIconResource(128), &icons[0]);
    EXPECT_EQ(LoadIconResource(133), &icons[1]);
    EXPECT_EQ(LoadIconResource(129), nullptr);
}

// Nothing is found before the program hands anything down, and a second hand-over replaces the
// first rather than adding to it.
TEST_F(ResourcesTest, HandingDownReplacesWhatWasHandedBefore) {
    EXPECT_EQ(FindResourceText("cursor", 129), nullptr);
    EXPECT_EQ(LoadIconResource(128), nullptr);
    static const TextResource first[] = {{"cursor", 129, "first"}};
    static const TextResource second[] = {{"dialog", 102, "second"}};
    static IconObject icons[] = {{128, kPng, sizeof kPng}};
    SetResources(first, icons);
    // This hand-over brings no icons, so it also empties the icon list handed down by the first.
    SetResources(second, {});
    EXPECT_EQ(FindResourceText("cursor", 129), nullptr);
    EXPECT_STREQ(FindResourceText("dialog", 102), "second");
    EXPECT_EQ(LoadIconResource(128), nullptr);
}

}  // namespace
