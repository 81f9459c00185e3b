// Dates, times and timestamps, and their conversion to and from the engine's forms.
//
// A Date counts days from 31 December 1899 on the proleptic Gregorian calendar; the
// engine counts them from 17 November 1858, 15019 days earlier. The calendar arithmetic
// is the usual days-from-civil conversion, exact for every year from 1 to 9999.
#include "ibpp/impl.h"

namespace IBPP {

namespace {

const int kEngineEpochOffset = 15019;     // ISC_DATE of 31 December 1899
// One tick is a ten-thousandth of a second. A day has 864,000,000 of them, which fits in an int.
const int kTicksPerDay = 24 * 3600 * 10000;

// Days from 1 March of year 0 (a convenient epoch for leap days) to the given date.
// Evaluated at compile time for the constants below, so that dates made during static
// construction elsewhere never see them unset.
constexpr long DaysFromCivil(int year, int month, int day)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end of its year.
    year -= month <= 2 ? 1 : 0;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long yearOfEra = year - era * 400;
    // (153 * m + 2) / 5 gives the days before month m, with March as 0: April (1) gives 31 and May
    // (2) gives 61.
    const long dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // The calendar repeats every 400 years, which hold 400 * 365 + 97 = 146097 days. For 31
    // December 1899 this yields 4 * 146097 + 109512 = 693900.
    return era * 146097 + dayOfEra;
}

// The inverse of DaysFromCivil, working down from era to year, month and day. Day 306 gives year
// of era 0, month index 10 and day 1, which is 1 January of year 1.
void CivilFromDays(long days, int& year, int& month, int& day)
{
    const long era = (days >= 0 ? days : days - 146096) / 146097;
    const long dayOfEra = days - era * 146097;
    // Takes out the leap days so that dividing by 365 gives the year. The last term matters only
    // on the final day of an era: 146096 becomes 145999 and yields year 399, where without it
    // 146000 would yield 400.
    const long yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const long monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    // January and February were counted with the previous March-based year, so they get their
    // calendar year back here.
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

bool IsLeapYear(int year)
{
    // Century years are leap only when divisible by 400: 2000 is, 1900 is not.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The month indexes the table directly and must lie between 1 and 12.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

constexpr long kBaseDays = DaysFromCivil(1899, 12, 31);
// The limits are relative to the base day, like days_ itself: year 1 starts at 306 - 693900 =
// -693594, and the last day of 9999 is 2958464.
constexpr long kMinDays = DaysFromCivil(1, 1, 1) - kBaseDays;
constexpr long kMaxDays = DaysFromCivil(9999, 12, 31) - kBaseDays;

}  // namespace

// ---------------------------------------------------------------------------------------
// Date

Date::Date() = default;

Date::Date(int year, int month, int day)
{
    SetDate(year, month, day);
}

void Date::SetDate(int year, int month, int day)
{
    // The order matters: the month is checked before DaysInMonth uses it as an index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month))
        throw LogicException("Date::SetDate", "Invalid date: " + std::to_string(year) + "-" +
                                                  std::to_string(month) + "-" +
                                                  std::to_string(day) + ".");
    days_ = static_cast<int>(DaysFromCivil(year, month, day) - kBaseDays);
}

void Date::SetDate(int days)
{
    // Day counts coming from the engine pass through here as well, so a Date never holds a day
    // outside the years GetDate can give back.
    if (days < kMinDays || days > kMaxDays)
        throw LogicException("Date::SetDate",
                             "Date out of range (years 1 to 9999): " + std::to_string(days));
    days_ = days;
}

void Date::GetDate(int& year, int& month, int& day) const
{
    CivilFromDays(days_ + kBaseDays, year, month, day);
}

// Each of the three part getters runs the whole calendar conversion, so GetDate is cheaper when
// more than one part is needed.
int Date::Year() const
{
    int year, month, day;
    GetDate(year, month, day);
    return year;
}

int Date::Month() const
{
    int year, month, day;
    GetDate(year, month, day);
    return month;
}

int Date::Day() const
{
    int year, month, day;
    GetDate(year, month, day);
    return day;
}

// ---------------------------------------------------------------------------------------
// Time

Time::Time(int hours, int minutes, int seconds, int tenthousandths)
{
    SetTime(hours, minutes, seconds, tenthousandths);
}

void Time::SetTime(int hours, int minutes, int seconds, int tenthousandths)
{
    // Neither 24:00:00 nor a leap second 60 is accepted, which keeps the tick count below
    // kTicksPerDay.
    if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 ||
        seconds > 59 || tenthousandths < 0 || tenthousandths > 9999)
        throw LogicException("Time::SetTime",
                             "Invalid time: " + std::to_string(hours) + ":" +
                                 std::to_string(minutes) + ":" + std::to_string(seconds) +
                                 "." + std::to_string(tenthousandths) + ".");
    // 13:45:30.1234 becomes 825 minutes, then 49530 seconds, then 495301234 ticks.
    ticks_ = ((hours * 60 + minutes) * 60 + seconds) * 10000 + tenthousandths;
}

void Time::SetTime(int ticks)
{
    if (ticks < 0 || ticks >= kTicksPerDay)
        throw LogicException("Time::SetTime",
                             "Time out of range (one day): " + std::to_string(ticks));
    ticks_ = ticks;
}

void Time::GetTime(int& hours, int& minutes, int& seconds) const
{
    int tenthousandths;
    GetTime(hours, minutes, seconds, tenthousandths);
}

void Time::GetTime(int& hours, int& minutes, int& seconds, int& tenthousandths) const
{
    // Takes SetTime's sum apart again: 495301234 leaves 1234 and 49530 seconds, which split into
    // 30 seconds, 45 minutes and 13 hours.
    tenthousandths = ticks_ % 10000;
    const int totalSeconds = ticks_ / 10000;
    seconds = totalSeconds % 60;
    minutes = totalSeconds / 60 % 60;
    hours = totalSeconds / 3600;
}

int Time::Hours() const { return ticks_ / 10000 / 3600; }
int Time::Minutes() const { return ticks_ / 10000 / 60 % 60; }
int Time::Seconds() const { return ticks_ / 10000 % 60; }
int Time::SubSeconds() const { return ticks_ % 10000; }

// ---------------------------------------------------------------------------------------
// Timestamp

Timestamp::Timestamp(int year, int month, int day) : Date(year, month, day) {}

// Both parts are validated by their own constructors, so an invalid date or time throws and no
// Timestamp comes into being.
Timestamp::Timestamp(int year, int month, int day, int hours, int minutes, int seconds,
                     int tenthousandths)
    : Date(year, month, day), Time(hours, minutes, seconds, tenthousandths)
{
}

// ---------------------------------------------------------------------------------------
// the engine's forms

ISC_DATE ToIscDate(const Date& date)
{
    // Day 1, which is 1 January 1900, becomes 15020 in the engine's count.
    return date.GetDate() + kEngineEpochOffset;
}

ISC_TIME ToIscTime(const Time& time)
{
    return static_cast<ISC_TIME>(time.GetTime());
}

ISC_TIMESTAMP ToIscTimestamp(const Timestamp& timestamp)
{
    ISC_TIMESTAMP value;
    // A Timestamp is both a Date and a Time, so it can be passed to either conversion as it is.
    value.timestamp_date = ToIscDate(timestamp);
    value.timestamp_time = ToIscTime(timestamp);
    return value;
}

Date FromIscDate(ISC_DATE date)
{
    Date value;
    // SetDate checks the range, so an engine date outside the years 1 to 9999 throws
    // LogicException instead of giving a wrong Date.
    value.SetDate(static_cast<int>(date) - kEngineEpochOffset);
    return value;
}

Time FromIscTime(ISC_TIME time)
{
    Time value;
    value.SetTime(static_cast<int>(time));
    return value;
}

Timestamp FromIscTimestamp(const ISC_TIMESTAMP& timestamp)
{
    Timestamp value;
    // Each half goes through the setter of its own base class, so the limits for single dates and
    // times hold for timestamps too.
    value.Date::SetDate(static_cast<int>(timestamp.timestamp_date) - kEngineEpochOffset);
    value.Time::SetTime(static_cast<int>(timestamp.timestamp_time));
    return value;
}

}  // namespace IBPP
