#include "slideshow/caption_text.h"

#include <cstdio>
#include <optional>

#include "imagelib/picture_date.h"
#include "platform/base/translation.h"

namespace {

// The pattern is ours, not printf's: its fields take no arguments, so a catalogue can order them
// as its language wants, and a field it gets wrong makes the pattern unusable instead of reading
// an argument that is not there.
// xgettext:no-c-format
// TRANSLATORS: the date a picture was taken. Fields: %Y year; %m, %d month and day of two digits;
// %-m, %-d without a leading zero; %B month name; %A weekday; %a short weekday; %% percent sign.
constexpr char kDatePattern[] = N_("%Y-%m-%d");

constexpr const char* kMonthNames[] = {
    N_("January"), N_("February"), N_("March"),     N_("April"),   N_("May"),      N_("June"),
    N_("July"),    N_("August"),   N_("September"), N_("October"), N_("November"), N_("December")};
constexpr const char* kWeekdayNames[] = {N_("Sunday"),    N_("Monday"),   N_("Tuesday"),
                                         N_("Wednesday"), N_("Thursday"), N_("Friday"),
                                         N_("Saturday")};
// TRANSLATORS: the short weekday names, %a of the date's pattern.
constexpr const char* kShortWeekdayNames[] = {N_("Sun"), N_("Mon"), N_("Tue"), N_("Wed"),
                                              N_("Thu"), N_("Fri"), N_("Sat")};

CString Number(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", digits, value);
    return CString(text);
}

// The text of one field (the letter after '%', and '-' before it for no leading zero); none for a
// field not known.
std::optional<CString> Field(char letter, bool unpadded, const DateTaken& date) {
    if (letter == 'm')
        return Number(date.month, unpadded ? 1 : 2);
    if (letter == 'd')
        return Number(date.day, unpadded ? 1 : 2);
    if (unpadded)  // only the month and the day have a zero to drop
        return std::nullopt;
    switch (letter) {
        case 'Y':
            return Number(date.year, 4);
        case 'B':
            return CString(TranslateText(kMonthNames[date.month - 1]));
        case 'A':
            return CString(TranslateText(kWeekdayNames[DayOfWeek(date)]));
        case 'a':
            return CString(TranslateText(kShortWeekdayNames[DayOfWeek(date)]));
        case '%':
            return CString("%");
        default:
            return std::nullopt;
    }
}

// The pattern with its fields filled in; none when it holds a field not known or ends in '%'.
std::optional<CString> FillPattern(const char* pattern, const DateTaken& date) {
    CString text;
    for (const char* p = pattern; *p; ++p) {
        if (*p != '%') {
            text += *p;
            continue;
        }
        const bool unpadded = p[1] == '-';
        if (unpadded)
            ++p;
        if (p[1] == '\0')
            return std::nullopt;
        const std::optional<CString> field = Field(*++p, unpadded, date);
        if (!field)
            return std::nullopt;
        text += *field;
    }
    return text;
}

}  // namespace

CString DateTakenText(const DateTaken& date) {
    if (!IsRealDate(date))
        return CString();
    if (std::optional<CString> text = FillPattern(TranslateText(kDatePattern), date))
        return *text;
    return FillPattern(kDatePattern, date).value_or(CString());
}

CString CaptionDateOf(const CString& path) {
    const std::optional<DateTaken> date = ReadDateTaken(path.c_str());
    return date ? DateTakenText(*date) : CString();
}

CString CaptionFolder(const CString& relativeName) {
    const int slash = relativeName.ReverseFind('/');
    return slash < 0 ? CString() : relativeName.Left(slash);
}

CaptionLayer PictureCaption(const CString& date, const CString& name, int W, int H, int clearTop) {
    return MakeCaptionLayer({date, CaptionFolder(name)}, W, H, CaptionLineHeight(W, H), clearTop);
}
