// The configuration dialog on the test display, run in-process: its controls, the list of
// description fields read from a real measurement database on the test server, and its
// modal run driven by the buttons' own command events.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "host/sample_database.h"
#include "plugin/confdlg.h"
#include "plugin/globals.h"
#include "tests/confdlg/modal_script.h"
#include "tests/support/firebird_env.h"

namespace {

namespace fs = std::filesystem;
using confdlgtest::ModalScript;
using confdlgtest::QueueClick;

std::vector<wxString> ListOf(const wxComboBox& combo)
{
    std::vector<wxString> items;
    for (unsigned i = 0; i < combo.GetCount(); ++i)
        items.push_back(combo.GetString(i));
    return items;
}

// A measurement database whose DB_MEAS_DESCRIPTION holds exactly `names`, in that order of
// insertion; `dropTable` removes the table instead.
std::string MakeDatabase(const std::vector<std::optional<std::string>>& names,
                         bool dropTable = false)
{
    const auto& server = qvtest::Server();
    const std::string path = qvtest::NewDatabasePath("confdlg");
    qvsample::Schema schema;
    schema.listDescriptions = false;
    qvsample::SampleDatabase db({server.server, path, server.user, server.password}, schema);
    for (const auto& name : names)
        db.AddDescriptionName(name);
    db.Close();
    if (dropTable) {
        IBPP::Database attachment =
            IBPP::DatabaseFactory(server.server, path, server.user, server.password);
        attachment->Connect();
        IBPP::Transaction tr = IBPP::TransactionFactory(attachment);
        tr->Start();
        IBPP::StatementFactory(attachment, tr)->Execute("DROP TABLE DB_MEAS_DESCRIPTION");
        tr->Commit();
        attachment->Disconnect();
    }
    return path;
}

void ConnectTo(const std::string& path)
{
    const auto& server = qvtest::Server();
    DB.ServerName = wxString::FromUTF8(server.server);
    DB.DatabaseName = wxString::FromUTF8(path);
    DB.UserName = wxString::FromUTF8(server.user);
    DB.UserPassword = wxString::FromUTF8(server.password);
    ASSERT_EQ(DB.ConnectDatabase(), DBERR_NONE) << LastDBError;
}

// What the server itself answers to the dialog's query, NULL as an empty name.
std::vector<wxString> ServerAnswer()
{
    std::vector<wxString> names;
    IBPP::Transaction tr = IBPP::TransactionFactory(DB.Database);
    IBPP::Statement st = IBPP::StatementFactory(DB.Database, tr);
    tr->Start();
    st->Execute("SELECT DISTINCT NAME FROM DB_MEAS_DESCRIPTION");
    while (st->Fetch()) {
        std::string name;
        st->Get(1, name);
        names.push_back(wxString::FromUTF8(name));
    }
    tr->Commit();
    return names;
}

class ConfDialogTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        DB.DisconnectDatabase();
        dialog.reset();
    }

    // A fresh dialog, created the way the entry point creates it.
    TConfDialog& Dialog()
    {
        dialog = std::make_unique<TConfDialog>(nullptr);
        return *dialog;
    }

    // A file that exists, in this test's own folder.
    std::string ExistingFile(const std::string& name, const std::string& content = "PK")
    {
        const fs::path dir = fs::path(qvtest::ScratchDir()) /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir);
        std::ofstream(dir / name, std::ios::binary) << content;
        return (dir / name).string();
    }

    std::unique_ptr<TConfDialog> dialog;
};

// ---- the window -------------------------------------------------------------------------

