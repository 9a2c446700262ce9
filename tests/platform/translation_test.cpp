// Texts in the user's language: what a catalogue may change, and what a faulty one may not.
#include "platform/base/translation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/texts_in_language.h"

namespace {

using namespace std::chrono_literals;

// A catalogue of the language "xx" in a folder of the test's own, compiled with msgfmt (without
// its format check, so that it holds the faults a hand-made catalogue could).
class Catalogue : public testing::Test {
protected:
    void SetUp() override {
        std::string po =
            "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
            "msgid \"見出し\"\nmsgstr \"Heading\"\n";
        for (const Case& c : kFormats)
            po += std::string("\nmsgid \"") + c.format + "\"\nmsgstr \"" + c.translation + "\"\n";
        ASSERT_TRUE(WriteFile(folder / "xx.po", po));
        const std::string messages = folder / "xx/LC_MESSAGES";
        std::filesystem::create_directories(messages);
        ChildProcess msgfmt;
        ASSERT_TRUE(msgfmt.Start({MSGFMT, "-o", messages + "/test.mo", folder / "xx.po"},
                                 EnvironmentWith({})));
        ASSERT_EQ(msgfmt.WaitExit(30s), 0);
    }

    struct Case {
        const char* format;
        const char* translation;
        bool used;
    };
    static constexpr Case kFormats[] = {
        {"%d 枚目 %s", "%d. %s", true},    {"%d 枚中 %d 枚", "%d%% of %d", true},
        {"%s の %d", "%d in %s", false},    // the arguments swapped
        {"%d と %d", "%d only", false},     // one argument fewer
        {"%s のみ", "%s and %s", false},    // one more
        {"%ld 個", "%d items", false},      // another size
        {"%d 割", "%d per cent %", false},  // a conversion cut at the end
    };
    TempFolder folder;
};

TEST_F(Catalogue, FormatsAreTranslatedOnlyWithTheSameConversions) {
    const TextsInLanguage language("xx", "C.UTF-8", folder.Path().c_str(), "test");
    for (const Case& c : kFormats) {
        SCOPED_TRACE(c.format);
        EXPECT_STREQ(TranslateFormat(c.format), c.used ? c.translation : c.format);
    }
}

TEST_F(Catalogue, TextsStandAsWrittenWithoutATranslation) {
    const TextsInLanguage language("xx", "C.UTF-8", folder.Path().c_str(), "test");
    EXPECT_STREQ(TranslateText("見出し"), "Heading");
    EXPECT_STREQ(TranslateText("見出しなし"), "見出しなし");
    // gettext answers the empty text with the catalogue's header.
    EXPECT_STREQ(TranslateText(""), "");
}

}  // namespace
