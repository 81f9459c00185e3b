// The date and time types and their calendar arithmetic.
#include "ibpp/ibpp.h"

#include <gtest/gtest.h>

namespace {

// Pins the numbers behind the date and time types and the ranges they accept, without a database.
// A date is a count of days in which 1899-12-31 is 0, and a time is a count of ten-thousandths of
// a second since midnight; a timestamp carries both. The tests go from calendar parts to the
// number and back, then try values outside the limits.
TEST(Dates, CountDaysFromTheEndOf1899)
{
    // For 1900-03-01, January gives 31 days and February 28, and the first of March makes 60.
    struct Case {
        int year, month, day, days;
    } cases[] = {
        {1900, 1, 1, 1},    {1899, 12, 31, 0}, {1900, 3, 1, 60},  // 1900 is no leap year
        {2000, 3, 1, 36585}, {1, 1, 1, -693594}, {9999, 12, 31, 2958464},
        {1858, 11, 17, -15019},
    };
    for (const Case& c : cases) {
        IBPP::Date date(c.year, c.month, c.day);
        EXPECT_EQ(date.GetDate(), c.days) << c.year << "-" << c.month << "-" << c.day;
        IBPP::Date back;
        back.SetDate(c.days);
        EXPECT_EQ(back.Year(), c.year);
        EXPECT_EQ(back.Month(), c.month);
        EXPECT_EQ(back.Day(), c.day);
    }
    EXPECT_EQ(IBPP::Date().GetDate(), 1);
}

TEST(Dates, InvalidValuesAreRefused)
{
    EXPECT_THROW(IBPP::Date(2023, 2, 29), IBPP::LogicException);
    EXPECT_NO_THROW(IBPP::Date(2024, 2, 29));
    EXPECT_NO_THROW(IBPP::Date(2000, 2, 29));
    // A century year is a leap year only if 400 divides it: 2000 is, 1900 is not.
    EXPECT_THROW(IBPP::Date(1900, 2, 29), IBPP::LogicException);
    EXPECT_THROW(IBPP::Date(2024, 13, 1), IBPP::LogicException);
    EXPECT_THROW(IBPP::Date(0, 1, 1), IBPP::LogicException);
    EXPECT_THROW(IBPP::Date(2024, 4, 31), IBPP::LogicException);
    // One day past 9999-12-31, which is day 2958464.
    EXPECT_THROW(IBPP::Date().SetDate(2958465), IBPP::LogicException);
    EXPECT_THROW(IBPP::Time(24, 0, 0), IBPP::LogicException);
    EXPECT_THROW(IBPP::Time(0, 60, 0), IBPP::LogicException);
    EXPECT_THROW(IBPP::Time(0, 0, 0, 10000), IBPP::LogicException);
    // A day has 24 * 3600 * 10000 = 864000000 units, so the last valid time is 863999999.
    EXPECT_THROW(IBPP::Time().SetTime(864000000), IBPP::LogicException);
}

TEST(Dates, TimeAndTimestampParts)
{
    IBPP::Time time(23, 59, 58, 9999);
    // 23:59:58 is 86398 seconds; times 10000, plus 9999, gives 863989999.
    EXPECT_EQ(time.GetTime(), 863989999);
    int h, m, s, t;
    time.GetTime(h, m, s, t);
    EXPECT_EQ(h * 10000 + m * 100 + s, 235958);
    EXPECT_EQ(t, 9999);
    EXPECT_EQ(time.Hours(), 23);
    EXPECT_EQ(time.Minutes(), 59);
    EXPECT_EQ(time.Seconds(), 58);
    EXPECT_EQ(time.SubSeconds(), 9999);

    IBPP::Timestamp ts(2024, 12, 31, 1, 2, 3);
    EXPECT_EQ(ts.Year(), 2024);
    EXPECT_EQ(ts.Day(), 31);
    EXPECT_EQ(ts.Minutes(), 2);
    // The dates are equal, so the time must take part in the comparison.
    EXPECT_NE(ts, IBPP::Timestamp(2024, 12, 31));
    EXPECT_EQ(IBPP::Timestamp().GetDate(), 1);
    EXPECT_EQ(IBPP::Timestamp().GetTime(), 0);
}

}  // namespace
