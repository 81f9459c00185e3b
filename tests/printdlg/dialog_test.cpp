// The real print dialog under the test display, on databases of the test server: its
// controls, the instrument and measurement lists, the Print button, the calendar's
// notifications, the refusals of an unconfigured plug-in and the way it closes.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/clntdata.h>
#include <wx/combobox.h>
#include <wx/generic/calctrlg.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "graphs/assaygraph.h"
#include "host/sample_template.h"
#include "plugin/globals.h"
#include "printing/qvprint.h"
#include "printing/vuvuvuvizo.h"
#include "tests/support/files.h"
#include "tests/support/client_database.h"
#include "tests/support/database_object.h"
#include "tests/support/firebird_env.h"
#include "tests/support/modal_windows.h"
#include "tests/support/sample_databases.h"
#include "tests/support/private_home.h"

namespace {

namespace fs = std::filesystem;
using qvtest::ReadFile;
using IBPP::Timestamp;
// Tests write `Row(serial, time, ..., note)` for this builder. Passing `std::nullopt` as the
// serial or the note stores an SQL NULL, which the lists treat differently from an empty string.
constexpr auto& Row = qvtest::MeasurementRow;

// A row of the instrument combo box: what it shows and the stored serial it carries (none
// for a NULL serial).
struct ComboRow {
    wxString text;
    std::optional<wxString> serial;
    bool operator==(const ComboRow& o) const { return text == o.text && serial == o.serial; }
    // The order exists so that tests can sort both the read and the expected rows before comparing
    // them. Text decides first, then the serial, and an empty optional sorts before any value:
    // {"", NULL} comes before {"", "1234"}, and of the two rows that show "432" the one storing
    // "0765432" comes before "1230432".
    bool operator<(const ComboRow& o) const
    {
        return text != o.text ? text < o.text : serial < o.serial;
    }
};

// One line of the measurement list. `id` is not visible to the user: it is the number the dialog
// attaches to the item, and the tests use it to tell rows apart that show the same time.
struct ListRow {
    wxString time;
    wxString note;
    long id;
};

// GoogleTest picks this operator up to print a row in a failure message. The shown text is quoted
// and the stored serial follows, as in "432"/0765432, or ""/NULL for the row without a serial.
std::ostream& operator<<(std::ostream& out, const ComboRow& row)
{
    return out << '"' << row.text.utf8_string() << "\"/"
               << (row.serial ? row.serial->utf8_string() : std::string("NULL"));
}

// Gives the text the list is expected to show for a time of day. It uses `FormatTime`, so the
// expectation follows the locale of the run instead of a fixed pattern. The date is a winter day
// on which every clock time exists; building 02:30 on the day of the spring change would yield
// another hour under a zone that skips it.
wxString TimeText(int h, int m, int s)
{
    return wxDateTime(1, wxDateTime::Jan, 2009, static_cast<wxDateTime::wxDateTime_t>(h),
                      static_cast<wxDateTime::wxDateTime_t>(m),
                      static_cast<wxDateTime::wxDateTime_t>(s))
        .FormatTime();
}

// What one report run showed: its filled page, the span of its graph and whether the
// graph holds survey samples at all (none: it loaded no instrument's day).
struct PrintedReport {
    wxString page;
    // Both ends are seconds since midnight, so 13:00:00 is 46800. They stay at -1 when no graph
    // existed as the report opened.
    int startSecond;
    int endSecond;
    bool survey;
};

// Stands in for the preview of every report run while it lives: notes what the run shows
// and lets it go on as if the preview had been closed at once.
struct ReportRecorder {
    // Declares the hook for dialogs as long as the recorder lives. The callback set in the
    // constructor captures `this`, so a recorder must stay where it was built and not be copied or
    // moved.
    qvtest::ModalWindows windows;
    std::vector<PrintedReport> reports;

    ReportRecorder()
    {
        // Called when a dialog is about to open. A dialog that is not a report frame is answered
        // with wxID_NONE and leaves no record, so the number of entries in `reports` equals the
        // number of report previews.
        windows.onOpen = [this](wxDialog& dialog) -> int {
            auto* report = dynamic_cast<TQvReportFrame*>(&dialog);
            if (report == nullptr)
                return wxID_NONE;
            // The page text is copied into the record here, so a test can examine it after the
            // report frame has gone. The span and the flag start at the values that mean "no
            // graph".
            PrintedReport seen{report->ReportText, -1, -1, false};
            if (AssayGraph != nullptr) {
                // Zooming to a span makes the automatic scaling look at it and 30 s beyond.
                seen.startSecond = AssayGraph->AutoScaleStart;
                // Takes the 30 s margin off again to get the span that was asked for. For a report
                // from 13:00:00 to 13:29:30 the scaling ends at 48600, and 48600 - 30 = 48570 is
                // 13:29:30.
                seen.endSecond = AssayGraph->AutoScaleEnd - 30;
                // A single flagged entry within the graph's length sets `survey` for good, because
                // the results are or-ed together. If no entry carries the flag it stays false.
                for (int s = 0; s < AssayGraph->TimeLength; ++s)
                    seen.survey |= (AssayGraph->TimeFlags[s] & FLAG_SURVEY) != 0;
            }
            reports.push_back(seen);
            return wxID_CANCEL;
        };
    }
};

// Fixture for the dialog tests. The dialog works on the globals `DB` and `Options`, so the fixture
// resets them around each test. A test normally connects, calls `NewDialog`, hands the host's
// values to `SetParams` and then reads the controls through the helpers. Those use `dialog_`
// without a null check, so `NewDialog` has to come before them.
class PrintDialog : public qvtest::PrivateHomeTest {
protected:
    // The base class goes first because it sets up the private home that the settings file lives
    // in. `InitDefaults` then wipes what an earlier test left in the global options. Display field
    // and template must both be non-empty, or `SetParams` would refuse with a message box;
    // `PrintRow` later swaps the template path for a real file.
    void SetUp() override
    {
        PrivateHomeTest::SetUp();
        Options.InitDefaults();
        Options.DisplayField = "NOTE";
        Options.TemplateName = "/srv/reports/protocol.zip";
    }

    // The dialog goes while the database is still connected, then the global connection is closed
    // so that the next test starts without one. Deleting a null pointer is harmless, which covers
    // a test that made no dialog.
    void TearDown() override
    {
        delete dialog_;
        DB.DisconnectDatabase();
    }

    // Opens the global connection that the dialog reads through. The assertion makes a return type
    // of void necessary, and its message carries the last database error.
    void Connect(const std::string& path)
    {
        ASSERT_EQ(qvtest::ConnectToServer(DB, path), DBERR_NONE) << LastDBError;
    }

