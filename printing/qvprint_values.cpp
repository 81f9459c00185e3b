#include "printing/qvprint_values.h"

#include <cstdint>

#include "database/database.h"
#include "database/date_time.h"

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
        return qvdb::WallClockDateTime(value);
    }
    case IBPP::sdDate: {
        IBPP::Date value;
        record.Get(column, value);
        return qvdb::WallClockDate(value);
    }
    case IBPP::sdTime: {
        IBPP::Time value;
        record.Get(column, value);
        return qvdb::WallClockTime(value);
    }
    case IBPP::sdBlob:
    case IBPP::sdArray:
        return wxString();
    }
    return wxString();
}
