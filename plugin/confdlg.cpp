/*
 * Builds and runs a modal dialog that edits two strings owned by its caller: a template path and a
 * description field. Execute loads both into the controls, blocks in ShowModal, and copies them
 * back only when the return code says the run was accepted. The button and close handlers choose
 * that code, and OnBtnOk alone ends with acceptance. The list of names comes from the global DB,
 * which the caller connects beforehand.
 */
#include "plugin/confdlg.h"

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "database/database_action.h"
#include "database/description_names.h"
#include "plugin/globals.h"

namespace {

// What the dialog returns when it is left any way other than through OK.
const int kCancelled = -1;
const int kAccepted = 0;

}  // namespace

// ----------------------------------------------------------------------------
// event tables
// ----------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(TConfDialog, wxDialog)
    EVT_CLOSE(TConfDialog::OnClose)
    EVT_BUTTON(ID_QUIT_BUTTON, TConfDialog::OnBtnQuit)
    EVT_BUTTON(ID_BROWSE_BUTTON, TConfDialog::OnBtnBrowse)
    EVT_BUTTON(ID_OK_BUTTON, TConfDialog::OnBtnOk)
wxEND_EVENT_TABLE()

// ----------------------------------------------------------------------------
// implementation
// ----------------------------------------------------------------------------

TConfDialog::TConfDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxT("VuVuvuvizo configuration"), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE),
      DescFieldCombo(nullptr),
      Panel(nullptr),
      TemplateEdit(nullptr)
{
    CreatePanel();
    // The toolkit starts a dialog's return code at 0, which equals kAccepted. OnClose passes on
    // the current code, so without this preset the close box would count as OK.
    SetReturnCode(kCancelled);
    // Centring follows CreatePanel because the layout there decides the dialog's final size.
    Centre(wxBOTH);
}

// The controls are descendants of the dialog window, so the toolkit destroys them with it; the
// pointer members own nothing.
TConfDialog::~TConfDialog() = default;

void TConfDialog::CreatePanel()
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    Panel = new wxPanel(this, ID_CONF_PANEL, wxDefaultPosition, wxDefaultSize,
                        wxTAB_TRAVERSAL | wxNO_BORDER);
    dialogSizer->Add(Panel, 1, wxCENTRE, 2);

    auto* panelSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* templateRow = new wxBoxSizer(wxHORIZONTAL);
    templateRow->Add(new wxStaticText(Panel, ID_CONF_LABEL, _("Template File:"),
                                      wxDefaultPosition, wxDefaultSize, 0),
                     0, wxALL | wxCENTRE, 2);
    TemplateEdit = new wxTextCtrl(Panel, ID_TEMPLATE_TEXT, wxEmptyString, wxDefaultPosition,
                                  wxSize(250, -1), 0);
    templateRow->Add(TemplateEdit, 1, wxALL | wxCENTRE, 2);
    // The button is a child of Panel, but its command event propagates up to the dialog, where the
    // event table matches it by id.
    templateRow->Add(new wxButton(Panel, ID_BROWSE_BUTTON, _("..."), wxDefaultPosition,
                                  wxDefaultSize, 0),
                     0, wxEXPAND | wxALL, 5);
    column->Add(templateRow, 0, wxEXPAND | wxALL, 5);

    auto* fieldRow = new wxBoxSizer(wxHORIZONTAL);
    fieldRow->Add(new wxStaticText(Panel, ID_CONF_LABEL, _("Description Field:")), 0,
                  wxALL | wxCENTRE, 5);
    // Without the read-only style the text stays editable, which lets a field be typed or shown
    // that the list lacks.
    DescFieldCombo = new wxComboBox(Panel, ID_DESCFIELD_COMBO, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, Choices, wxCB_DROPDOWN);
    fieldRow->Add(DescFieldCombo, 1, wxALL | wxCENTRE, 5);
    column->Add(fieldRow, 0, wxEXPAND | wxALL, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(new wxButton(Panel, ID_OK_BUTTON, _("&OK")), 0, wxALL, 5);
    buttonRow->Add(new wxButton(Panel, ID_QUIT_BUTTON, _("&Quit")), 0, wxALL, 5);
    column->Add(buttonRow, 0, wxALL | wxCENTRE, 10);

    panelSizer->Add(column, 1, wxALL | wxCENTRE, 1);

    Panel->SetSizer(panelSizer);
    SetSizer(dialogSizer);
    // Fits the dialog to its contents and makes that its minimum size, so it has to follow the
    // last Add.
    dialogSizer->SetSizeHints(this);
}

bool TConfDialog::Execute(wxString* templateName, wxString* descField)
{
    TemplateEdit->SetValue(*templateName);
    // Needs a connected DB: otherwise the combo text stays empty, and accepting would write that
    // empty text to *descField.
    Fill_Combobox(*descField);
    if (ShowModal() != kAccepted)
        return false;
    *templateName = TemplateEdit->GetValue();
    *descField = DescFieldCombo->GetValue();
    return true;
}

void TConfDialog::Fill_Combobox(wxString descField)
{
    DescFieldCombo->Clear();
    if (!DB.IsConnected())
        return;
    // A failure keeps the names read so far listed.
    qvdb::RunAction(DB.Database, qvdb::Ending::Commit, [&](IBPP::Statement& st) {
        // A NULL name reads as the empty text: it is listed as an empty entry.
        qvdb::ReadDescriptionNames(st, qvdb::DescriptionRows::Distinct,
                                   [&](const wxString& name) { DescFieldCombo->Append(name); });
    });
    // Index 0 exists only in a non-empty list. With names A and B and a saved C, this selects A,
    // then SetValue leaves C as the text.
    if (DescFieldCombo->GetCount() > 0)
        DescFieldCombo->SetSelection(0);
    // The saved field is shown even when no listed name matches it.
    DescFieldCombo->SetValue(descField);
}

// ----------------------------------------------------------------------------
// event handlers
// ----------------------------------------------------------------------------

void TConfDialog::OnBtnOk(wxCommandEvent&)
{
    // An empty path or a directory fails this test too. The dialog then stays open with its text
    // intact for correction.
    if (wxFileExists(TemplateEdit->GetValue())) {
        EndModal(kAccepted);
        return;
    }
    wxMessageBox(_("File doesn't exists!"), _("Error"), wxOK, this);
}

void TConfDialog::OnBtnBrowse(wxCommandEvent&)
{
    // The wildcard stays outside the translated text, so a translation cannot alter the filter.
    wxFileDialog chooser(this, _("Select template  to open"), wxEmptyString, wxEmptyString,
                         _("Template files") + wxT("(*.zip)|*.zip"),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    chooser.SetDirectory(wxGetCwd());
    chooser.Centre(wxBOTH);
    chooser.SetPath(TemplateEdit->GetValue());
    if (chooser.ShowModal() == wxID_OK)
        TemplateEdit->SetValue(chooser.GetPath());
}

void TConfDialog::OnBtnQuit(wxCommandEvent&)
{
    EndModal(kCancelled);
}

// The close box and every other close request leave the return code preset at
// construction, so nothing is written back.
void TConfDialog::OnClose(wxCloseEvent&)
{
    // EndModal is valid only during a modal run. At other times the request is ignored and the
    // dialog lives until its owner deletes it.
    if (IsModal())
        EndModal(GetReturnCode());
}
