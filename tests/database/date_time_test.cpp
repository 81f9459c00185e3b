// Database dates and times to and from the toolkit's, in time zones whose clocks skip an
// hour or a whole midnight.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "database/date_time.h"
#include "tests/support/firebird_env.h"
#include "tests/support/local_time_zone.h"

namespace {

using qvtest::LocalTimeZone;

// Prague skips 02:00 to 03:00 on 31 March 2024; Santiago skips 00:00 to 01:00 on 8 September
// 2024, so that day has no midnight at all.
const char* const kZones[] = { "UTC", "Europe/Prague", "America/Santiago" };

TEST(DateTime, EveryDayComesBackFromItsLocalMidnight)
{
    const struct { int year, month, day; } days[] = {
        {2024, 1, 1}, {2024, 2, 29}, {2024, 3, 31}, {2024, 9, 8}, {2024, 10, 27},
        {2024, 12, 31}, {2023, 4, 2},
    };
    for (const char* zone : kZones) {
        LocalTimeZone local(zone);
        for (const auto& d : days) {
            SCOPED_TRACE(std::string(zone) + " " + std::to_string(d.year) + "-" +
                         std::to_string(d.month) + "-" + std::to_string(d.day));
            const IBPP::Date stored(d.year, d.month, d.day);
            const wxDateTime midnight = qvdb::LocalMidnight(stored);
            ASSERT_TRUE(midnight.IsValid());
            EXPECT_EQ(midnight.GetYear(), d.year);
            EXPECT_EQ(static_cast<int>(midnight.GetMonth()) + 1, d.month);
            EXPECT_EQ(midnight.GetDay(), d.day);
            // Where the day has no midnight it starts an hour later, still on that day.
            EXPECT_LE(midnight.GetHour(), 1);
            EXPECT_EQ(qvdb::DatabaseDate(midnight), stored);
        }
    }
}

TEST(DateTime, ALocalMomentGivesItsCalendarDay)
{
    LocalTimeZone prague("Europe/Prague");
    const struct { wxDateTime moment; IBPP::Date day; } table[] = {
        {wxDateTime(31, wxDateTime::Dec, 2023, 23, 59, 59), IBPP::Date(2023, 12, 31)},
        {wxDateTime(1, wxDateTime::Jan, 2024, 0, 0, 0), IBPP::Date(2024, 1, 1)},
        // A moment asked for inside the skipped hour lands after it, on the same day.
        {wxDateTime(31, wxDateTime::Mar, 2024, 2, 30, 0), IBPP::Date(2024, 3, 31)},
        {wxDateTime(29, wxDateTime::Feb, 2024, 12, 0, 0), IBPP::Date(2024, 2, 29)},
    };
    for (const auto& row : table)
        EXPECT_EQ(qvdb::DatabaseDate(row.moment), row.day) << row.moment.FormatISOCombined();

    // The database has no year 10000: the conversion refuses it like any database date.
    EXPECT_THROW(qvdb::DatabaseDate(wxDateTime(1, wxDateTime::Jan, 10000)), IBPP::LogicException);
}

TEST(DateTime, SecondOfDayDropsFractions)
{
    const struct { IBPP::Timestamp stamp; int second; } table[] = {
        {IBPP::Timestamp(2024, 3, 31, 0, 0, 0, 0), 0},
        {IBPP::Timestamp(2024, 3, 31, 0, 0, 0, 9999), 0},
        {IBPP::Timestamp(2024, 3, 31, 2, 30, 0), 9000},
        {IBPP::Timestamp(2024, 12, 31, 23, 59, 59, 9999), 86399},
    };
    for (const auto& row : table)
        EXPECT_EQ(qvdb::SecondOfDay(row.stamp), row.second) << row.second;
}

// The texts of stored times never pass through the local zone: in every zone they read as
// the same time on a day whose clocks change nothing.
TEST(DateTime, StoredTimesReadAsTheyWereWrittenDown)
{
    for (const char* zone : kZones) {
        LocalTimeZone local(zone);
        SCOPED_TRACE(zone);
        const wxString time = wxDateTime(15, wxDateTime::Jan, 2024, 2, 30, 0).FormatTime();
        EXPECT_EQ(qvdb::WallClockTime(IBPP::Time(2, 30, 0)), time);
        EXPECT_EQ(qvdb::WallClockTime(IBPP::Timestamp(2024, 3, 31, 2, 30, 0)), time);
        EXPECT_EQ(qvdb::WallClockDate(IBPP::Date(2024, 9, 8)),
                  wxDateTime(8, wxDateTime::Sep, 2024, 12, 0, 0).FormatDate());
        EXPECT_EQ(qvdb::WallClockDateTime(IBPP::Timestamp(2024, 3, 31, 2, 30, 0)),
                  wxDateTime(31, wxDateTime::Mar, 2024, 12, 0, 0).FormatDate() + " " + time);
    }
}

// Icelandic writes a date with its weekday first: the text must name the stored day's own.
// The locale is compiled into the test's own folder; the machine need not have it.
TEST(DateTime, ADateFormThatNamesTheWeekdayNamesTheStoredDays)
{
    const std::string dir = qvtest::ScratchDir() + "/weekday-locale";
    std::filesystem::create_directories(dir);
    // Warnings about the sources end it with status 1; setting the locale tells whether it
    // was made.
    const std::string command =
        "localedef -i is_IS -f UTF-8 '" + dir + "/is_IS.UTF-8' >/dev/null 2>&1";
    std::system(command.c_str());
    setenv("LOCPATH", dir.c_str(), 1);
    const std::string previous = std::setlocale(LC_TIME, nullptr);
    ASSERT_NE(std::setlocale(LC_TIME, "is_IS.UTF-8"), nullptr);
    // A Saturday and a Wednesday.
    const wxString saturday = qvdb::WallClockDate(IBPP::Date(2009, 1, 31));
    const wxString wednesday = qvdb::WallClockDate(IBPP::Date(2009, 2, 4));
    const wxString expectedSaturday = wxDateTime(31, wxDateTime::Jan, 2009, 12).FormatDate();
    const wxString expectedWednesday = wxDateTime(4, wxDateTime::Feb, 2009, 12).FormatDate();
    std::setlocale(LC_TIME, previous.c_str());
    EXPECT_EQ(saturday, expectedSaturday);
    EXPECT_EQ(wednesday, expectedWednesday);
    EXPECT_NE(saturday.substr(0, 3), wednesday.substr(0, 3)) << saturday << " / " << wednesday;
}

}  // namespace
