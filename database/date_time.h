// Database dates and times to and from the toolkit's. A stored date or time is a wall-clock
// value, the day and the time of day as the instrument wrote them down, with no time zone:
// the conversions take its fields as they are and never pass it through the local time
// zone, which would move a time inside a spring-forward gap (02:30 becomes 03:30).
#ifndef QV_DATABASE_DATE_TIME_H
#define QV_DATABASE_DATE_TIME_H

#include <wx/datetime.h>
#include <wx/string.h>

#include "ibpp/ibpp.h"

namespace qvdb {

// The calendar day of a toolkit date, taken in local time. A year outside 1 to 9999 is
// refused with IBPP::LogicException, like any database date: convert inside the database
// action that uses it.
IBPP::Date DatabaseDate(const wxDateTime& moment);

// 00:00:00 of a database date.
IBPP::Timestamp StartOfDay(const IBPP::Date& day);

// A database date as a toolkit date at local midnight.
wxDateTime LocalMidnight(const IBPP::Date& day);

// The seconds since midnight of a stored time; fractions of a second are dropped.
int SecondOfDay(const IBPP::Timestamp& stamp);

// Stored values in the locale's date form ("%x"), time form ("%X"), and both with a blank
// between; fractions of a second are dropped.
wxString WallClockDate(const IBPP::Date& date);
wxString WallClockTime(const IBPP::Time& time);
wxString WallClockDateTime(const IBPP::Timestamp& stamp);

}  // namespace qvdb

#endif