    // Replaces the current dialog, so a pointer from an earlier call is dangling afterwards. The
    // constructor reads the saved window position from `Options`; a test that cares about the
    // position must set it before calling this. The size given here matters for centring, although
    // the sizers settle the final size.
    quorvan_printDialog* NewDialog()
    {
        delete dialog_;
        dialog_ = new quorvan_printDialog("VuVuvuvizo", wxDefaultPosition, wxSize(320, 440));
        return dialog_;
    }

    // Reads the combo box in its own order, so an index into the result is also a combo box row.
    // Several tests rely on that when they pass a found position back to `SetSelection`.
    std::vector<ComboRow> ComboRows() const
    {
        std::vector<ComboRow> rows;
        wxComboBox* combo = dialog_->DeviceCombo;
        for (unsigned i = 0; i < combo->GetCount(); ++i) {
            // The cast is unchecked and holds because the dialog attaches its serials as string
            // client data. A row without client data is the one for the NULL serial, which keeps
            // it distinct from the row of "1234", since both show an empty text.
            const auto* data = static_cast<wxStringClientData*>(combo->GetClientObject(i));
            rows.push_back({combo->GetString(i),
                            data != nullptr ? std::optional<wxString>(data->GetData())
                                            : std::nullopt});
        }
        return rows;
    }

    ComboRow Selected() const
    {
        // With nothing selected the result is a marker row that equals no expected row. A
        // comparison then fails with readable output, and the -1 of wxNOT_FOUND is not used as an
        // index.
        const int i = dialog_->DeviceCombo->GetSelection();
        if (i == wxNOT_FOUND)
            return {"<none>", wxString("<none>")};
        return ComboRows()[static_cast<size_t>(i)];
    }

    // Copies the list in display order: column 0 is the time, column 1 the note, and the item data
    // is the measurement's ID.
    std::vector<ListRow> ListRows() const
    {
        std::vector<ListRow> rows;
        wxListCtrl* list = dialog_->MeasList;
        for (long i = 0; i < list->GetItemCount(); ++i)
            rows.push_back({list->GetItemText(i, 0), list->GetItemText(i, 1),
                            static_cast<long>(list->GetItemData(i))});
        return rows;
    }

    // Sorted by ID so that a test can compare the contents of a day without depending on the order
    // of rows that have the same time.
    std::vector<long> ListedIds() const
    {
        std::vector<long> ids;
        for (const auto& row : ListRows())
            ids.push_back(row.id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Setting the date from code sends no calendar event, so the refill that a user's click would
    // trigger is called directly. Months come in as 1 to 12 while wxDateTime counts from 0, hence
    // February is 2 - 1 = 1.
    void ShowDay(int year, int month, int day)
    {
        dialog_->DayCalendar->SetDate(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day),
                                                 static_cast<wxDateTime::Month>(month - 1),
                                                 year));
        dialog_->ChangeSelection();
    }

    // A key typed into the calendar, handled by the calendar itself.
    void CalendarKey(int key)
    {
        // The event is handed straight to the calendar and needs no keyboard focus. Processing is
        // synchronous: when the helper returns, the calendar has moved its date, sent its own
        // notifications, and the dialog has refilled the list.
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.SetEventObject(dialog_->DayCalendar);
        dialog_->DayCalendar->ProcessWindowEvent(event);
    }

    // The point of the calendar's month arrow that hit-tests as `which`, or
    // wxDefaultPosition. The calendar places its arrows when it paints, so the dialog is
    // shown and given its first paint.
    wxPoint CalendarArrow(wxCalendarHitTestResult which)
    {
        // Searches for the arrow by asking the calendar itself, so no pixel position is written
        // into the tests. It repeats because a window that was just shown may not have been
        // painted yet.
        wxGenericCalendarCtrl* calendar = dialog_->DayCalendar;
        dialog_->Show();
        // Up to 500 rounds with a pause of 10 ms each give the window at least five seconds to
        // paint before the search gives up.
        for (int attempt = 0; attempt < 500; ++attempt) {
            calendar->Refresh();
            calendar->Update();
            wxYield();
            const wxSize size = calendar->GetClientSize();
            // The month arrows sit in the header, so scanning the upper third of the client area
            // is enough and keeps each round short. The first matching point from the top left is
            // returned.
            for (int y = 0; y < size.y / 3; ++y)
                for (int x = 0; x < size.x; ++x)
                    if (calendar->HitTest(wxPoint(x, y)) == which)
                        return wxPoint(x, y);
            wxMilliSleep(10);
        }
        return wxDefaultPosition;
    }

    // A press of the left mouse button on the calendar, handled by the calendar itself.
    void ClickCalendar(const wxPoint& where)
    {
        // Takes client coordinates, as `CalendarArrow` returns them. A press alone is sent,
        // without a release, because the generic calendar acts on the button going down.
        wxMouseEvent press(wxEVT_LEFT_DOWN);
        press.SetPosition(where);
        press.SetEventObject(dialog_->DayCalendar);
        dialog_->DayCalendar->ProcessWindowEvent(press);
    }

    // The instrument of combo box row `row`, picked as the user picks it.
    void SelectInstrument(int row)
    {
        // `SetSelection` changes the row without sending wxEVT_COMBOBOX, so the event is built by
        // hand. The row is set first, since the handler is expected to find the new selection
        // already in place, as after a real pick.
        dialog_->DeviceCombo->SetSelection(row);
        wxCommandEvent picked(wxEVT_COMBOBOX, ID_PROTOCOL_COMBO);
        picked.SetInt(row);
        picked.SetEventObject(dialog_->DeviceCombo);
        dialog_->DeviceCombo->ProcessWindowEvent(picked);
    }

    // Selects list row `row` and presses Print with the preview on: every report run
    // that follows is recorded instead of being shown.
    std::vector<PrintedReport> PrintRow(long row)
    {
        // These two options stay changed after the call, until the next `SetUp` resets them. The
        // preview has to be on because the recorder listens for the preview dialog.
        Options.PrintPreview = true;
        Options.TemplateName = wxString::FromUTF8(TemplateZip().string());
        // The run's work files go to a folder of the test's own.
        const char* tmp = std::getenv("TMPDIR");
        // The old value is copied before `setenv` runs, because the pointer from `getenv` may no
        // longer be valid afterwards. Later `tmp` is merely compared with null, to decide between
        // restoring the variable and removing it.
        const std::string previous = tmp != nullptr ? tmp : "";
        setenv("TMPDIR", home_.c_str(), 1);
        // The list allows one selected row, so this replaces the first row that a refill selects.
        dialog_->MeasList->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        // The recorder must exist before the click: the report is run inside `ProcessWindowEvent`,
        // and its preview is answered there. When the click returns, the records are complete.
        ReportRecorder recorder;
        wxCommandEvent click(wxEVT_BUTTON, ID_PROTOCOL_PRINT);
        click.SetEventObject(dialog_->PrintButton);
        dialog_->PrintButton->ProcessWindowEvent(click);
        if (tmp != nullptr)
            setenv("TMPDIR", previous.c_str(), 1);
        else
            unsetenv("TMPDIR");
        return recorder.reports;
    }