TEST_F(ConfDialogTest, ControlsCarryTheirIdsAndTexts)
{
    TConfDialog& dlg = Dialog();
    EXPECT_EQ(dlg.GetTitle(), "VuVuvuvizo configuration");
    EXPECT_EQ(dlg.GetParent(), nullptr);
    EXPECT_EQ(dlg.GetWindowStyleFlag() & (wxRESIZE_BORDER | wxCAPTION | wxCLOSE_BOX),
              wxCAPTION | wxCLOSE_BOX);
    EXPECT_EQ(dlg.GetReturnCode(), -1);

    ASSERT_NE(dlg.Panel, nullptr);
    EXPECT_EQ(dlg.Panel->GetId(), ID_CONF_PANEL);
    EXPECT_EQ(dlg.TemplateEdit, dlg.FindWindow(ID_TEMPLATE_TEXT));
    EXPECT_EQ(dlg.TemplateEdit->GetParent(), dlg.Panel);
    EXPECT_TRUE(dlg.TemplateEdit->IsSingleLine());
    EXPECT_TRUE(dlg.TemplateEdit->IsEditable());
    EXPECT_GE(dlg.TemplateEdit->GetSize().x, 250);
    EXPECT_EQ(dlg.DescFieldCombo, dlg.FindWindow(ID_DESCFIELD_COMBO));
    EXPECT_EQ(dlg.DescFieldCombo->GetWindowStyleFlag() & (wxCB_SORT | wxCB_READONLY), 0)
        << "an editable, unsorted list";
    EXPECT_TRUE(dlg.Choices.IsEmpty());

    struct Button {
        int id;
        const char* label;
    };
    for (const Button& b : {Button{ID_BROWSE_BUTTON, "..."}, Button{ID_OK_BUTTON, "&OK"},
                            Button{ID_QUIT_BUTTON, "&Quit"}}) {
        auto* button = dynamic_cast<wxButton*>(dlg.FindWindow(b.id));
        ASSERT_NE(button, nullptr) << b.label;
        EXPECT_EQ(button->GetLabel(), b.label);
        EXPECT_EQ(button->GetParent(), dlg.Panel);
    }
    std::vector<wxString> labels;
    for (wxWindow* child : dlg.Panel->GetChildren())
        if (dynamic_cast<wxStaticText*>(child) != nullptr) {
            EXPECT_EQ(child->GetId(), ID_CONF_LABEL);
            labels.push_back(child->GetLabel());
        }
    EXPECT_EQ(labels, (std::vector<wxString>{"Template File:", "Description Field:"}));

    // The rows are laid out top to bottom, every control inside the dialog.
    const wxRect client(wxPoint(0, 0), dlg.GetClientSize());
    for (wxWindow* child : dlg.Panel->GetChildren()) {
        const wxRect inDialog(dlg.Panel->GetPosition() + child->GetPosition(), child->GetSize());
        EXPECT_TRUE(client.Contains(inDialog)) << child->GetLabel();
    }
    EXPECT_LT(dlg.TemplateEdit->GetPosition().y, dlg.DescFieldCombo->GetPosition().y);
    EXPECT_LT(dlg.DescFieldCombo->GetPosition().y, dlg.FindWindow(ID_OK_BUTTON)->GetPosition().y);
}

// ---- the list of description fields -----------------------------------------------------

TEST_F(ConfDialogTest, ListsEachNameOnceInTheServersOrderAndShowsTheGivenField)
{
    const std::string path = MakeDatabase(
        {"REMARK", "NOTE", std::nullopt, "REMARK", "POZNÁMKA", "NOTE", "ALPHA", std::nullopt});
    ConnectTo(path);
    TConfDialog& dlg = Dialog();
    for (const char* field : {"NOTE", "NOT_LISTED", ""}) {
        SCOPED_TRACE(field);
        dlg.Fill_Combobox(field);
        const std::vector<wxString> listed = ListOf(*dlg.DescFieldCombo);
        EXPECT_EQ(listed, ServerAnswer()) << "the server's order, untouched";
        std::vector<wxString> sorted = listed;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<wxString>{"", "ALPHA", "NOTE", wxString::FromUTF8("POZNÁMKA"),
                                          "REMARK"}))
            << "each name once, a NULL name as an empty entry, UTF-8 decoded";
        EXPECT_EQ(dlg.DescFieldCombo->GetValue(), field);
    }
}

TEST_F(ConfDialogTest, AnEmptyTableGivesAnEmptyListAndStillShowsTheField)
{
    ConnectTo(MakeDatabase({}));
    TConfDialog& dlg = Dialog();
    dlg.Fill_Combobox("NOTE");
    EXPECT_EQ(dlg.DescFieldCombo->GetCount(), 0u);
    EXPECT_EQ(dlg.DescFieldCombo->GetValue(), "NOTE");
}

