#include "printing/qvprint_values.h"

#include <cstdint>
#include <ctime>

#include <wx/crt.h>

#include "database/database.h"

namespace {

// Stored dates and times are wall-clock values: the day and the time of day as the
// instrument wrote them down, with no time zone. Passed through the local time zone, a
// time in the hour that a spring change of the clocks skips would come out an hour late;
// so the value is only normalised in universal time (which has no such hour, and fills in
// the weekday) and handed to the locale's formatting as it is.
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

// The toolkit's date and time of the locale ("%x", "%X"); fractions of a second are dropped.
const wxChar* const kDateFormat = wxT("%x");
const wxChar* const kTimeFormat = wxT("%X");

wxString DateText(const IBPP::Date& date)
{
    return WallClockText(date.Year(), date.Month(), date.Day(), 0, 0, 0, kDateFormat);
}

wxString TimeText(const IBPP::Time& time)
{
    // A time of day without its day: any day without a change of the clocks will do.
    return WallClockText(2000, 1, 1, time.Hours(), time.Minutes(), time.Seconds(),
                         kTimeFormat);
}

wxString TimestampText(const IBPP::Timestamp& stamp)
{
    return WallClockText(stamp.Year(), stamp.Month(), stamp.Day(), stamp.Hours(),
                         stamp.Minutes(), stamp.Seconds(),
                         wxString(kDateFormat) + wxT(" ") + kTimeFormat);
}

}  // namespace

// Integers of every width print as decimal numbers and both floating-point widths with two
// decimals, NULL as zero, as the page's readers know them from the instrument's own
// columns; dates and times print in the locale's form, NULL as nothing. The layer reads no
// blobs, and an array has no one-line form: their tokens are emptied.
wxString ColumnValueText(IBPP::IStatement& record, int column)
{
    const IBPP::SDT type = record.ColumnType(column);
    if (record.IsNull(column)) {
        switch (type) {
        case IBPP::sdSmallint:
        case IBPP::sdInteger:
        case IBPP::sdLargeint:
            return wxT("0");
        case IBPP::sdFloat:
        case IBPP::sdDouble:
            return wxString::Format(wxT("%.2f"), 0.0);
        default:
            return wxString();
        }
    }
    switch (type) {
    case IBPP::sdString: {
        std::string text;
        record.Get(column, text);
        return std2wx(text, &wxConvUTF8);
    }
    case IBPP::sdSmallint:
    case IBPP::sdInteger: {
        int value = 0;
        record.Get(column, value);
        return wxString::Format(wxT("%d"), value);
    }
    case IBPP::sdLargeint: {
        int64_t value = 0;
        record.Get(column, value);
        return wxString::Format(wxT("%") wxT(wxLongLongFmtSpec) wxT("d"),
                                static_cast<wxLongLong_t>(value));
    }
    case IBPP::sdFloat: {
        float value = 0;
        record.Get(column, value);
        return wxString::Format(wxT("%.2f"), static_cast<double>(value));
    }
    case IBPP::sdDouble: {
        double value = 0;
        record.Get(column, value);
        return wxString::Format(wxT("%.2f"), value);
    }
    case IBPP::sdTimestamp: {
        IBPP::Timestamp value;
        record.Get(column, value);
        return TimestampText(value);
    }
    case IBPP::sdDate: {
        IBPP::Date value;
        record.Get(column, value);
        return DateText(value);
    }
    case IBPP::sdTime: {
        IBPP::Time value;
        record.Get(column, value);
        return TimeText(value);
    }
    case IBPP::sdBlob:
    case IBPP::sdArray:
        return wxString();
    }
    return wxString();
}
