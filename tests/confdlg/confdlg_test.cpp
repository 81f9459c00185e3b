// The configuration dialog on the test display, run in-process: its controls, the list of
// description fields read from a real measurement database on the test server, and its
// modal run driven by the buttons' own command events.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "plugin/confdlg.h"
#include "plugin/globals.h"
#include "tests/support/client_database.h"
#include "tests/support/database_object.h"
#include "tests/support/files.h"
#include "tests/support/firebird_env.h"
#include "tests/support/modal_windows.h"
#include "tests/support/sample_databases.h"

namespace {

namespace fs = std::filesystem;
using qvtest::ModalWindows;
using qvtest::QueueClick;

// Reads the drop-down entries by index, so the result keeps the order of the list. The text in the
// edit part is not included; the tests check it separately through GetValue.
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
    qvsample::Schema schema;
    // The tests compare the whole list, so the table may hold no names beyond those the caller
    // passes.
    schema.listDescriptions = false;
    const std::string path =
        qvtest::NewSampleDatabase("confdlg", schema, [&](qvsample::SampleDatabase& db) {
            // Rows go in one by one, duplicates and empty optionals included; a std::nullopt
            // stands for a row whose name is NULL.
            for (const auto& name : names)
                db.AddDescriptionName(name);
        });
    if (dropTable) {
        // The drop runs over an attachment of its own and is committed and closed before the path
        // is returned, so a test that connects afterwards finds the table already gone.
        IBPP::Database attachment = qvtest::Attach(path);
        qvtest::ExecuteCommitted(attachment, "DROP TABLE DB_MEAS_DESCRIPTION");
        attachment->Disconnect();
    }
    return path;
}

void ConnectTo(const std::string& path)
{
    // On failure the text in LastDBError is printed with the assertion, as the return code alone
    // would say little.
    ASSERT_EQ(qvtest::ConnectToServer(DB, path), DBERR_NONE) << LastDBError;
}

// What the server itself answers to the dialog's query, NULL as an empty name.
std::vector<wxString> ServerAnswer()
{
    std::vector<wxString> names;
    // The transaction is opened on DB's own attachment, so a test has to call ConnectTo first. The
    // expected names then come from the same connection the dialog reads.
    IBPP::Transaction tr = IBPP::TransactionFactory(DB.Database);
    IBPP::Statement st = IBPP::StatementFactory(DB.Database, tr);
    tr->Start();
    // There is no ORDER BY, so the order is whatever the server yields; callers compare against
    // this answer instead of a fixed sequence. DISTINCT treats NULLs as equal, so several NULL
    // names give one row.
    st->Execute("SELECT DISTINCT NAME FROM DB_MEAS_DESCRIPTION");
    while (st->Fetch()) {
        // Declared inside the loop on purpose: for a NULL column Get leaves its target as it was,
        // so a string shared between rows would repeat the previous name instead of giving an
        // empty one.
        std::string name;
        st->Get(1, name);
        names.push_back(wxString::FromUTF8(name));
    }
    tr->Commit();
    return names;
}

// DB is a global shared by all tests of the program. The fixture does not connect in a SetUp, so a
// test chooses whether to have a connection, and TearDown ends it so that the next test starts
// without one.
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
        // The new dialog is built before the assignment destroys the previous one. A reference
        // from an earlier call is therefore dangling after this line, which is why the loops below
        // fetch a new reference in every pass.
        dialog = std::make_unique<TConfDialog>(nullptr);
        return *dialog;
    }

    // A file that exists, in this test's own folder.
    std::string ExistingFile(const std::string& name, const std::string& content = "PK")
    {
        // The folder carries the running test's name, so equal file names in two tests of this
        // fixture do not collide.
        const fs::path dir = fs::path(qvtest::ScratchDir()) /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir);
        qvtest::WriteFile(dir / name, content);
        return (dir / name).string();
    }

    // Owns the current dialog; it stays null in a test that has not called Dialog().
    std::unique_ptr<TConfDialog> dialog;
};