    // Written on first use and shared by later calls in the same test, such as the one that prints
    // for three instruments in turn.
    fs::path TemplateZip()
    {
        const fs::path zip = home_ / "template.zip";
        if (!fs::exists(zip))
            qvsample::WriteSampleTemplate(zip.string());
        return zip;
    }

    // Runs the dialog modally and calls act from inside its modal loop; a run that is
    // still going after ten seconds is ended and reported.
    bool RunModal(const std::function<void()>& act)
    {
        qvtest::ModalWindows windows(10000);
        // The action waits until the dialog really is modal. `ShowModal` blocks, so the action has
        // to be registered before it, and it is the action that must close the dialog and let the
        // call return.
        windows.When([&] { return dialog_->IsModal(); }, act);
        dialog_->ShowModal();
        return windows.Finished() && !windows.TimedOut();
    }

    // Owned by the fixture: `NewDialog` and `TearDown` delete it. Null until the first
    // `NewDialog`.
    quorvan_printDialog* dialog_ = nullptr;
};

// ---- construction -----------------------------------------------------------------------

// What a user sees of the new window: a fixed window with the plug-in's icon, an empty
// instrument list to pick from or type in, a calendar on today that starts its weeks on
// Monday and steps through the months in order, a two-column list of one selectable row,
// and Print disabled until a row is chosen.
TEST_F(PrintDialog, IsBuiltWithItsControlsTextsAndStyles)
{
    // No database is connected and `SetParams` is not called, so the checks below describe what
    // the constructor alone sets up.
    quorvan_printDialog* dialog = NewDialog();
    EXPECT_EQ(dialog->GetTitle(), "VuVuvuvizo");
    EXPECT_EQ(dialog->GetParent(), nullptr);
    EXPECT_FALSE(dialog->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(dialog->GetIcon().IsOk());

    EXPECT_EQ(dialog->InstrumentLabel->GetLabel(), "Instrument: ");
    EXPECT_EQ(dialog->DeviceCombo->GetCount(), 0u);
    EXPECT_FALSE(dialog->DeviceCombo->HasFlag(wxCB_READONLY));
    EXPECT_TRUE(dialog->DayCalendar->HasFlag(wxCAL_MONDAY_FIRST));
    EXPECT_TRUE(dialog->DayCalendar->HasFlag(wxCAL_SEQUENTIAL_MONTH_SELECTION));
    EXPECT_TRUE(dialog->DayCalendar->GetDate().IsSameDate(wxDateTime::Today()));
    EXPECT_TRUE(dialog->MeasList->HasFlag(wxLC_REPORT | wxLC_SINGLE_SEL));
    ASSERT_EQ(dialog->MeasList->GetColumnCount(), 2);
    wxListItem column;
    // `GetColumn` fills in just the fields named by the mask; without the text bit `GetText` would
    // have nothing to return.
    column.SetMask(wxLIST_MASK_TEXT);
    dialog->MeasList->GetColumn(0, column);
    EXPECT_EQ(column.GetText(), "Time");
    dialog->MeasList->GetColumn(1, column);
    EXPECT_EQ(column.GetText(), "Note");
    // `GetLabelText` leaves out mnemonic markers, so the check holds whether or not the button has
    // an access key.
    EXPECT_EQ(dialog->PrintButton->GetLabelText(), "Print");
    EXPECT_FALSE(dialog->PrintButton->IsEnabled());
    EXPECT_EQ(dialog->QuitButton->GetLabelText(), "Quit");

    // The sizers decide the size, not the constructor's 320 x 440.
    EXPECT_EQ(dialog->GetSize(), dialog->GetBestSize());
}

TEST_F(PrintDialog, OpensAtTheSavedPositionOrCentredInTheWorkArea)
{
    // The position is read while the dialog is constructed, so each half of the test sets the
    // options and then makes a new dialog.
    Options.WindowLeft = 250;
    Options.WindowTop = 120;
    EXPECT_EQ(NewDialog()->GetPosition(), wxPoint(250, 120));

    // A left edge of 0 counts as "nothing saved" even though the top is 300, and the dialog is
    // centred. The centring uses half of the constructor's 320 x 440, that is 160 and 220: a work
    // area of 1024 x 768 would give (512 - 160, 384 - 220) = (352, 164).
    Options.WindowLeft = 0;
    Options.WindowTop = 300;
    const wxRect area = wxGetClientDisplayRect();
    EXPECT_EQ(NewDialog()->GetPosition(),
              wxPoint(area.GetWidth() / 2 - 160, area.GetHeight() / 2 - 220));
}

// ---- the host's parameters ----------------------------------------------------------------

TEST_F(PrintDialog, AnUnconfiguredPluginShowsOnlyTheFirstMissingSettingsMessage)
{
    // The first case lacks both settings and expects the message about the display field, which
    // shows the order of the checks. The other two lack one setting each.
    const struct {
        const char* displayField;
        const char* templateName;
        const char* message;
    } cases[] = {
        {"", "", "Display field not selected! Please configure plugin."},
        {"", "/srv/reports/protocol.zip", "Display field not selected! Please configure plugin."},
        {"NOTE", "", "Template file not selected! Please configure plugin."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Options.DisplayField = c.displayField;
        Options.TemplateName = c.templateName;
        quorvan_printDialog* dialog = NewDialog();
        qvtest::ModalWindows windows;
        windows.realMessageBoxes = 1;
        // No connection is open in this test, so the refusal rests on the settings alone. A false
        // result tells the caller not to show the dialog.
        EXPECT_FALSE(dialog->SetParams("12345678", 2009, 1, 31));
        ASSERT_EQ(windows.boxes.size(), 1u);
        EXPECT_TRUE(windows.boxes[0].shown);
        EXPECT_EQ(windows.boxes[0].caption, "Error");
        EXPECT_EQ(windows.boxes[0].message, c.message);
        // The mask isolates the icon bits, so the check does not depend on which buttons the box
        // has.
        EXPECT_EQ(windows.boxes[0].style & wxICON_MASK, wxICON_ERROR);
        EXPECT_FALSE(windows.boxes[0].hasParent);
        EXPECT_FALSE(dialog->IsShown());
        // The host's day, 31 January 2009, is not applied once the call is refused; the calendar
        // is still on the day it was built with.
        EXPECT_TRUE(dialog->DayCalendar->GetDate().IsSameDate(wxDateTime::Today()));
    }
}

TEST_F(PrintDialog, AHostDayThatIsZeroOrNoRealDayLeavesTheCalendarOnToday)
{
    // Two instruments are stored so that preselecting "12345678" is a real choice and not the sole
    // row.
    Connect(qvtest::NewSampleDatabase("printdlg_hostday", [](qvsample::SampleDatabase& db) {
        db.AddMeasurement(Row("AB-17", Timestamp(2009, 1, 31, 9, 0, 0), 1, "a"));
        db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 9, 0, 0), 1, "b"));
    }));
    // `today` marks the days that must be ignored: a zero in each position in turn, 31 April,
    // month 13, and 29 February in 2009. The same 29 February is accepted for 2008, a leap year,
    // so the check follows the real calendar and not a fixed length of months.
    const struct {
        int year, month, day;
        bool today;
    } cases[] = {
        {2009, 1, 31, false}, {0, 1, 31, true},   {2009, 0, 31, true}, {2009, 1, 0, true},
        {2009, 4, 31, true},  {2009, 13, 1, true}, {2009, 2, 29, true}, {2008, 2, 29, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        // A new dialog for each case puts the calendar back on today; otherwise a valid day from
        // an earlier case would still be showing.
        quorvan_printDialog* dialog = NewDialog();
        // An unusable day is no reason to refuse: the call succeeds and the calendar simply is not
        // moved.
        ASSERT_TRUE(dialog->SetParams("12345678", c.year, c.month, c.day));
        const wxDateTime shown = dialog->DayCalendar->GetDate();
        if (c.today)
            EXPECT_TRUE(shown.IsSameDate(wxDateTime::Today()));
        else
            EXPECT_TRUE(shown.IsSameDate(wxDateTime(static_cast<wxDateTime::wxDateTime_t>(c.day),
                                                    static_cast<wxDateTime::Month>(c.month - 1),
                                                    c.year)));
        // The instrument is preselected whatever the day.
        EXPECT_EQ(Selected(), (ComboRow{"5678", wxString("12345678")}));
    }
}

// ---- the instruments ----------------------------------------------------------------------

TEST_F(PrintDialog, InstrumentsShowTheirSerialsAndAreSelectedByTheirStoredText)
{
    // The serials are picked so that shown texts collide. The all-digit ones lose their first four
    // characters: "12345678" shows "5678", "1234" shows nothing, and both "0765432" and "1230432"
    // show "432". "AB-17" is shown whole. The NULL serial shows an empty text too, so the text
    // cannot identify an instrument.
    Connect(qvtest::NewSampleDatabase("printdlg_serials", [](qvsample::SampleDatabase& db) {
        for (const char* serial : {"12345678", "123456", "1234", "AB-17", "0765432", "1230432"})
            db.AddMeasurement(Row(std::string(serial), Timestamp(2009, 1, 31, 9, 0, 0), 1,
                                  std::nullopt));
        db.AddMeasurement(Row(std::nullopt, Timestamp(2009, 1, 31, 9, 0, 0), 1, std::nullopt));
    }));
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));

    std::vector<ComboRow> rows = ComboRows();
    std::vector<ComboRow> expected = {
        {"5678", wxString("12345678")}, {"56", wxString("123456")}, {"", wxString("1234")},
        {"AB-17", wxString("AB-17")},   {"432", wxString("0765432")},
        {"432", wxString("1230432")},   {"", std::nullopt}};
    // Both sides are sorted because the test makes no demand on the order in which the instruments
    // are listed.
    std::sort(rows.begin(), rows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rows, expected);

    // The host's serial selects its own row, and a refill keeps it, even where two rows
    // show the same text; the result is the stored serial that the list query sends.
    for (const char* serial : {"12345678", "1234", "AB-17", "0765432", "1230432"}) {
        SCOPED_TRACE(serial);
        const ComboRow own{DeviceRowText(serial), wxString(serial)};
        // Called with a serial, the refill selects that instrument; called with an empty string,
        // it keeps the one selected before. Both return the stored serial of the selected row, so
        // "0765432" comes back with its leading zero and not as the "432" on show.
        EXPECT_EQ(dialog->GetAllDevices(serial), serial);
        EXPECT_EQ(Selected(), own);
        EXPECT_EQ(dialog->GetAllDevices(""), serial);
        EXPECT_EQ(Selected(), own);
    }

    // The row of the NULL serial stays selected across a refill and sends nothing.
    rows = ComboRows();
    // The search compares the serial as well as the text, since the row of "1234" shows the same
    // empty text.
    const auto nullRow = std::find(rows.begin(), rows.end(), ComboRow{"", std::nullopt});
    ASSERT_NE(nullRow, rows.end());
    dialog->DeviceCombo->SetSelection(static_cast<int>(nullRow - rows.begin()));
    // An empty result is ambiguous, so `SelectedSerial` reports the missing serial through its
    // return value.
    EXPECT_EQ(dialog->GetAllDevices(""), "");
    EXPECT_EQ(Selected(), (ComboRow{"", std::nullopt}));
    wxString none;
    EXPECT_FALSE(dialog->SelectedSerial(&none));

    // A serial the database does not hold selects the first instrument.
    dialog->GetAllDevices("AB-17");
    // An unknown serial differs from an empty one: it does not keep the selection on "AB-17" but
    // moves it to row 0.
    dialog->GetAllDevices("99999999");
    EXPECT_EQ(dialog->DeviceCombo->GetSelection(), 0);
    // A preselection matches the stored text only, never the number it reads as.
    dialog->GetAllDevices("AB-17");
    // As a number this equals "0765432", yet the stored text has a leading zero, so it must not
    // match.
    dialog->GetAllDevices("765432");
    EXPECT_EQ(dialog->DeviceCombo->GetSelection(), 0);

    // Without a connection the combo box is emptied and the list stays as it was.
    dialog->GetAllDevices("12345678");
    // The measurements of this test have NULL notes and are not listed, so the list is empty here.
    // The hand-made row serves as a marker: a count of 1 after the failed refill proves that the
    // list was neither cleared nor filled.
    dialog->MeasList->InsertItem(0, "kept");
    DB.DisconnectDatabase();
    EXPECT_EQ(dialog->GetAllDevices("12345678"), "");
    EXPECT_EQ(dialog->DeviceCombo->GetCount(), 0u);
    dialog->ChangeSelection();
    EXPECT_EQ(dialog->MeasList->GetItemCount(), 1);
    // The marker row was inserted without being selected, so Print stays off.
    EXPECT_FALSE(dialog->PrintButton->IsEnabled());
}

