// The caption's texts: the date in each language of the catalogues (and in none), the weekday
// across leap years and centuries, the folder of a picture's name.
#include "slideshow/caption_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "support/child_process.h"
#include "support/temp_folder.h"
#include "support/texts_in_language.h"

namespace {

std::string Text(const DateTaken& date) {
    return DateTakenText(date).c_str();
}

TEST(DateTakenText, WritesTheDateAsEachLanguageDoes) {
    const DateTaken date{2019, 7, 14, 9, 5, 30};
    struct Case {
        const char* language;
        const char* locale;
        const char* text;
    };
    const Case cases[] = {
        {"en", "C.UTF-8", "Sunday, July 14, 2019"},
        {"ja", "C.UTF-8", "2019年7月14日(日)"},
        {"en", "C", "2019-07-14"},        // the C locale takes no catalogue, whatever LANGUAGE says
        {"xx", "C.UTF-8", "2019-07-14"},  // a language without a catalogue
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " over " + c.locale);
        const TextsInLanguage language(c.language, c.locale);
        EXPECT_EQ(Text(date), c.text);
    }
}

// Each date's weekday and month name by the English catalogue, and the Japanese short weekday.
TEST(DateTakenText, NamesTheWeekdayAcrossLeapYearsAndCenturies) {
    struct Case {
        DateTaken date;
        const char* english;
        const char* japanese;
    };
    const Case cases[] = {
        {{2000, 2, 29}, "Tuesday, February 29, 2000", "2000年2月29日(火)"},
        {{2000, 3, 1}, "Wednesday, March 1, 2000", "2000年3月1日(水)"},
        {{1900, 2, 28}, "Wednesday, February 28, 1900", "1900年2月28日(水)"},
        {{1900, 3, 1}, "Thursday, March 1, 1900", "1900年3月1日(木)"},
        {{2024, 2, 29}, "Thursday, February 29, 2024", "2024年2月29日(木)"},
        {{2100, 3, 1}, "Monday, March 1, 2100", "2100年3月1日(月)"},
        {{2023, 12, 31}, "Sunday, December 31, 2023", "2023年12月31日(日)"},
        {{2024, 1, 1}, "Monday, January 1, 2024", "2024年1月1日(月)"},
        {{1999, 5, 8}, "Saturday, May 8, 1999", "1999年5月8日(土)"},
        {{2021, 6, 4}, "Friday, June 4, 2021", "2021年6月4日(金)"},
        {{1, 1, 1}, "Monday, January 1, 0001", "0001年1月1日(月)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        {
            const TextsInLanguage language("en");
            EXPECT_EQ(Text(c.date), c.english);
        }
        const TextsInLanguage language("ja");
        EXPECT_EQ(Text(c.date), c.japanese);
    }
}

// A catalogue's pattern with a field that is not one of the date's is not used: the date stands in
// the ISO form. One with the fields reordered, or a literal percent sign, is.
TEST(DateTakenText, APatternWithAnUnknownFieldIsNotUsed) {
    using namespace std::chrono_literals;
    const DateTaken date{2019, 7, 14, 9, 5, 30};
    const struct {
        const char* pattern;
        const char* text;
    } cases[] = {
        {"%d.%m.%Y", "14.07.2019"}, {"%-d/%-m %Y 100%%", "14/7 2019 100%"},
        {"%Y-%q", "2019-07-14"},    {"%s %d", "2019-07-14"},
        {"%-Y", "2019-07-14"},      {"%Y %", "2019-07-14"},
        {"%Y %-", "2019-07-14"},    {"%A %n", "2019-07-14"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const TempFolder folder;
        const std::string po =
            std::string("msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n") +
            "msgid \"%Y-%m-%d\"\nmsgstr \"" + c.pattern + "\"\n";
        ASSERT_TRUE(WriteFile(folder / "xx.po", po));
        const std::string messages = folder / "xx/LC_MESSAGES";
        std::filesystem::create_directories(messages);
        ChildProcess msgfmt;
        ASSERT_TRUE(msgfmt.Start({MSGFMT, "-o", messages + "/slidora.mo", folder / "xx.po"},
                                 EnvironmentWith({})));
        ASSERT_EQ(msgfmt.WaitExit(30s), 0);
        const TextsInLanguage language("xx", "C.UTF-8", folder.Path().c_str());
        EXPECT_EQ(Text(date), c.text);
    }
}

TEST(DateTakenText, NothingForADateThatIsNotReal) {
    const TextsInLanguage language("en");
    for (const DateTaken& date : {DateTaken{}, DateTaken{2019, 2, 29}, DateTaken{2019, 13, 1},
                                  DateTaken{2019, 7, 14, 24}}) {
        EXPECT_EQ(Text(date), "");
    }
}

TEST(CaptionFolder, IsThePathBeforeTheLastSlash) {
    const struct {
        const char* name;
        const char* folder;
    } cases[] = {
        {"2019/summer/x.jpg", "2019/summer"}, {"x.jpg", ""}, {"2019/x.jpg", "2019"},
        {"a b/c.d/e.jpg", "a b/c.d"},         {"", ""},      {"夏/海.jpg", "夏"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(CaptionFolder(c.name).c_str(), c.folder);
    }
}

}  // namespace
