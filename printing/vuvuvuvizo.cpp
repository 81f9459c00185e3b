#include "printing/vuvuvuvizo.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/calctrl.h>
#include <wx/generic/calctrlg.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "plugin/globals.h"
#include "plugin/icon_xpm.h"

// ----------------------------------------------------------------------------
// event tables
// ----------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(quorvan_printDialog, wxDialog)
    EVT_CLOSE(quorvan_printDialog::OnClose)
    EVT_BUTTON(ID_PROTOCOL_QUIT, quorvan_printDialog::OnQuit)
    EVT_BUTTON(ID_PROTOCOL_PRINT, quorvan_printDialog::OnPrint)
    EVT_COMBOBOX(ID_PROTOCOL_COMBO, quorvan_printDialog::OnComboBoxChange)
    EVT_CALENDAR_DAY(ID_PROTOCOL_CALENDAR, quorvan_printDialog::OnCalendarChange)
    EVT_CALENDAR_MONTH(ID_PROTOCOL_CALENDAR, quorvan_printDialog::OnCalendarChange)
    // The calendar sends only the year's notification when the year changes, also when
    // its arrow steps from December to January: the list must follow that change too.
    EVT_CALENDAR_YEAR(ID_PROTOCOL_CALENDAR, quorvan_printDialog::OnCalendarChange)
    EVT_LIST_ITEM_DESELECTED(ID_PROTOCOL_LIST, quorvan_printDialog::OnListBoxDeselected)
    EVT_LIST_ITEM_SELECTED(ID_PROTOCOL_LIST, quorvan_printDialog::OnListBoxSelected)
wxEND_EVENT_TABLE()

// ----------------------------------------------------------------------------
// placement
// ----------------------------------------------------------------------------

// Centred by fixed halves of 320 x 440 in the work area's own coordinates: the origin is
// not added, and a work area smaller than the dialog gives a negative coordinate.
wxPoint PrintDialogPosition(const wxRect& workArea, int savedLeft, int savedTop)
{
    if (savedLeft <= 0 || savedTop <= 0)
        return wxPoint(workArea.GetWidth() / 2 - 160, workArea.GetHeight() / 2 - 220);
    return wxPoint(savedLeft, savedTop);
}

// ----------------------------------------------------------------------------
// construction
// ----------------------------------------------------------------------------

quorvan_printDialog::quorvan_printDialog(const wxString& title, const wxPoint& pos,
                                         const wxSize& size)
    : wxDialog(nullptr, wxID_ANY, title, pos, size, wxDEFAULT_DIALOG_STYLE),
      InstrumentLabel(nullptr),
      MeasList(nullptr),
      DayCalendar(nullptr),
      Panel(nullptr),
      PrintButton(nullptr),
      QuitButton(nullptr),
      DeviceCombo(nullptr)
{
    SetIcon(wxIcon(icon_xpm));
    InitPosSize();
    CreatePanel();
    MeasList->SetFocus();
}

quorvan_printDialog::~quorvan_printDialog() = default;

void quorvan_printDialog::InitPosSize()
{
    const wxPoint where =
        PrintDialogPosition(wxGetClientDisplayRect(), Options.WindowLeft, Options.WindowTop);
    // -1 is a position like any other here, not "keep the current one".
    Move(where, wxSIZE_ALLOW_MINUS_ONE);
}