TEST_F(PrintDialog, WithNoInstrumentsBothListsStayEmpty)
{
    Connect(qvtest::NewSampleDatabase("printdlg_empty", [](qvsample::SampleDatabase&) {}));
    quorvan_printDialog* dialog = NewDialog();
    // A database without measurements is not a refusal; the dialog opens with empty lists.
    ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
    EXPECT_EQ(dialog->DeviceCombo->GetCount(), 0u);
    EXPECT_EQ(dialog->GetAllDevices(""), "");
    EXPECT_FALSE(dialog->PrintButton->IsEnabled());
}

// ---- the measurements ---------------------------------------------------------------------

TEST_F(PrintDialog, TheListHoldsTheNotedMeasurementsOfTheChosenDayFromMidnightToMidnight)
{
    const std::string s = "12345678";
    Connect(qvtest::NewSampleDatabase("printdlg_days", [&](qvsample::SampleDatabase& db) {
        // The numbers at the line ends are the IDs, given in the order of insertion. The first
        // rows surround 31 January 2009: one second before midnight is out, midnight itself is in,
        // 23:59:59 is in and the next midnight is out. An empty note is listed, a NULL note is
        // not.
        db.AddMeasurement(Row(s, Timestamp(2009, 1, 30, 23, 59, 59), 1, "day before"));  // 1
        db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 0, 0, 0), 1, "midnight"));        // 2
        db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 12, 0, 0), 1, ""));               // 3
        db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 12, 30, 0), 1, "twin a"));        // 4
        db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 12, 30, 0), 1, "twin b"));        // 5
        db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 13, 0, 0), 1, std::nullopt));     // 6
        db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 23, 59, 59), 1, "last"));         // 7
        db.AddMeasurement(Row(s, Timestamp(2009, 2, 1, 0, 0, 0), 1, "next midnight"));    // 8
        db.AddMeasurement(Row("AB-17", Timestamp(2009, 1, 31, 12, 0, 0), 1, "other"));    // 9
        // From here on the rows sit in pairs on either side of a turn of the year or month, to
        // catch a wrong end of the day: 31 December, 28 February of a common year and 29 February
        // of a leap year.
        db.AddMeasurement(Row(s, Timestamp(2008, 12, 31, 23, 59, 59), 1, "eve"));         // 10
        db.AddMeasurement(Row(s, Timestamp(2009, 1, 1, 0, 0, 0), 1, "new year"));         // 11
        db.AddMeasurement(Row(s, Timestamp(2009, 2, 28, 23, 59, 59), 1, "end of Feb"));   // 12
        db.AddMeasurement(Row(s, Timestamp(2009, 3, 1, 0, 0, 0), 1, "1 March"));          // 13
        db.AddMeasurement(Row(s, Timestamp(2008, 2, 29, 10, 0, 0), 1, "leap day"));       // 14
        db.AddMeasurement(Row(s, Timestamp(2008, 3, 1, 0, 0, 0), 1, "1 March 2008"));     // 15
    }));
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams(wxString::FromUTF8(s), 2009, 1, 31));

    const std::vector<ListRow> rows = ListRows();
    // The five are the IDs 2, 3, 4, 5 and 7. ID 6 has a NULL note and ID 9 belongs to another
    // instrument.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].time, TimeText(0, 0, 0));
    EXPECT_EQ(rows[0].note, "midnight");
    EXPECT_EQ(rows[0].id, 2);
    EXPECT_EQ(rows[1].note, "") << "an empty note is listed";
    EXPECT_EQ(rows[1].id, 3);
    EXPECT_EQ(rows[2].time, TimeText(12, 30, 0));
    EXPECT_EQ(rows[3].time, TimeText(12, 30, 0));
    // The two rows have equal times, so their order is open; the sum 4 + 5 = 9 accepts both
    // orders.
    EXPECT_EQ(rows[2].id + rows[3].id, 4 + 5) << "both twins, in either order";
    EXPECT_EQ(rows[4].time, TimeText(23, 59, 59));
    EXPECT_EQ(rows[4].id, 7);
    EXPECT_TRUE(dialog->PrintButton->IsEnabled());
    // A refill selects the first row, which is why Print is enabled before the user has clicked
    // anything.
    EXPECT_EQ(dialog->MeasList->GetItemState(0, wxLIST_STATE_SELECTED), wxLIST_STATE_SELECTED);

    // Each day must list the row on its own side of midnight: 28 February 2009 holds ID 12 and not
    // 13, which falls on 1 March at 00:00:00. 1 February shows that its midnight row, absent from
    // 31 January, is not lost. The last day has no rows.
    const struct {
        int year, month, day;
        std::vector<long> ids;
    } days[] = {
        {2008, 12, 31, {10}},
        {2009, 2, 28, {12}},
        {2008, 2, 29, {14}},
        {2009, 2, 1, {8}},
        {2009, 3, 2, {}},
    };
    for (const auto& d : days) {
        SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day);
        ShowDay(d.year, d.month, d.day);
        EXPECT_EQ(ListedIds(), d.ids);
        EXPECT_EQ(dialog->PrintButton->IsEnabled(), !d.ids.empty());
    }
}