// ---- the window -------------------------------------------------------------------------

// What a user sees of the window: its title and frame, the two labelled fields and the
// buttons, laid out top to bottom inside it.
TEST_F(ConfDialogTest, ShowsItsFieldsAndButtonsInAFixedWindow)
{
    TConfDialog& dlg = Dialog();
    EXPECT_EQ(dlg.GetTitle(), "VuVuvuvizo configuration");
    EXPECT_EQ(dlg.GetParent(), nullptr);
    // The mask includes wxRESIZE_BORDER but the expected value does not, so the check fails if the
    // window becomes resizable as well as if the caption or close box is lost.
    EXPECT_EQ(dlg.GetWindowStyleFlag() & (wxRESIZE_BORDER | wxCAPTION | wxCLOSE_BOX),
              wxCAPTION | wxCLOSE_BOX);

    EXPECT_TRUE(dlg.TemplateEdit->IsSingleLine());
    EXPECT_TRUE(dlg.TemplateEdit->IsEditable());
    EXPECT_EQ(dlg.DescFieldCombo->GetWindowStyleFlag() & (wxCB_SORT | wxCB_READONLY), 0)
        << "an editable, unsorted list";

    std::vector<wxString> labels, buttons;
    // Children come in the order they were created, so the two vectors below also fix that order
    // for labels and for buttons.
    for (wxWindow* child : dlg.Panel->GetChildren()) {
        if (dynamic_cast<wxStaticText*>(child) != nullptr)
            labels.push_back(child->GetLabel());
        // GetLabelText drops mnemonic markers, so an accelerator added to a button would not break
        // the comparison.
        if (auto* button = dynamic_cast<wxButton*>(child))
            buttons.push_back(button->GetLabelText());
    }
    EXPECT_EQ(labels, (std::vector<wxString>{"Template File:", "Description Field:"}));
    EXPECT_EQ(buttons, (std::vector<wxString>{"...", "OK", "Quit"}));

    const wxRect client(wxPoint(0, 0), dlg.GetClientSize());
    for (wxWindow* child : dlg.Panel->GetChildren()) {
        // A child's position is relative to the panel; adding the panel's own position gives
        // dialog client coordinates, the same system as the client rectangle.
        const wxRect inDialog(dlg.Panel->GetPosition() + child->GetPosition(), child->GetSize());
        EXPECT_TRUE(client.Contains(inDialog)) << child->GetLabel();
    }
    EXPECT_LT(dlg.TemplateEdit->GetPosition().y, dlg.DescFieldCombo->GetPosition().y);
    EXPECT_LT(dlg.DescFieldCombo->GetPosition().y, dlg.FindWindow(ID_OK_BUTTON)->GetPosition().y);
}

// ---- the list of description fields -----------------------------------------------------

