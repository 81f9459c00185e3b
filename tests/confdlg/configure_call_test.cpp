// The configuration call through the real plug-in, loaded the way the host loads it: the
// refused connection, and the dialog left with Quit or OK, judged by the settings file
// under the test's own HOME.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/dynload.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

#include "tests/support/files.h"
#include "tests/support/firebird_env.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/log_capture.h"
#include "tests/support/modal_windows.h"
#include "tests/support/sample_databases.h"

namespace {

namespace fs = std::filesystem;
using qvtest::Wide;
using qvtest::ReadFile;
using qvtest::InnermostModalDialog;
using qvtest::ModalWindows;
using qvtest::QueueClick;

using ConfigureFn = int (*)(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*);

// The dialog's control ids, as the host's tests see them: numbers, not the plug-in's names.
const int kDescFieldCombo = 1;
const int kTemplateText = 2;
const int kOkButton = 4;
const int kQuitButton = 5;
const char* const kTitle = "VuVuvuvizo configuration";

// Splits each line at its first equals sign, so a value may itself contain one:
// "TemplateName=/srv/reports/t.zip" gives the key TemplateName and the path as its value. Lines
// without the sign are skipped, and of two lines with the same key the later one wins.
std::map<std::string, std::string> ReadSettings(const fs::path& path)
{
    std::map<std::string, std::string> values;
    std::istringstream lines(ReadFile(path));
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            values[line.substr(0, equals)] = line.substr(equals + 1);
    }
    return values;
}

// wxTopLevelWindows also lists windows that were created but not shown, so a dialog that was built
// and then leaked is found here as well.
bool ConfigurationWindowExists()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (window->GetLabel() == kTitle)
            return true;
    return false;
}

class ConfigureCall : public qvtest::LoadedPluginTest {
protected:
    void SetUp() override
    {
        LoadedPluginTest::SetUp();
        database_ = qvtest::NewSampleDatabase("configure");
    }

    // Returns the plug-in's own result. The tests expect 0 after a refusal, Quit and OK alike, so
    // the result cannot tell these apart and the settings file has to.
    int Configure(const std::string& password)
    {
        auto configure = Export<ConfigureFn>("qv_configure");
        // The wide strings are named locals because the call receives bare pointers into them,
        // which must stay valid until it returns.
        const std::wstring server = Wide(qvtest::Server().server);
        const std::wstring path = Wide(database_);
        const std::wstring secret = Wide(password);
        return configure(server.c_str(), path.c_str(), L"SYSDBA", secret.c_str());
    }

    std::string database_;
};


TEST_F(ConfigureCall, ARefusedConnectionShowsNoDialogAndLeavesTheSettingsFile)
{
    const std::string stored = "TemplateName=/srv/reports/t.zip\nDisplayField=NOTE\n";
    qvtest::WriteFile(UserFile(), stored);

    bool dialogShown = false;
    qvtest::LogCapture log;
    ModalWindows script(3000);
    // The condition takes any modal dialog, whatever its title. Here the step is expected not to
    // act, so the test does not ask whether the script finished.
    script.When([] { return InnermostModalDialog() != nullptr; }, [&] { dialogShown = true; });
    // Adding to the real password gives a wrong one whatever the server's password is.
    EXPECT_EQ(Configure(qvtest::Server().password + "-wrong"), 0);

    EXPECT_FALSE(dialogShown);
    EXPECT_FALSE(ConfigurationWindowExists()) << "the unshown dialog is deleted";
    // Stops the test on a different count, because the next check indexes the first error.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_NE(log.Errors()[0].Find("Your user name and password are not defined"), wxNOT_FOUND)
        << log.Errors()[0];
    // Compares the whole text, so added keys would fail too, such as the WindowLeft=0 that a run
    // with the dialog writes.
    EXPECT_EQ(ReadFile(UserFile()), stored);
}

TEST_F(ConfigureCall, TheDialogShowsTheLoadedSettingsAndOnlyOkChangesThem)
{
    const fs::path zip = home_ / "new-report.zip";
    qvtest::WriteFile(zip, "PK");

    struct Case {
        const char* what;
        int button;
        std::string expectedTemplate;
        std::string expectedField;
    };
    // The step below makes the same edits in both cases, so the button alone decides the outcome:
    // Quit must keep the stored path and REMARK, OK must save the new path and NOTE.
    for (const Case& c : {Case{"Quit", kQuitButton, "/srv/reports/t.zip", "REMARK"},
                          Case{"OK", kOkButton, zip.string(), "NOTE"}}) {
        SCOPED_TRACE(c.what);
        // Written afresh for each case, because the call rewrites the file and the second case
        // must start from the same settings.
        qvtest::WriteFile(UserFile(),
                          "TemplateName=/srv/reports/t.zip\nDisplayField=REMARK\nWindowTop=12\n");

        wxString shownTemplate;
        wxString shownField;
        std::vector<wxString> listed;
        qvtest::LogCapture log;
        // Declared after the variables its action fills by reference, so it is destroyed before
        // them.
        ModalWindows script;
        script.When(
            [] {
                wxDialog* dialog = InnermostModalDialog();
                return dialog != nullptr && dialog->GetTitle() == kTitle;
            },
            [&] {
                wxDialog* dialog = InnermostModalDialog();
                // A missing control and one of another class both end as null here, so the single
                // check below covers both.
                auto* edit = dynamic_cast<wxTextCtrl*>(dialog->FindWindow(kTemplateText));
                auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(kDescFieldCombo));
                if (edit == nullptr || combo == nullptr)
                    return;   // the deadline closes the dialog, and the test fails
                // The values are read before the edits below; afterwards they would show only what
                // the test itself typed.
                shownTemplate = edit->GetValue();
                shownField = combo->GetValue();
                for (unsigned i = 0; i < combo->GetCount(); ++i)
                    listed.push_back(combo->GetString(i));
                // The edits come before the click is queued, so they are already in the controls
                // when the button's handler runs.
                edit->SetValue(wxString::FromUTF8(zip.string()));
                combo->SetValue("NOTE");
                QueueClick(dialog, c.button);
            });
        // The call returns only once the dialog has closed; the step above runs inside it, which
        // is why the captured values can be checked afterwards.
        EXPECT_EQ(Configure(qvtest::Server().password), 0);

        EXPECT_TRUE(script.Finished()) << "the dialog did not run";
        EXPECT_FALSE(script.TimedOut());
        // The text after the check is evaluated only on failure, so an empty list is not indexed.
        EXPECT_TRUE(log.Errors().empty()) << log.Errors()[0];
        EXPECT_FALSE(ConfigurationWindowExists()) << "the dialog is deleted";
        EXPECT_EQ(shownTemplate, "/srv/reports/t.zip");
        EXPECT_EQ(shownField, "REMARK");
        EXPECT_EQ(listed, (std::vector<wxString>{"NOTE", "REMARK"}));

        auto saved = ReadSettings(UserFile());
        EXPECT_EQ(saved["TemplateName"], c.expectedTemplate);
        EXPECT_EQ(saved["DisplayField"], c.expectedField);
        // WindowTop must survive from the stored file. The two keys below were not in it, and a
        // missing key would read as an empty string, so their "0" shows that the file is written
        // even after Quit.
        EXPECT_EQ(saved["WindowTop"], "12");
        EXPECT_EQ(saved["WindowLeft"], "0");
        EXPECT_EQ(saved["PrintPreview"], "0");
    }
}

}  // namespace