// The list shows one line a row: a note's line breaks and tabs show there as blanks, one
// for each line break (a CR LF pair is one), while the report gets the note as stored.
TEST_F(PrintDialog, LineBreaksAndTabsOfANoteShowAsBlanksInTheListOnly)
{
    // A CR LF pair gives one blank, so two pairs give two, while LF followed by CR is two separate
    // breaks. Breaks at the ends become blanks and are not trimmed. The last case has letters of
    // several UTF-8 bytes, which must come through unchanged.
    const struct {
        const char* stored;
        const char* listed;
    } cases[] = {
        {"Pit 3\r\nwall\tnorth", "Pit 3 wall north"},
        {"LF\nalone", "LF alone"},
        {"CR\ralone", "CR alone"},
        {"two\r\n\r\nbreaks", "two  breaks"},
        {"LF then CR\n\ris two", "LF then CR  is two"},
        {"\r\nat both ends\n", " at both ends "},
        {"\xC5\xA0tola\t\xC4\x8D\xC3\xADslo 2", "\xC5\xA0tola \xC4\x8D\xC3\xADslo 2"},
    };
    Connect(qvtest::NewSampleDatabase("printdlg_breaks", [&](qvsample::SampleDatabase& db) {
        // Each note gets its own minute, from 9:00 on, so the list's order in time equals the
        // order of the cases and row i can be compared with case i.
        int minute = 0;
        for (const auto& c : cases)
            db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 9, minute++, 0), 1,
                                  std::string(c.stored)));
    }));
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
    const std::vector<ListRow> rows = ListRows();
    ASSERT_EQ(rows.size(), std::size(cases));
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].note, wxString::FromUTF8(cases[i].listed)) << "row " << i;

    // Row 0 holds the note with a CR LF and a tab; the report page must contain exactly those
    // characters, not the blanks of the list.
    const std::vector<PrintedReport> reports = PrintRow(0);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].page.Find(wxString::FromUTF8(cases[0].stored)), wxNOT_FOUND)
        << reports[0].page;
}