void quorvan_printDialog::CreatePanel()
{
    wxBoxSizer* dialogSizer = new wxBoxSizer(wxVERTICAL);
    Panel = new wxPanel(this, ID_PROTOCOL_PANEL, wxDefaultPosition, wxDefaultSize,
                        wxTAB_TRAVERSAL | wxNO_BORDER);
    dialogSizer->Add(Panel, 1, wxCENTRE, 2);

    wxBoxSizer* panelSizer = new wxBoxSizer(wxHORIZONTAL);
    wxBoxSizer* column = new wxBoxSizer(wxVERTICAL);
    wxBoxSizer* instrumentRow = new wxBoxSizer(wxHORIZONTAL);

    InstrumentLabel = new wxStaticText(Panel, wxID_ANY, _("Instrument: "), wxDefaultPosition,
                                       wxDefaultSize, 0);
    instrumentRow->Add(InstrumentLabel, 0, wxALL | wxCENTRE, 5);
    DeviceCombo = new wxComboBox(Panel, ID_PROTOCOL_COMBO, wxEmptyString, wxDefaultPosition,
                                 wxSize(150, 25), Choices, wxCB_DROPDOWN);
    instrumentRow->Add(DeviceCombo, 0, wxEXPAND | wxALL, 5);
    column->Add(instrumentRow, 0, wxALL | wxCENTRE, 5);

    DayCalendar = new wxGenericCalendarCtrl(Panel, ID_PROTOCOL_CALENDAR, wxDateTime::Now(),
                                            wxDefaultPosition, wxSize(270, 150),
                                            wxCAL_MONDAY_FIRST | wxCAL_SEQUENTIAL_MONTH_SELECTION,
                                            _("Calendar"));
    column->Add(DayCalendar, 0, wxALL | wxCENTRE, 2);

    wxBoxSizer* listRow = new wxBoxSizer(wxHORIZONTAL);
    MeasList = new wxListCtrl(Panel, ID_PROTOCOL_LIST, wxDefaultPosition, wxSize(270, 160),
                              wxLC_REPORT | wxLC_SINGLE_SEL | wxLC_HRULES | wxLC_VRULES |
                                  wxSUNKEN_BORDER);
    prepare_list_box();
    listRow->Add(MeasList, 1, wxEXPAND | wxALL, 5);
    column->Add(listRow, 0, wxCENTRE, 2);

    wxBoxSizer* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    PrintButton = new wxButton(Panel, ID_PROTOCOL_PRINT, _("&Print"), wxDefaultPosition,
                               wxDefaultSize, 0);
    buttonRow->Add(PrintButton, 0, wxALL, 10);
    PrintButton->Disable();
    QuitButton = new wxButton(Panel, ID_PROTOCOL_QUIT, _("&Quit"), wxDefaultPosition,
                              wxDefaultSize, 0);
    buttonRow->Add(QuitButton, 0, wxALL, 10);
    column->Add(buttonRow, 0, wxALL | wxCENTRE, 2);

    panelSizer->Add(column, 1, wxALL | wxCENTRE, 1);
    Panel->SetSizer(panelSizer);
    SetSizer(dialogSizer);
    dialogSizer->Fit(this);
}

void quorvan_printDialog::prepare_list_box()
{
    MeasList->ClearAll();
    MeasList->InsertColumn(0, _("Time"), wxLIST_FORMAT_LEFT);
    MeasList->InsertColumn(1, _("Note"), wxLIST_FORMAT_LEFT);
    MeasList->SetColumnWidth(0, 110);
    MeasList->SetColumnWidth(1, 155);
}

// ----------------------------------------------------------------------------
// the host's parameters
// ----------------------------------------------------------------------------

namespace {

// The host's day is taken only when it names a real one: any of the three numbers 0, or a
// day such as 31 April or month 13, leaves the calendar on today.
bool IsRealDay(int year, int month, int day)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1)
        return false;
    return day <= wxDateTime::GetNumberOfDays(static_cast<wxDateTime::Month>(month - 1), year);
}

}  // namespace

bool quorvan_printDialog::SetParams(wxString serial, int year, int month, int day)
{
    if (Options.DisplayField.empty()) {
        wxMessageBox(_("Display field not selected! Please configure plugin."), _("Error"),
                     wxOK | wxICON_ERROR);
        return false;
    }
    if (Options.TemplateName.empty()) {
        wxMessageBox(_("Template file not selected! Please configure plugin."), _("Error"),
                     wxOK | wxICON_ERROR);
        return false;
    }
    if (IsRealDay(year, month, day))
        DayCalendar->SetDate(
            wxDateTime(static_cast<wxDateTime::wxDateTime_t>(day),
                       static_cast<wxDateTime::Month>(month - 1), year));
    GetAllDevices(serial);
    ChangeSelection();
    return true;
}

// ----------------------------------------------------------------------------
// event handlers
// ----------------------------------------------------------------------------

void quorvan_printDialog::OnListBoxSelected(wxListEvent&)
{
    PrintButton->Enable();
}

void quorvan_printDialog::OnListBoxDeselected(wxListEvent&)
{
    PrintButton->Disable();
}

void quorvan_printDialog::OnCalendarChange(wxCalendarEvent&)
{
    ChangeSelection();
}

void quorvan_printDialog::OnComboBoxChange(wxCommandEvent&)
{
    ChangeSelection();
}

void quorvan_printDialog::OnQuit(wxCommandEvent&)
{
    Close(true);
}

void quorvan_printDialog::OnClose(wxCloseEvent&)
{
    DB.DisconnectDatabase();
    const wxPoint where = GetPosition();
    Options.WindowLeft = where.x;
    Options.WindowTop = where.y;
    Options.Save();
    // The entry point owns the dialog and deletes it after the modal run. Delayed
    // destruction hides a dialog, and so ends its modal run, only while another top-level
    // window is shown; otherwise it deletes the dialog under its running modal loop and the
    // entry point's delete then meets freed memory. A modal run is therefore ended here
    // directly, which hides the dialog at once just the same.
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Destroy();
}
