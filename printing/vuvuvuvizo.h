// The print dialog: the user picks an instrument, a day and one noted measurement of that
// instrument and day, and prints its protocol. The two lists are refilled from the
// database on every change of instrument or day; Print works out the time span that the
// report's graph shows and runs the report in a child window.
#ifndef QV_PRINTING_VUVUVUVIZO_H
#define QV_PRINTING_VUVUVUVIZO_H

#include <wx/arrstr.h>
#include <wx/datetime.h>
#include <wx/dialog.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxButton;
class wxCalendarEvent;
class wxComboBox;
class wxGenericCalendarCtrl;
class wxListCtrl;
class wxListEvent;
class wxPanel;
class wxStaticText;

enum {
    ID_PROTOCOL_COMBO = 102,
    ID_PROTOCOL_PRINT = 103,
    ID_PROTOCOL_QUIT = 104,
    ID_PROTOCOL_PANEL = 106,
    ID_PROTOCOL_CALENDAR = 107,
    ID_PROTOCOL_LIST = 108,
};

class quorvan_printDialog : public wxDialog {
public:
    wxArrayString Choices;           // the combo box's initial list; always empty
    wxStaticText* InstrumentLabel;
    wxListCtrl* MeasList;            // item data: the measurement's ID
    // The toolkit's own calendar rather than GTK's: only it keeps months stepping one at
    // a time and tells a change of day or month from a change of the year alone.
    wxGenericCalendarCtrl* DayCalendar;
    wxPanel* Panel;
    wxButton* PrintButton;
    wxButton* QuitButton;
    // Each row shows a short form of its instrument's serial and carries the stored serial
    // as a string client object; the row of a NULL serial carries none.
    wxComboBox* DeviceCombo;

    quorvan_printDialog(const wxString& title, const wxPoint& pos, const wxSize& size);
    ~quorvan_printDialog() override;

    // False, after a message, while the plug-in is not configured; otherwise presets the
    // day and the instrument and fills both lists.
    bool SetParams(wxString serial, int year, int month, int day);

    void InitPosSize();
    void CreatePanel();
    void prepare_list_box();

    // Refills the instruments, keeping the selected one, or selecting the one whose stored
    // serial is preselect when that is not empty; returns the selected one's stored serial
    // ("" when none is selected or it is the row of a NULL serial).
    wxString GetAllDevices(wxString preselect);
    // The stored serial of the selected instrument; false when no row is selected or the
    // selected row stands for a NULL serial, which no query can match.
    bool SelectedSerial(wxString* serial) const;
    // Refills the instruments and the chosen day's noted measurements.
    void ChangeSelection();
    // One report run in a report window.
    void Print(wxDateTime day, wxString serial, int startSecond, int endSecond, int measId);

    void OnListBoxSelected(wxListEvent& event);
    void OnListBoxDeselected(wxListEvent& event);
    void OnCalendarChange(wxCalendarEvent& event);
    void OnComboBoxChange(wxCommandEvent& event);
    void OnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnPrint(wxCommandEvent& event);

private:
    wxDECLARE_EVENT_TABLE();
};

// Where the dialog opens: the saved position, or, when either saved coordinate is 0 or
// less, the middle of the work area for a dialog of 320 x 440.
wxPoint PrintDialogPosition(const wxRect& workArea, int savedLeft, int savedTop);

// How an instrument's serial appears in the combo box: a serial that reads whole as a
// 32-bit decimal number shows its characters 5 to 8, any other shows itself.
wxString DeviceRowText(const wxString& serial);

#endif
