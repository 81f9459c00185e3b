// The configuration dialog: the report template (a zip archive chosen by path) and the
// description field (a description column of the measurement table, typed or picked from
// the names the database lists). The plug-in refuses to print until both are set.
#ifndef QV_PLUGIN_CONFDLG_H
#define QV_PLUGIN_CONFDLG_H

#include <wx/arrstr.h>
#include <wx/dialog.h>
#include <wx/string.h>

class wxComboBox;
class wxPanel;
class wxTextCtrl;

enum {
    ID_DESCFIELD_COMBO = 1,
    ID_TEMPLATE_TEXT = 2,
    ID_BROWSE_BUTTON = 3,
    ID_OK_BUTTON = 4,
    ID_QUIT_BUTTON = 5,
    ID_CONF_PANEL = 6,
    ID_CONF_LABEL = 7,
};

class TConfDialog : public wxDialog {
public:
    // The combo box's initial list; it stays empty, the database fills the list.
    wxArrayString Choices;
    wxComboBox* DescFieldCombo;
    wxPanel* Panel;
    wxTextCtrl* TemplateEdit;

    explicit TConfDialog(wxWindow* parent);
    ~TConfDialog() override;

    void CreatePanel();
    // Shows both values and runs the dialog modally. Only an accepted run (OK with an
    // existing template file) writes the edited values back, and then returns true.
    bool Execute(wxString* templateName, wxString* descField);
    // Lists the description columns that the database names and shows descField as the
    // text, listed or not. Without a connection the list stays empty and no text is set.
    void Fill_Combobox(wxString descField);

private:
    void OnBtnOk(wxCommandEvent& event);
    void OnBtnBrowse(wxCommandEvent& event);
    void OnBtnQuit(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxDECLARE_EVENT_TABLE();
};

#endif
