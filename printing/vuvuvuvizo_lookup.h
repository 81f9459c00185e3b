// The print lookup: from the chosen measurement to the time span of its group that the
// report's graph shows, on a statement of the caller's transaction.
#ifndef QV_PRINTING_VUVUVUVIZO_LOOKUP_H
#define QV_PRINTING_VUVUVUVIZO_LOOKUP_H

#include <wx/datetime.h>
#include <wx/string.h>

#include "ibpp/ibpp.h"

// True when displayField is a plain identifier that DB_MEAS_DESCRIPTION lists exactly:
// only then may it be written into a query. Runs on the caller's statement.
bool IsListedDisplayField(IBPP::Statement statement, const wxString& displayField);

// What one report run shows: the day at local midnight, the instrument's stored serial,
// and the graph's span in seconds of the day.
struct PrintSpan {
    wxDateTime day;
    wxString serial;
    int startSecond = 0;
    int endSecond = 0;
};

// The print lookup's queries for the measurement measId, on the caller's statement (whose
// transaction the caller keeps open for the report run). False when the display field may
// not be used or the measurement, its group, date or serial is missing. Database failures
// are left to the caller.
bool LookupPrintSpan(IBPP::Statement statement, int measId, const wxString& displayField,
                     PrintSpan* span);

#endif