TEST_F(PrintDialog, ADisplayFieldThatIsNotAListedPlainNameGivesAnEmptyList)
{
    Connect(qvtest::NewSampleDatabase("printdlg_fields", [](qvsample::SampleDatabase& db) {
        // The note and the remark hold different texts, so the check can tell which column the
        // list was filled from.
        qvsample::Measurement m = Row("12345678", Timestamp(2009, 1, 31, 9, 0, 0), 1, "note");
        m.remark = "remark";
        db.AddMeasurement(m);
        db.AddDescriptionName(std::string("MY NOTE"));
    }));
    // A name must match a listed one exactly, so lower-case "note" fails. "MY NOTE" was added to
    // the listed names above; what rules it out is its blank.
    const struct {
        const char* field;
        bool listed;
    } cases[] = {
        {"NOTE", true}, {"REMARK", true}, {"OPERATOR", false}, {"note", false},
        {"MY NOTE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        Options.DisplayField = c.field;
        quorvan_printDialog* dialog = NewDialog();
        ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
        EXPECT_EQ(dialog->MeasList->GetItemCount(), c.listed ? 1 : 0);
        EXPECT_EQ(dialog->PrintButton->IsEnabled(), c.listed);
        if (c.listed) {
            // One side is made a std::string so that the texts are compared and not two pointers.
            EXPECT_EQ(ListRows()[0].note, c.field == std::string("NOTE") ? "note" : "remark");
        }
    }
}

// ---- the Print button and the calendar ----------------------------------------------------

TEST_F(PrintDialog, PrintIsEnabledWhileARowIsSelectedAndAfterARefillWithRows)
{
    Connect(qvtest::NewSampleDatabase("printdlg_button", [](qvsample::SampleDatabase& db) {
        db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 9, 0, 0), 1, "a"));
        db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 10, 0, 0), 1, "b"));
    }));
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
    ASSERT_TRUE(dialog->PrintButton->IsEnabled());

    wxListCtrl* list = dialog->MeasList;
    // The second argument is the new state and the third the bits to change, so 0 with the
    // selected bit clears the selection.
    list->SetItemState(0, 0, wxLIST_STATE_SELECTED);
    EXPECT_FALSE(dialog->PrintButton->IsEnabled()) << "deselected";
    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_TRUE(dialog->PrintButton->IsEnabled()) << "selected";

    CalendarKey(WXK_RIGHT);   // 1 February: no rows
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_FALSE(dialog->PrintButton->IsEnabled()) << "refilled empty";
    // Back on 31 January both rows return, and the refill's own selection turns Print on again
    // without a click.
    CalendarKey(WXK_LEFT);
    EXPECT_EQ(list->GetItemCount(), 2);
    EXPECT_TRUE(dialog->PrintButton->IsEnabled()) << "refilled with rows";
}

TEST_F(PrintDialog, EveryChangeOfTheCalendarsDateRefreshesTheList)
{
    Connect(qvtest::NewSampleDatabase("printdlg_calendar", [](qvsample::SampleDatabase& db) {
        db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 9, 0, 0), 1, "31 Jan"));   // 1
        db.AddMeasurement(Row("12345678", Timestamp(2009, 2, 1, 9, 0, 0), 1, "1 Feb"));     // 2
        db.AddMeasurement(Row("12345678", Timestamp(2010, 1, 31, 9, 0, 0), 1, "2010"));     // 3
        db.AddMeasurement(Row("12345678", Timestamp(2009, 2, 28, 9, 0, 0), 1, "28 Feb"));   // 4
        db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 30, 9, 0, 0), 1, "30 Jan"));   // 5
    }));
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
    ASSERT_EQ(ListedIds(), std::vector<long>{1});

    // The steps build on each other: each key starts from the date the one before it left.
    // Together they change the year, the month along with the day, the day alone, and the month
    // alone. Page down from 30 January 2009 lands on 28 February, because that month has no 30th.
    const struct {
        const char* what;
        int key;
        wxDateTime shown;
        std::vector<long> ids;
    } steps[] = {
        {"year on", '+', wxDateTime(31, wxDateTime::Jan, 2010), {3}},
        {"year back", '-', wxDateTime(31, wxDateTime::Jan, 2009), {1}},
        {"next day, next month", WXK_RIGHT, wxDateTime(1, wxDateTime::Feb, 2009), {2}},
        {"back a day and a month", WXK_LEFT, wxDateTime(31, wxDateTime::Jan, 2009), {1}},
        {"day before", WXK_LEFT, wxDateTime(30, wxDateTime::Jan, 2009), {5}},
        {"next month", WXK_PAGEDOWN, wxDateTime(28, wxDateTime::Feb, 2009), {4}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        CalendarKey(step.key);
        EXPECT_TRUE(dialog->DayCalendar->GetDate().IsSameDate(step.shown));
        EXPECT_EQ(ListedIds(), step.ids);
    }
}

// Stepping from December to January changes the year, and the calendar then sends only
// the year's notification.
TEST_F(PrintDialog, TheCalendarsArrowsRefillTheListAcrossTheTurnOfTheYear)
{
    Connect(qvtest::NewSampleDatabase("printdlg_newyear", [](qvsample::SampleDatabase& db) {
        db.AddMeasurement(Row("12345678", Timestamp(2023, 12, 31, 9, 0, 0), 1, "December"));
        db.AddMeasurement(Row("12345678", Timestamp(2024, 1, 31, 9, 0, 0), 1, "January"));
    }));
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2023, 12, 31));
    ASSERT_EQ(ListedIds(), std::vector<long>{1});

    // Finding the arrows also shows and paints the dialog, which the clicks below depend on. Both
    // points are looked up before the first click changes the month.
    const wxPoint next = CalendarArrow(wxCAL_HITTEST_INCMONTH);
    const wxPoint previous = CalendarArrow(wxCAL_HITTEST_DECMONTH);
    ASSERT_NE(next, wxDefaultPosition) << "the calendar shows no arrow to the next month";
    ASSERT_NE(previous, wxDefaultPosition) << "the calendar shows no arrow back";

    // Both months have a 31st, so the day number survives the step and the two stored rows are hit
    // exactly.
    ClickCalendar(next);
    EXPECT_TRUE(dialog->DayCalendar->GetDate().IsSameDate(wxDateTime(31, wxDateTime::Jan, 2024)));
    EXPECT_EQ(ListedIds(), std::vector<long>{2});
    EXPECT_TRUE(dialog->PrintButton->IsEnabled());

    ClickCalendar(previous);
    EXPECT_TRUE(dialog->DayCalendar->GetDate().IsSameDate(wxDateTime(31, wxDateTime::Dec, 2023)));
    EXPECT_EQ(ListedIds(), std::vector<long>{1});
}

