// The print dialog's two lists: the instruments of the database and the chosen day's
// noted measurements of the selected instrument.
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/listctrl.h>

#include "database/database.h"
#include "database/identifier.h"
#include "database/query_failure.h"
#include "plugin/globals.h"
#include "printing/vuvuvuvizo.h"

namespace {

// The combo box row's number travels as its untyped client data; none is a null pointer,
// so a number 0 cannot be told from none.
void* NumberAsClientData(long number)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(number));
}

long ClientDataAsNumber(void* data)
{
    return static_cast<long>(reinterpret_cast<intptr_t>(data));
}

}  // namespace

wxString DeviceRowText(const wxString& serial, bool* numeric, long* number)
{
    long value = 0;
    *numeric = serial.ToLong(&value, 10) && value >= std::numeric_limits<int32_t>::min() &&
               value <= std::numeric_limits<int32_t>::max();
    *number = *numeric ? value : 0;
    return *numeric ? serial.Mid(4, 4) : serial;
}

bool IsListedDisplayField(IBPP::Statement statement, const wxString& displayField)
{
    statement->Prepare("SELECT DISTINCT NAME FROM DB_MEAS_DESCRIPTION");
    statement->Execute();
    bool listed = false;
    while (statement->Fetch()) {
        std::string name;
        statement->Get(1, name);
        if (std2wx(name, &wxConvUTF8) == displayField)
            listed = true;
    }
    return listed && IsPlainIdentifier(displayField);
}

wxString quorvan_printDialog::GetAllDevices(wxString preselect)
{
    wxString remembered;
    const int current = DeviceCombo->GetSelection();
    if (current != wxNOT_FOUND) {
        void* data = DeviceCombo->GetClientData(current);
        remembered = data != nullptr ? wxString::Format("%ld", ClientDataAsNumber(data))
                                     : DeviceCombo->GetString(current);
    }
    if (!preselect.empty())
        remembered = preselect;

    DeviceCombo->Clear();
    if (!DB.IsConnected())
        return wxEmptyString;

    int selected = wxNOT_FOUND;
    try {
        IBPP::Transaction tr = IBPP::TransactionFactory(DB.Database);
        IBPP::Statement st = IBPP::StatementFactory(DB.Database, tr);
        tr->Start();
        st->Prepare("SELECT DISTINCT SERIAL FROM DB_MEAS");
        st->Execute();
        while (st->Fetch()) {
            std::string stored;
            st->Get(1, stored);
            const wxString serial = std2wx(stored, &wxConvUTF8);
            bool numeric = false;
            long number = 0;
            const wxString text = DeviceRowText(serial, &numeric, &number);
            const int row = DeviceCombo->Append(text, NumberAsClientData(number));
            if (serial == remembered)
                selected = row;
        }
        tr->Commit();
    } catch (const IBPP::Exception& e) {
        // The rows appended so far stay; releasing the transaction rolls it back.
        PrintQueryFailure(e);
    }
    if (selected == wxNOT_FOUND && DeviceCombo->GetCount() > 0)
        selected = 0;
    if (selected != wxNOT_FOUND)
        DeviceCombo->SetSelection(selected);

    if (selected == wxNOT_FOUND || DeviceCombo->GetClientData(selected) == nullptr)
        return "0";
    return wxString::Format("%ld", ClientDataAsNumber(DeviceCombo->GetClientData(selected)));
}

void quorvan_printDialog::ChangeSelection()
{
    PrintButton->Disable();
    const std::string serial = wx2std(GetAllDevices(wxEmptyString), &wxConvUTF8);
    const wxDateTime chosen = DayCalendar->GetDate();
    const int year = chosen.GetYear();
    const int month = static_cast<int>(chosen.GetMonth()) + 1;
    const int day = chosen.GetDay();
    if (!DB.IsConnected())
        return;

    MeasList->DeleteAllItems();
    try {
        IBPP::Transaction tr = IBPP::TransactionFactory(DB.Database);
        IBPP::Statement st = IBPP::StatementFactory(DB.Database, tr);
        tr->Start();
        if (!IsListedDisplayField(st, Options.DisplayField)) {
            tr->Commit();
            return;
        }
        const std::string field = wx2std(Options.DisplayField, &wxConvUTF8);

        const IBPP::Timestamp from(year, month, day);
        IBPP::Date next;
        next.SetDate(from.GetDate() + 1);
        const IBPP::Timestamp to(next.Year(), next.Month(), next.Day());

        st->Prepare("SELECT DISTINCT ID,DATE_TIME," + field +
                    " FROM DB_MEAS WHERE (DATE_TIME >= ?) AND (DATE_TIME < ?) AND (" + field +
                    " IS NOT NULL) AND (SERIAL = ?) ORDER BY DATE_TIME ");
        st->Set(1, from);
        st->Set(2, to);
        st->Set(3, serial);
        st->Execute();
        for (long n = 0; st->Fetch(); ++n) {
            int id = 0;
            IBPP::Timestamp when;
            std::string note;
            st->Get(1, id);
            st->Get(2, when);
            st->Get(3, note);
            const wxDateTime time(static_cast<wxDateTime::wxDateTime_t>(when.Day()),
                                  static_cast<wxDateTime::Month>(when.Month() - 1), when.Year(),
                                  static_cast<wxDateTime::wxDateTime_t>(when.Hours()),
                                  static_cast<wxDateTime::wxDateTime_t>(when.Minutes()),
                                  static_cast<wxDateTime::wxDateTime_t>(when.Seconds()));
            const long row = MeasList->InsertItem(n, time.FormatTime());
            MeasList->SetItem(row, 1, std2wx(note, &wxConvUTF8));
            MeasList->SetItemData(row, id);
        }
        if (MeasList->GetItemCount() > 0)
            MeasList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PrintButton->Enable(MeasList->GetItemCount() > 0);
        tr->Commit();
    } catch (const IBPP::Exception& e) {
        // The rows inserted so far stay; releasing the transaction rolls it back.
        PrintQueryFailure(e);
    }
}
