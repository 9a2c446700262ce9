// The moment a picture was taken, as its camera wrote it (local time, no zone), and the calendar
// facts that check and name such a date.
#pragma once

#include <optional>

struct DateTaken {
    int year = 0;
    int month = 0;  // 1 to 12
    int day = 0;    // 1 to the month's last day
    int hour = 0;
    int minute = 0;
    int second = 0;

    bool operator==(const DateTaken&) const = default;
};

// Whether the year (of the proleptic Gregorian calendar) has a 29th of February.
bool IsLeapYear(int year);

// The number of days of the month (1 to 12) in the year; 0 for another month.
int DaysInMonth(int year, int month);

// Whether the fields name a real moment: a year 1 to 9999, a day that exists in its month, a
// time of day from 00:00:00 to 23:59:59.
bool IsRealDate(const DateTaken& date);

// The day of the week of a real date, 0 for Sunday to 6 for Saturday; computed from the calendar
// alone, so that no locale of the system is needed.
int DayOfWeek(const DateTaken& date);
