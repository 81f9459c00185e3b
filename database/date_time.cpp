#include "database/date_time.h"

#include <ctime>

#include <wx/crt.h>

namespace qvdb {

namespace {

// The fields are only normalised in universal time, which has no skipped hour (and fills
// in the weekday), and handed to the locale's formatting as they are.
wxString WallClockText(int year, int month, int day, int hours, int minutes, int seconds,
                       const wxString& format)
{
    std::tm moment{};
    moment.tm_year = year - 1900;
    moment.tm_mon = month - 1;
    moment.tm_mday = day;
    moment.tm_hour = hours;
    moment.tm_min = minutes;
    moment.tm_sec = seconds;
    timegm(&moment);
    wxChar text[256];
    const size_t length = wxStrftime(text, WXSIZEOF(text), format, &moment);
    return wxString(text, length);
}

const wxChar* const kDateFormat = wxT("%x");
const wxChar* const kTimeFormat = wxT("%X");

}  // namespace

IBPP::Date DatabaseDate(const wxDateTime& moment)
{
    return IBPP::Date(moment.GetYear(), static_cast<int>(moment.GetMonth()) + 1,
                      moment.GetDay());
}

IBPP::Timestamp StartOfDay(const IBPP::Date& day)
{
    return IBPP::Timestamp(day.Year(), day.Month(), day.Day());
}

wxDateTime LocalMidnight(const IBPP::Date& day)
{
    return wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day.Day()),
                      static_cast<wxDateTime::Month>(day.Month() - 1), day.Year());
}

int SecondOfDay(const IBPP::Timestamp& stamp)
{
    return stamp.Hours() * 3600 + stamp.Minutes() * 60 + stamp.Seconds();
}

wxString WallClockDate(const IBPP::Date& date)
{
    return WallClockText(date.Year(), date.Month(), date.Day(), 0, 0, 0, kDateFormat);
}

wxString WallClockTime(const IBPP::Time& time)
{
    // A time of day without its day: any day without a change of the clocks will do.
    return WallClockText(2000, 1, 1, time.Hours(), time.Minutes(), time.Seconds(),
                         kTimeFormat);
}

wxString WallClockDateTime(const IBPP::Timestamp& stamp)
{
    return WallClockText(stamp.Year(), stamp.Month(), stamp.Day(), stamp.Hours(),
                         stamp.Minutes(), stamp.Seconds(),
                         wxString(kDateFormat) + wxT(" ") + kTimeFormat);
}

}  // namespace qvdb
