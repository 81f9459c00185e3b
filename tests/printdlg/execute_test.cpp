// The print call through the plug-in, loaded the way the host loads it: a refused
// connection opens nothing and saves nothing; an accepted one shows the print dialog on
// the host's instrument and day until it is closed, then saves the settings.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/dynload.h>
#include <wx/listctrl.h>
#include <wx/log.h>

#include "tests/support/files.h"
#include "tests/support/firebird_env.h"
#include "tests/support/sample_databases.h"
#include "tests/support/loaded_plugin.h"
#include "tests/support/modal_windows.h"

namespace {

namespace fs = std::filesystem;
using qvtest::ReadFile;

using ExecuteFn = int (*)(intptr_t, const wchar_t*, const wchar_t*, const wchar_t*,
                          const wchar_t*, intptr_t, intptr_t, const wchar_t*, intptr_t, int, int,
                          int);
using ConfigureFn = int (*)(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*);

// The print dialog's controls, found by their identifiers.
const int combo_id = 102;
const int list_id = 108;

// What the test saw of a modal dialog of the plug-in before it closed it.
struct SeenDialog {
    wxString title;
    bool hasParent = false;
    wxPoint position;
    wxString instrument;
    int rows = -1;
};

// The modal windows of a call: message boxes answered with OK, and each dialog of the
// plug-in noted and then closed the way the user's close box closes it.
struct CallWindows {
    qvtest::ModalWindows windows;
    std::vector<SeenDialog> dialogs;

    CallWindows()
    {
        windows.onRun = [this](wxDialog& dialog) {
            SeenDialog s;
            s.title = dialog.GetTitle();
            s.hasParent = dialog.GetParent() != nullptr;
            s.position = dialog.GetPosition();
            if (auto* combo = wxDynamicCast(dialog.FindWindow(combo_id), wxComboBox))
                s.instrument = combo->GetStringSelection();
            if (auto* list = wxDynamicCast(dialog.FindWindow(list_id), wxListCtrl))
                s.rows = list->GetItemCount();
            dialogs.push_back(s);
            dialog.Close();
        };
    }
};

class PrintCall : public qvtest::LoadedPluginTest {
protected:
    static void SetUpTestSuite()
    {
        LoadedPluginTest::SetUpTestSuite();
        database_ = qvtest::NewDatabasePath("printcall");
        qvsample::CreateDefaultSample(qvtest::ServerTarget(database_));
    }

    int Execute(const std::string& password, const std::string& serial = "12345678",
                int month = 6, int day = 11)
    {
        auto execute = Export<ExecuteFn>("qv_execute");
        const std::wstring server = qvtest::Wide(qvtest::Server().server);
        const std::wstring path = qvtest::Wide(database_);
        const std::wstring secret = qvtest::Wide(password);
        const std::wstring instrument = qvtest::Wide(serial);
        return execute(0, server.c_str(), path.c_str(), L"SYSDBA", secret.c_str(), 0, 0,
                       instrument.c_str(), 0, 2024, month, day);
    }

    int Configure()
    {
        auto configure = Export<ConfigureFn>("qv_configure");
        const std::wstring server = qvtest::Wide(qvtest::Server().server);
        const std::wstring path = qvtest::Wide(database_);
        const std::wstring secret = qvtest::Wide(qvtest::Server().password);
        return configure(server.c_str(), path.c_str(), L"SYSDBA", secret.c_str());
    }

    static std::string database_;
};

std::string PrintCall::database_;

const char configured[] =
    "WindowLeft=250\nWindowTop=120\nDisplayField=NOTE\nTemplateName=/srv/reports/t.zip\n";

TEST_F(PrintCall, ARefusedConnectionShowsNoDialogAndSavesNothing)
{
    qvtest::WriteFile(UserFile(), configured);
    wxLogNull quiet;
    CallWindows seen;
    EXPECT_EQ(Execute(qvtest::Server().password + "-wrong"), 0);
    EXPECT_TRUE(seen.dialogs.empty());
    EXPECT_TRUE(seen.windows.boxes.empty());
    EXPECT_EQ(ReadFile(UserFile()), configured);
}

TEST_F(PrintCall, AnAcceptedCallShowsTheDialogOnTheHostsInstrumentAndDayUntilClosed)
{
    qvtest::WriteFile(UserFile(), configured);
    CallWindows seen;
    EXPECT_EQ(Execute(qvtest::Server().password), 0);

    EXPECT_TRUE(seen.windows.boxes.empty());
    ASSERT_EQ(seen.dialogs.size(), 1u);
    EXPECT_EQ(seen.dialogs[0].title, "VuVuvuvizo");
    EXPECT_FALSE(seen.dialogs[0].hasParent);
    EXPECT_EQ(seen.dialogs[0].position, wxPoint(250, 120));
    EXPECT_EQ(seen.dialogs[0].instrument, "5678");
    // The sample's noted measurements of 12345678 on 11 June 2024.
    EXPECT_EQ(seen.dialogs[0].rows, 7);

    const std::string saved = ReadFile(UserFile());
    for (const char* value : {"WindowLeft=250", "WindowTop=120", "DisplayField=NOTE",
                              "TemplateName=/srv/reports/t.zip", "PrintPreview=0"})
        EXPECT_NE(saved.find(value), std::string::npos) << value << " in:\n" << saved;
}

TEST_F(PrintCall, TheHostsInstrumentIsFoundByItsStoredSerial)
{
    const struct {
        const char* serial;
        int day;
        const char* shown;
        int rows;   // its noted measurements of that day in the sample
    } cases[] = {
        {"AB-17", 11, "AB-17", 2},
        {"0765432", 12, "432", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        qvtest::WriteFile(UserFile(), configured);
        CallWindows seen;
        EXPECT_EQ(Execute(qvtest::Server().password, c.serial, 6, c.day), 0);
        ASSERT_EQ(seen.dialogs.size(), 1u);
        EXPECT_EQ(seen.dialogs[0].instrument, c.shown);
        EXPECT_EQ(seen.dialogs[0].rows, c.rows);
    }
}

// Values are kept as written: nothing in them is expanded, not even what looks like an
// environment variable.
TEST_F(PrintCall, ASettingsFileWithVariablesInItSurvivesAConfigureAndAPrintRunUnchanged)
{
    const std::string stored =
        "WindowLeft=250\nWindowTop=120\nDisplayField=NOTE\nTemplateName=$HOME/t.zip\n"
        "PrintPreview=0\n";
    qvtest::WriteFile(UserFile(), stored);
    CallWindows seen;
    EXPECT_EQ(Configure(), 0);
    EXPECT_EQ(ReadFile(UserFile()), stored) << "after the configuration call";
    EXPECT_EQ(Execute(qvtest::Server().password), 0);
    EXPECT_EQ(ReadFile(UserFile()), stored) << "after the print call";
    EXPECT_EQ(seen.dialogs.size(), 2u) << "both dialogs were shown";
}

TEST_F(PrintCall, AnUnconfiguredPluginShowsOnlyItsRefusalAndStillSaves)
{
    CallWindows seen;
    EXPECT_EQ(Execute(qvtest::Server().password), 0);
    EXPECT_TRUE(seen.dialogs.empty());
    ASSERT_EQ(seen.windows.boxes.size(), 1u);
    EXPECT_EQ(seen.windows.boxes[0].message,
              "Display field not selected! Please configure plugin.");
    EXPECT_NE(ReadFile(UserFile()).find("DisplayField="), std::string::npos);
}

}  // namespace