TEST_F(ConfDialogTest, ListsEachNameOnceInTheServersOrderAndShowsTheGivenField)
{
    // Eight rows with five distinct values: REMARK, NOTE, ALPHA and NULL, plus one name outside
    // ASCII that shows whether the text is decoded as UTF-8.
    const std::string path = MakeDatabase(
        {"REMARK", "NOTE", std::nullopt, "REMARK", "POZNÁMKA", "NOTE", "ALPHA", std::nullopt});
    ConnectTo(path);
    TConfDialog& dlg = Dialog();
    // The same dialog is filled three times, so the list must be replaced and not appended to: a
    // second fill that kept the old entries would show ten instead of five. The last, empty field
    // must also clear the NOT_LISTED text left by the pass before.
    for (const char* field : {"NOTE", "NOT_LISTED", ""}) {
        SCOPED_TRACE(field);
        dlg.Fill_Combobox(field);
        const std::vector<wxString> listed = ListOf(*dlg.DescFieldCombo);
        EXPECT_EQ(listed, ServerAnswer()) << "the server's order, untouched";
        // A sorted copy allows a comparison with fixed names, while the unsorted list was already
        // held against the server's order.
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
    // The query succeeds here but returns no rows. The field text must not depend on finding a
    // matching entry.
    ConnectTo(MakeDatabase({}));
    TConfDialog& dlg = Dialog();
    dlg.Fill_Combobox("NOTE");
    EXPECT_EQ(dlg.DescFieldCombo->GetCount(), 0u);
    EXPECT_EQ(dlg.DescFieldCombo->GetValue(), "NOTE");
}

TEST_F(ConfDialogTest, WithoutAConnectionTheListStaysEmptyAndNoTextIsSet)
{
    // The test is meaningful only if no earlier test left the global connection open, so this is
    // asserted first.
    ASSERT_FALSE(DB.IsConnected());
    TConfDialog& dlg = Dialog();
    dlg.Fill_Combobox("NOTE");
    EXPECT_EQ(dlg.DescFieldCombo->GetCount(), 0u);
    // Unlike with an empty table or a failed query, the field passed in is not shown when there is
    // no connection.
    EXPECT_EQ(dlg.DescFieldCombo->GetValue(), "");
}

TEST_F(ConfDialogTest, AFailingQueryIsWrittenToStandardOutputAndTheFieldStillShown)
{
    // The connection itself succeeds; it is the query for the names that fails, because the table
    // no longer exists.
    ConnectTo(MakeDatabase({"NOTE"}, /*dropTable=*/true));
    TConfDialog& dlg = Dialog();
    // Capturing starts after the dialog is built, so the text examined comes from Fill_Combobox
    // alone.
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(dlg.Fill_Combobox("NOTE"));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("DB_MEAS_DESCRIPTION"), std::string::npos) << out;
    // Must be an ASSERT: calling back() on an empty string is undefined, so the test has to stop
    // before the next check.
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(dlg.DescFieldCombo->GetCount(), 0u);
    EXPECT_EQ(dlg.DescFieldCombo->GetValue(), "NOTE");
    // The connection is still usable: the failed action left no transaction behind.
    EXPECT_TRUE(DB.IsConnected());
    // Disconnected here, ahead of TearDown, because the return code is part of what is tested.
    EXPECT_EQ(DB.DisconnectDatabase(), DBERR_NONE);
}

// ---- the modal run ----------------------------------------------------------------------

TEST_F(ConfDialogTest, OkWithAnExistingFileWritesBothValuesBack)
{
    ConnectTo(MakeDatabase({"NOTE", "REMARK"}));
    const std::string zip = ExistingFile("report.zip");
    // A text file that is no archive: OK asks that the path exists, not what the file contains.
    const std::string notZip = ExistingFile("notes.txt", "plain text");

    struct Case {
        const char* what;
        std::string typedPath;          // typed over the loaded path, or kept when empty
        // Empty optional and empty string differ: std::nullopt leaves the loaded field alone,
        // while "" clears it and expects "" to be written back.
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
        ModalWindows script;
        // The step has to be registered before Execute, which does not return until the dialog
        // ends; it then runs from inside the modal loop.
        script.When([&] { return dlg.IsModal(); },
                    [&] {
                        // These checks run before any edit and show that Execute has already
                        // copied both arguments into the controls and filled the list. NOT_LISTED
                        // appears as text without becoming an entry.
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
        EXPECT_TRUE(script.boxes.empty());
        // In the second case typedPath is the notes.txt path, so that is expected back; the other
        // three leave it empty and expect the loaded report.zip path unchanged.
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
        // Both starting values differ from the edits made below, so an unwanted write-back would
        // be visible in either variable.
        wxString templateName = "/loaded/report.zip";
        wxString field = "REMARK";
        ModalWindows script;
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
        // Both ways of leaving end with the same code, so a caller cannot tell Quit from a close
        // request by it.
        EXPECT_EQ(dlg.GetReturnCode(), -1);
    }
}

}  // namespace