TEST_F(ConfDialogTest, WithoutAConnectionTheListStaysEmptyAndNoTextIsSet)
{
    ASSERT_FALSE(DB.IsConnected());
    TConfDialog& dlg = Dialog();
    dlg.Fill_Combobox("NOTE");
    EXPECT_EQ(dlg.DescFieldCombo->GetCount(), 0u);
    EXPECT_EQ(dlg.DescFieldCombo->GetValue(), "");
}

TEST_F(ConfDialogTest, AFailingQueryIsWrittenToStandardOutputAndTheFieldStillShown)
{
    ConnectTo(MakeDatabase({"NOTE"}, /*dropTable=*/true));
    TConfDialog& dlg = Dialog();
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(dlg.Fill_Combobox("NOTE"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("DB_MEAS_DESCRIPTION"), std::string::npos) << out;
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(dlg.DescFieldCombo->GetCount(), 0u);
    EXPECT_EQ(dlg.DescFieldCombo->GetValue(), "NOTE");
    // The connection is still usable: the failed action left no transaction behind.
    EXPECT_TRUE(DB.IsConnected());
    EXPECT_EQ(DB.DisconnectDatabase(), DBERR_NONE);
}

// ---- the modal run ----------------------------------------------------------------------

TEST_F(ConfDialogTest, OkWithAnExistingFileWritesBothValuesBack)
{
    ConnectTo(MakeDatabase({"NOTE", "REMARK"}));
    const std::string zip = ExistingFile("report.zip");
    const std::string notZip = ExistingFile("notes.txt", "plain text");

    struct Case {
        const char* what;
        std::string typedPath;          // typed over the loaded path, or kept when empty
        std::optional<wxString> typedField;
        wxString expectedField;
    };
    const std::vector<Case> cases = {
        {"loaded zip, a field that is not listed", "", std::nullopt, "NOT_LISTED"},
        {"typed path of any existing file", notZip, std::nullopt, "NOT_LISTED"},
        {"a field typed", "", wxString("REMARK"), "REMARK"},
        {"the field cleared", "", wxString(""), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TConfDialog& dlg = Dialog();
        wxString templateName = wxString::FromUTF8(zip);
        wxString field = "NOT_LISTED";
        ModalScript script;
        script.When([&] { return dlg.IsModal(); },
                    [&] {
                        EXPECT_EQ(dlg.TemplateEdit->GetValue(), templateName);
                        EXPECT_EQ(dlg.DescFieldCombo->GetValue(), "NOT_LISTED");
                        EXPECT_EQ(ListOf(*dlg.DescFieldCombo),
                                  (std::vector<wxString>{"NOTE", "REMARK"}));
                        if (!c.typedPath.empty())
                            dlg.TemplateEdit->SetValue(wxString::FromUTF8(c.typedPath));
                        if (c.typedField)
                            dlg.DescFieldCombo->SetValue(*c.typedField);
                        QueueClick(&dlg, ID_OK_BUTTON);
                    });
        EXPECT_TRUE(dlg.Execute(&templateName, &field));
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(script.TimedOut());
        EXPECT_TRUE(script.MessageBoxes().empty());
        EXPECT_EQ(templateName, wxString::FromUTF8(c.typedPath.empty() ? zip : c.typedPath));
        EXPECT_EQ(field, c.expectedField);
    }
}

TEST_F(ConfDialogTest, QuitAndACloseRequestWriteNothingBack)
{
    ConnectTo(MakeDatabase({"NOTE"}));
    const std::string zip = ExistingFile("report.zip");
    for (bool quit : {true, false}) {
        SCOPED_TRACE(quit ? "Quit" : "close request");
        TConfDialog& dlg = Dialog();
        wxString templateName = "/loaded/report.zip";
        wxString field = "REMARK";
        ModalScript script;
        script.When([&] { return dlg.IsModal(); },
                    [&] {
                        // Edits that would be accepted on OK.
                        dlg.TemplateEdit->SetValue(wxString::FromUTF8(zip));
                        dlg.DescFieldCombo->SetValue("NOTE");
                        if (quit)
                            QueueClick(&dlg, ID_QUIT_BUTTON);
                        else
                            dlg.Close();
                    });
        EXPECT_FALSE(dlg.Execute(&templateName, &field));
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(script.TimedOut());
        EXPECT_EQ(templateName, "/loaded/report.zip");
        EXPECT_EQ(field, "REMARK");
        EXPECT_EQ(dlg.GetReturnCode(), -1);
    }
}

}  // namespace