// Times are listed as they are stored. Under Central European time (the test program runs
// with TZ=Europe/Prague) 02:30 on 31 March 2024 never happened on the clock: read as local
// time it would become 03:30 and look like the next row.
TEST_F(PrintDialog, TimesInsideTheSpringForwardGapAreListedAsStored)
{
    // A precondition of the test: in a zone without this gap 02:30 would be an ordinary time, and
    // the checks below would pass without proving anything.
    ASSERT_STREQ(std::getenv("TZ"), "Europe/Prague");
    const std::string s = "12345678";
    Connect(qvtest::NewSampleDatabase("printdlg_gap", [&](qvsample::SampleDatabase& db) {
        db.AddMeasurement(Row(s, Timestamp(2024, 3, 31, 1, 59, 59), 3, "before"));       // 1
        db.AddMeasurement(Row(s, Timestamp(2024, 3, 31, 2, 30, 0), 3, "in the gap"));    // 2
        db.AddMeasurement(Row(s, Timestamp(2024, 3, 31, 3, 30, 0), 3, "after the gap")); // 3
    }));
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams(wxString::FromUTF8(s), 2024, 3, 31));

    const std::vector<ListRow> rows = ListRows();
    // Three separate rows must appear. If the middle one were shifted by the missing hour, it
    // would show 3:30 just like the last.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].time, TimeText(1, 59, 59));
    EXPECT_EQ(rows[1].time, TimeText(2, 30, 0));
    EXPECT_EQ(rows[1].note, "in the gap");
    EXPECT_EQ(rows[2].time, TimeText(3, 30, 0));

    // The report's span comes from the stored times too.
    const std::vector<PrintedReport> reports = PrintRow(1);
    // Printing the middle row gives a span from the first row to the one after it: 01:59:59 is
    // second 7199 and 03:30:00 is second 12600, counted on the stored clock without the skipped
    // hour.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].startSecond, 1 * 3600 + 59 * 60 + 59);
    EXPECT_EQ(reports[0].endSecond, 3 * 3600 + 30 * 60);
}

// ---- the sample database ------------------------------------------------------------------

// Each instrument of the sample, whatever its serial, lists its own noted measurements of
// the day and prints them with the graph of exactly its group's time that day.
TEST_F(PrintDialog, EachInstrumentOfTheSampleListsAndPrintsItsOwnMeasurements)
{
    const std::string path = qvtest::NewDatabasePath("printdlg_sample");
    qvsample::CreateDefaultSample(qvtest::ServerTarget(path));
    Connect(path);

    // The second case has a single measurement, so its graph starts and ends at 15:10:00, second
    // 54600. The first runs from 46800 to 48570. In the third, 8:52:10 is second 31930 and
    // 12:15:00 is second 44100.
    const struct {
        const char* serial;
        int month, day;
        const char* note;            // of the row printed
        std::vector<wxString> notes; // the day's list, in time order
        int startSecond, endSecond;  // the graph's span
    } cases[] = {
        {"AB-17", 6, 11, "Clay pit edge", {"Clay pit edge", "Clay pit"},
         13 * 3600, 13 * 3600 + 29 * 60 + 30},
        {"0765432", 6, 12, "Cellar floor", {"Cellar floor"}, 15 * 3600 + 10 * 60,
         15 * 3600 + 10 * 60},
        // From the group's first measurement of the day (the pad check at 08:52:10) to its
        // next noted one on the same day and instrument, although rows of the same group
        // stored before it are later (12:40 of this instrument, 12:00 of an unknown one,
        // 15:10 on the next day of 0765432).
        {"12345678", 6, 11, "Trench T2, no GPS signal",
         {"Calibration pad check", "Outcrop, granite boulder", "Profile P1 start",
          "Trench T2, no GPS signal", "Spectra at the dump", "Trench T2, second pit",
          "Trench T3"},
         8 * 3600 + 52 * 60 + 10, 12 * 3600 + 15 * 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        quorvan_printDialog* dialog = NewDialog();
        ASSERT_TRUE(dialog->SetParams(c.serial, 2024, c.month, c.day));
        EXPECT_EQ(Selected(), (ComboRow{DeviceRowText(c.serial), wxString(c.serial)}));
        std::vector<wxString> notes;
        for (const ListRow& row : ListRows())
            notes.push_back(row.note);
        ASSERT_EQ(notes, c.notes);

        // The position in the list serves as the row to print. The assertion before it guarantees
        // that the note is present, so the search cannot run off the end.
        const long row = std::find(notes.begin(), notes.end(), c.note) - notes.begin();
        const std::vector<PrintedReport> reports = PrintRow(row);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].page.Find(wxString::FromUTF8(c.note)), wxNOT_FOUND);
        EXPECT_EQ(reports[0].startSecond, c.startSecond);
        EXPECT_EQ(reports[0].endSecond, c.endSecond);
        // A span alone could be right with an empty graph; the survey flag shows that samples of
        // the instrument were loaded.
        EXPECT_TRUE(reports[0].survey) << "the graph shows the instrument's own day";
    }

    // The row of the NULL serial lists nothing: no query can match a NULL.
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2024, 6, 11));
    const std::vector<ComboRow> rows = ComboRows();
    const auto nullRow = std::find(rows.begin(), rows.end(), ComboRow{"", std::nullopt});
    ASSERT_NE(nullRow, rows.end());
    // Goes through the combo box event, so the empty list is the result of the dialog's own refill
    // and not of the test's setup.
    SelectInstrument(static_cast<int>(nullRow - rows.begin()));
    EXPECT_EQ(Selected(), (ComboRow{"", std::nullopt}));
    EXPECT_FALSE(dialog->PrintButton->IsEnabled());

    // Picked in the combo box, 0765432 (shown as 432) stays selected and lists its day.
    const auto own = std::find(rows.begin(), rows.end(), ComboRow{"432", wxString("0765432")});
    ASSERT_NE(own, rows.end());
    // The day is changed while the NULL instrument is still selected, so the row that appears next
    // comes from picking the instrument.
    ShowDay(2024, 6, 12);
    SelectInstrument(static_cast<int>(own - rows.begin()));
    EXPECT_EQ(Selected(), (ComboRow{"432", wxString("0765432")}));
    ASSERT_EQ(ListRows().size(), 1u);
    EXPECT_EQ(ListRows()[0].note, "Cellar floor");
}

// ---- printing and closing ----------------------------------------------------------------

