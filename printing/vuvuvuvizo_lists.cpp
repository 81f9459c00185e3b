// The print dialog's two lists: the instruments of the database and the chosen day's
// noted measurements of the selected instrument.
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <limits>
#include <optional>
#include <string>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/calctrl.h>
#include <wx/clntdata.h>
#include <wx/generic/calctrlg.h>
#include <wx/listctrl.h>

#include "database/database.h"
#include "database/identifier.h"
#include "database/query_failure.h"
#include "plugin/globals.h"
#include "printing/vuvuvuvizo.h"

namespace {

// The stored serial that a combo box row carries; none for the row of a NULL serial.
std::optional<wxString> RowSerial(const wxComboBox* combo, int row)
{
    const auto* data = static_cast<const wxStringClientData*>(combo->GetClientObject(row));
    if (data == nullptr)
        return std::nullopt;
    return data->GetData();
}

// A stored time of day in the locale's time format, taken from the stored fields as they
// are. A wxDateTime would read them as local time, which moves a time inside a
// spring-forward gap (02:30 becomes 03:30) and, for time zones whose standard offset is
// zero, is not undone by formatting in UTC either.
wxString WallClockTime(const IBPP::Timestamp& stamp)
{
    std::tm fields{};
    fields.tm_year = stamp.Year() - 1900;
    fields.tm_mon = stamp.Month() - 1;
    fields.tm_mday = stamp.Day();
    fields.tm_hour = stamp.Hours();
    fields.tm_min = stamp.Minutes();
    fields.tm_sec = stamp.Seconds();
    wchar_t text[128];
    const size_t length = std::wcsftime(text, sizeof text / sizeof text[0], L"%X", &fields);
    return wxString(text, length);
}

}  // namespace

wxString DeviceRowText(const wxString& serial)
{
    long value = 0;
    const bool numeric = serial.ToLong(&value, 10) &&
                         value >= std::numeric_limits<int32_t>::min() &&
                         value <= std::numeric_limits<int32_t>::max();
    return numeric ? serial.Mid(4, 4) : serial;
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

bool quorvan_printDialog::SelectedSerial(wxString* serial) const
{
    const int row = DeviceCombo->GetSelection();
    if (row == wxNOT_FOUND)
        return false;
    const std::optional<wxString> stored = RowSerial(DeviceCombo, row);
    if (!stored)
        return false;
    *serial = *stored;
    return true;
}

wxString quorvan_printDialog::GetAllDevices(wxString preselect)
{
    // The row to select again, by its stored serial (none: the row of a NULL serial); the
    // shown text cannot tell instruments apart (0765432 and 1230432 both show 432).
    bool keep = false;
    std::optional<wxString> kept;
    const int current = DeviceCombo->GetSelection();
    if (current != wxNOT_FOUND) {
        keep = true;
        kept = RowSerial(DeviceCombo, current);
    }
    if (!preselect.empty()) {
        keep = true;
        kept = preselect;
    }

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
            std::optional<wxString> serial;
            if (!st->IsNull(1)) {
                std::string stored;
                st->Get(1, stored);
                serial = std2wx(stored, &wxConvUTF8);
            }
            const int row =
                serial ? DeviceCombo->Append(DeviceRowText(*serial),
                                             new wxStringClientData(*serial))
                       : DeviceCombo->Append(wxEmptyString, static_cast<wxClientData*>(nullptr));
            if (keep && selected == wxNOT_FOUND && serial == kept)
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

    wxString serial;
    return SelectedSerial(&serial) ? serial : wxString();
}

void quorvan_printDialog::ChangeSelection()
{
    PrintButton->Disable();
    GetAllDevices(wxEmptyString);
    const wxDateTime chosen = DayCalendar->GetDate();
    const int year = chosen.GetYear();
    const int month = static_cast<int>(chosen.GetMonth()) + 1;
    const int day = chosen.GetDay();
    if (!DB.IsConnected())
        return;

    MeasList->DeleteAllItems();
    wxString selectedSerial;
    if (!SelectedSerial(&selectedSerial))
        return;
    const std::string serial = wx2std(selectedSerial, &wxConvUTF8);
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
            const long row = MeasList->InsertItem(n, WallClockTime(when));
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
