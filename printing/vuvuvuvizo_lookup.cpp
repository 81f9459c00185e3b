// The print lookup: from the chosen measurement to the time span of its group that the
// report's graph shows, and the report run in a report window.
#include <string>

#include <wx/listctrl.h>

#include "database/database.h"
#include "database/database_action.h"
#include "database/date_time.h"
#include "database/description_names.h"
#include "database/identifier.h"
#include "plugin/globals.h"
#include "printing/qvprint.h"
#include "printing/vuvuvuvizo.h"
#include "printing/vuvuvuvizo_lookup.h"

bool IsListedDisplayField(IBPP::Statement statement, const wxString& displayField)
{
    bool listed = false;
    qvdb::ReadDescriptionNames(statement, qvdb::DescriptionRows::Distinct,
                               [&](const wxString& name) {
                                   if (name == displayField)
                                       listed = true;
                               });
    return listed && qvdb::IsPlainIdentifier(displayField);
}

bool LookupPrintSpan(IBPP::Statement st, int measId, const wxString& displayField,
                     PrintSpan* span)
{
    if (!IsListedDisplayField(st, displayField))
        return false;
    const std::string field = wx2std(displayField, &wxConvUTF8);

    st->Prepare("SELECT GROUP_ID, CAST(DATE_TIME AS DATE), SERIAL FROM DB_MEAS WHERE (ID=?)");
    st->Set(1, measId);
    st->Execute();
    if (!st->Fetch() || st->IsNull(1) || st->IsNull(2) || st->IsNull(3))
        return false;
    int group = 0;
    IBPP::Date date;
    std::string serial;
    st->Get(1, group);
    st->Get(2, date);
    st->Get(3, serial);

    st->Prepare("SELECT MIN(DATE_TIME),MAX(DATE_TIME) FROM DB_MEAS WHERE (GROUP_ID=?) AND "
                "CAST(DATE_TIME AS DATE)=? AND SERIAL=?");
    st->Set(1, group);
    st->Set(2, date);
    st->Set(3, serial);
    st->Execute();
    IBPP::Timestamp first;
    IBPP::Timestamp last;
    if (st->Fetch()) {
        st->Get(1, first);
        st->Get(2, last);
    }

    // The end is the group's next noted measurement after the chosen one within the same
    // day and instrument as the span itself, the earliest of them; without one, the
    // group's last measurement of the day.
    st->Prepare("SELECT MIN(DATE_TIME) FROM DB_MEAS WHERE (GROUP_ID=?) AND "
                "CAST(DATE_TIME AS DATE)=? AND SERIAL=? AND " + field +
                " IS NOT NULL AND (DATE_TIME>(SELECT DATE_TIME FROM DB_MEAS WHERE ID=?))");
    st->Set(1, group);
    st->Set(2, date);
    st->Set(3, serial);
    st->Set(4, measId);
    st->Execute();
    IBPP::Timestamp end = last;
    if (st->Fetch() && !st->IsNull(1))
        st->Get(1, end);

    span->day = qvdb::LocalMidnight(first);
    span->serial = std2wx(serial, &wxConvUTF8);
    // Seconds from the stored fields themselves: a stored 02:30 stays 02:30 also on the
    // night the clocks go forward.
    span->startSecond = qvdb::SecondOfDay(first);
    span->endSecond = qvdb::SecondOfDay(end);
    return true;
}

void quorvan_printDialog::OnPrint(wxCommandEvent&)
{
    for (int i = 0; i < MeasList->GetItemCount(); ++i) {
        if (MeasList->GetItemState(i, wxLIST_STATE_SELECTED) == 0)
            continue;
        const int id = static_cast<int>(MeasList->GetItemData(i));
        // The lookup's transaction stays open until the report run returns. A failure ends
        // only this row's lookup.
        qvdb::RunAction(DB.Database, qvdb::Ending::Commit, [&](IBPP::Statement& st) {
            PrintSpan span;
            if (LookupPrintSpan(st, id, Options.DisplayField, &span))
                Print(span.day, span.serial, span.startSecond, span.endSecond, id);
        });
    }
}

void quorvan_printDialog::Print(wxDateTime day, wxString serial, int startSecond,
                                int endSecond, int measId)
{
    TQvReportFrame* report =
        new TQvReportFrame(this, "Report", wxDefaultPosition, wxSize(320, 440));
    report->Print(day, serial, startSecond, endSecond, measId, DB.Database, Options.TemplateName,
                  Options.PrintPreview);
    delete report;
}