TEST_F(PrintDialog, PrintForAMeasurementDeletedMeanwhileStartsNoReport)
{
    const std::string path =
        qvtest::NewSampleDatabase("printdlg_deleted", [](qvsample::SampleDatabase& db) {
            db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 9, 0, 0), 1, "gone"));
        });
    Connect(path);
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
    ASSERT_EQ(dialog->MeasList->GetItemCount(), 1);
    {
        // A second connection deletes the row and commits, so the dialog still lists a measurement
        // that the database no longer has. The inner block releases this connection before the
        // click.
        IBPP::Database db = qvtest::Attach(path);
        IBPP::Transaction tr = IBPP::TransactionFactory(db);
        tr->Start();
        IBPP::StatementFactory(db, tr)->Execute("DELETE FROM DB_MEAS");
        tr->Commit();
    }
    // Counts the program's top-level windows before and after the click, so a report frame would
    // be noticed even if it were created and not shown.
    const size_t windows = wxTopLevelWindows.GetCount();
    wxCommandEvent click(wxEVT_BUTTON, ID_PROTOCOL_PRINT);
    click.SetEventObject(dialog->PrintButton);
    dialog->PrintButton->ProcessWindowEvent(click);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows) << "no report window was made";
    // Finding no measurement is not treated as a connection failure; the dialog can go on being
    // used.
    EXPECT_TRUE(DB.IsConnected());
}

TEST_F(PrintDialog, DatabaseFailuresGoToStandardOutputAndNothingIsShown)
{
    // GHOST is listed as a description column that DB_MEAS does not have.
    Connect(qvtest::NewSampleDatabase("printdlg_failures", [](qvsample::SampleDatabase& db) {
        db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 9, 0, 0), 1, "a"));
        db.AddDescriptionName(std::string("GHOST"));
    }));
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
    ASSERT_EQ(dialog->MeasList->GetItemCount(), 1);

    qvtest::ModalWindows modal;
    const size_t windows = wxTopLevelWindows.GetCount();
    // Set after the dialog was filled, so a row from the "NOTE" column is selected and Print gets
    // as far as its own query, which then fails on the missing column.
    Options.DisplayField = "GHOST";
    testing::internal::CaptureStdout();
    wxCommandEvent click(wxEVT_BUTTON, ID_PROTOCOL_PRINT);
    click.SetEventObject(dialog->PrintButton);
    dialog->PrintButton->ProcessWindowEvent(click);
    const std::string lookup = testing::internal::GetCapturedStdout();
    // The server's message names the unknown column, which is how the test recognises that the
    // failure was reported.
    EXPECT_NE(lookup.find("GHOST"), std::string::npos) << lookup;
    EXPECT_EQ(lookup.back(), '\n');
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows) << "no report window was made";

    testing::internal::CaptureStdout();
    // The refill reads the instruments first and the measurements second. The second query fails,
    // so the combo box keeps its one instrument while Print goes off.
    dialog->ChangeSelection();
    const std::string refill = testing::internal::GetCapturedStdout();
    EXPECT_NE(refill.find("GHOST"), std::string::npos) << refill;
    EXPECT_FALSE(dialog->PrintButton->IsEnabled());
    EXPECT_EQ(dialog->DeviceCombo->GetCount(), 1u) << "the instruments were read before";
    EXPECT_TRUE(modal.boxes.empty());
}

TEST_F(PrintDialog, ClosingStoresThePositionSavesTheSettingsAndDisconnects)
{
    const std::string path =
        qvtest::NewSampleDatabase("printdlg_close", [](qvsample::SampleDatabase& db) {
            db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 9, 0, 0), 1, "a"));
        });
    // Two ways to close that must have the same effect: the Quit button's event and the window's
    // own close.
    const struct {
        const char* how;
        std::function<void(quorvan_printDialog*)> close;
    } cases[] = {
        {"Quit button",
         [](quorvan_printDialog* dialog) {
             wxCommandEvent click(wxEVT_BUTTON, ID_PROTOCOL_QUIT);
             click.SetEventObject(dialog->QuitButton);
             dialog->QuitButton->ProcessWindowEvent(click);
         }},
        {"close box", [](quorvan_printDialog* dialog) { dialog->Close(); }},
    };
    int left = 230;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Without this the text saved by the first case could satisfy the second. The connection
        // is opened again below for the same reason: closing the dialog ended it.
        fs::remove(UserFile());
        Connect(path);
        quorvan_printDialog* dialog = NewDialog();
        ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
        // The two cases use 250 and 270, so a position left over in the options from the first
        // cannot pass for the second.
        left += 20;
        wxPoint where;
        ASSERT_TRUE(RunModal([&] {
            // Moving happens inside the modal loop, and the position is read back before closing,
            // since that is the one the dialog has to store.
            dialog->Move(left, 140);
            where = dialog->GetPosition();
            c.close(dialog);
        })) << "the modal run did not end";
        EXPECT_FALSE(dialog->IsShown());
        EXPECT_FALSE(DB.IsConnected());
        EXPECT_EQ(Options.WindowLeft, where.x);
        EXPECT_EQ(Options.WindowTop, where.y);
        // Confirms that the window really went where it was sent; the text searched for in the
        // file below is built from `left`, not from the position read back.
        EXPECT_EQ(where, wxPoint(left, 140));
        const std::string saved = ReadFile(UserFile());
        for (const std::string& value :
             {"WindowLeft=" + std::to_string(left), std::string("WindowTop=140"),
              std::string("DisplayField=NOTE"),
              std::string("TemplateName=/srv/reports/protocol.zip")})
            EXPECT_NE(saved.find(value), std::string::npos) << value << " in:\n" << saved;
    }
}

TEST_F(PrintDialog, ChangingTheDayAlsoPicksUpInstrumentsAddedMeanwhile)
{
    const std::string path =
        qvtest::NewSampleDatabase("printdlg_new_instrument", [](qvsample::SampleDatabase& db) {
            db.AddMeasurement(Row("12345678", Timestamp(2009, 1, 31, 9, 0, 0), 1, "first"));
        });
    Connect(path);
    quorvan_printDialog* dialog = NewDialog();
    ASSERT_TRUE(dialog->SetParams("12345678", 2009, 1, 31));
    ASSERT_EQ(dialog->DeviceCombo->GetCount(), 1u);
    // Written through a separate connection and committed, as another program would do it while
    // the dialog is open. The statement bypasses the sample helpers, so it names its own ID.
    qvtest::ExecuteCommitted(qvtest::Attach(path),
                             "INSERT INTO DB_MEAS (ID, GROUP_ID, DATE_TIME, SERIAL, NOTE) "
                             "VALUES (2, 2, '2009-02-01 09:00:00', '87654321', 'later')");
    // The new measurement lies on the day being shown next, but it is the refill of the combo box
    // that the test looks at.
    ShowDay(2009, 2, 1);
    std::vector<ComboRow> rows = ComboRows();
    std::sort(rows.begin(), rows.end());
    EXPECT_EQ(rows, (std::vector<ComboRow>{{"4321", wxString("87654321")},
                                           {"5678", wxString("12345678")}}));
    // The selection follows the stored serial, so the added instrument does not take it over even
    // if the row numbers shift.
    EXPECT_EQ(Selected(), (ComboRow{"5678", wxString("12345678")}));
}

}  // namespace
