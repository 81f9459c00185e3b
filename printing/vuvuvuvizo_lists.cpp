// The print dialog's two lists: the instruments of the database and the chosen day's
// noted measurements of the selected instrument.
#include <cstdint>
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
#include "database/database_action.h"
#include "database/date_time.h"
#include "plugin/globals.h"
#include "printing/vuvuvuvizo.h"
#include "printing/vuvuvuvizo_lookup.h"

namespace {

// The stored serial that a combo box row carries; none for the row of a NULL serial.
std::optional<wxString> RowSerial(const wxComboBox* combo, int row)
{
    // The downcast holds because GetAllDevices appends rows with either a wxStringClientData or a
    // null pointer. The text is returned as a copy, so it outlives the row.
    const auto* data = static_cast<const wxStringClientData*>(combo->GetClientObject(row));
    if (data == nullptr)
        return std::nullopt;
    return data->GetData();
}

// The list shows one line a row, and a note's line breaks and tabs would spill over the
// rows below: there they show as blanks. A CR LF pair is one line break, so one blank.
wxString OneLineText(const wxString& text)
{
    wxString line;
    line.reserve(text.length());
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar c = *it;
        if (c == '\r') {
            const wxString::const_iterator next = it + 1;
            if (next != text.end() && *next == '\n')
                it = next;
            line += ' ';
        } else if (c == '\n' || c == '\t') {
            line += ' ';
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

// The range check matters where long has 64 bits: 3000000000 parses there but exceeds 32 bits, so
// it is shown whole. 12345678 fits and shows 5678; a seven-character 0765432 has only three
// characters from the fifth on and shows 432.
wxString DeviceRowText(const wxString& serial)
{
    long value = 0;
    const bool numeric = serial.ToLong(&value, 10) &&
                         value >= std::numeric_limits<int32_t>::min() &&
                         value <= std::numeric_limits<int32_t>::max();
    return numeric ? serial.Mid(4, 4) : serial;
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
    // An empty optional means the NULL row here, so whether there is anything to restore needs the
    // separate flag keep.
    std::optional<wxString> kept;
    const int current = DeviceCombo->GetSelection();
    if (current != wxNOT_FOUND) {
        keep = true;
        kept = RowSerial(DeviceCombo, current);
    }
    // A requested serial overrides the row selected until now.
    if (!preselect.empty()) {
        keep = true;
        kept = preselect;
    }

    // Clearing destroys the rows' client objects, so the serial to keep has to be copied out
    // before this.
    DeviceCombo->Clear();
    if (!DB.IsConnected())
        return wxEmptyString;

    int selected = wxNOT_FOUND;
    // A failure keeps the rows appended so far.
    qvdb::RunAction(DB.Database, qvdb::Ending::Commit, [&](IBPP::Statement& st) {
        // DISTINCT folds all NULL serials into one, so at most one row comes without a client
        // object.
        st->Prepare("SELECT DISTINCT SERIAL FROM DB_MEAS");
        st->Execute();
        while (st->Fetch()) {
            std::optional<wxString> serial;
            if (!st->IsNull(1)) {
                std::string stored;
                st->Get(1, stored);
                serial = std2wx(stored, &wxConvUTF8);
            }
            // The combo box takes ownership of the client object and deletes it with its row.
            const int row =
                serial ? DeviceCombo->Append(DeviceRowText(*serial),
                                             new wxStringClientData(*serial))
                       : DeviceCombo->Append(wxEmptyString, static_cast<wxClientData*>(nullptr));
            // Two empty optionals compare equal, so a kept NULL row is found again just like a
            // stored serial.
            if (keep && selected == wxNOT_FOUND && serial == kept)
                selected = row;
        }
    });
    // When the kept serial is gone, or nothing was selected, the first row is taken.
    if (selected == wxNOT_FOUND && DeviceCombo->GetCount() > 0)
        selected = 0;
    // Selecting from code sends no combo box event, so a refill does not trigger another one.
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
    if (!DB.IsConnected())
        return;

    MeasList->DeleteAllItems();
    wxString selectedSerial;
    if (!SelectedSerial(&selectedSerial))
        return;
    const std::string serial = wx2std(selectedSerial, &wxConvUTF8);
    // A failure keeps the rows inserted so far, and Print as it was.
    qvdb::RunAction(DB.Database, qvdb::Ending::Commit, [&](IBPP::Statement& st) {
        if (!IsListedDisplayField(st, Options.DisplayField))
            return;
        const std::string field = wx2std(Options.DisplayField, &wxConvUTF8);

        const IBPP::Date day = qvdb::DatabaseDate(chosen);
        IBPP::Date next;
        next.SetDate(day.GetDate() + 1);

        st->Prepare("SELECT DISTINCT ID,DATE_TIME," + field +
                    " FROM DB_MEAS WHERE (DATE_TIME >= ?) AND (DATE_TIME < ?) AND (" + field +
                    " IS NOT NULL) AND (SERIAL = ?) ORDER BY DATE_TIME ");
        st->Set(1, qvdb::StartOfDay(day));
        st->Set(2, qvdb::StartOfDay(next));
        st->Set(3, serial);
        st->Execute();
        for (long n = 0; st->Fetch(); ++n) {
            int id = 0;
            IBPP::Timestamp when;
            std::string note;
            st->Get(1, id);
            st->Get(2, when);
            st->Get(3, note);
            const long row = MeasList->InsertItem(n, qvdb::WallClockTime(when));
            MeasList->SetItem(row, 1, OneLineText(std2wx(note, &wxConvUTF8)));
            MeasList->SetItemData(row, id);
        }
        if (MeasList->GetItemCount() > 0)
            MeasList->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        PrintButton->Enable(MeasList->GetItemCount() > 0);
    });
}
