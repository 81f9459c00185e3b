// The settings store: the user's file under HOME takes every write, the machine-wide file
// is only read, and a value that is not stored leaves its field alone.
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/log.h>

#include "plugin/options.h"
#include "tests/support/files.h"
#include "tests/support/firebird_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/private_home.h"

namespace {

namespace fs = std::filesystem;
using qvtest::ReadFile;
using qvtest::WriteFile;

using PluginSettings = qvtest::PrivateHomeTest;

void ExpectDefaults(const TQuorvanOptions& options)
{
    EXPECT_EQ(options.WindowLeft, 0);
    EXPECT_EQ(options.WindowTop, 0);
    EXPECT_EQ(options.DisplayField, "");
    EXPECT_EQ(options.TemplateName, "");
    EXPECT_FALSE(options.PrintPreview);
}

TEST_F(PluginSettings, NothingStoredGivesTheDefaults)
{
    TQuorvanOptions options;
    ExpectDefaults(options);
    options.WindowLeft = 5;
    options.DisplayField = "NOTE";
    options.PrintPreview = true;
    options.InitDefaults();
    options.Load();
    ExpectDefaults(options);
    EXPECT_FALSE(fs::exists(UserFile())) << "loading must not create the file";

    // Saving the defaults creates all five values.
    options.Save();
    TQuorvanOptions reread;
    reread.WindowLeft = 9;
    reread.Load();
    ExpectDefaults(reread);
    const std::string text = ReadFile(UserFile());
    for (const char* name : {"WindowLeft=0", "WindowTop=0", "DisplayField=", "TemplateName=",
                             "PrintPreview=0"})
        EXPECT_NE(text.find(name), std::string::npos) << name << " in:\n" << text;
}

TEST_F(PluginSettings, AllFiveValuesSurviveARoundTrip)
{
    struct Case {
        int left, top;
        const char* field;
        const char* templateName;
        bool preview;
    };
    const Case cases[] = {
        {120, 340, "NOTE", "/home/user/reports/protocol.zip", true},
        {-5, 0, "REMARK", "", false},
        // text that a settings file has to escape or encode
        {2147483647, -2147483647 - 1, " lead, 50% = \"odd\"; #x ", "C:\\reports\\über protocol.zip",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TQuorvanOptions saved;
        saved.WindowLeft = c.left;
        saved.WindowTop = c.top;
        saved.DisplayField = wxString::FromUTF8(c.field);
        saved.TemplateName = wxString::FromUTF8(c.templateName);
        saved.PrintPreview = c.preview;
        saved.Save();

        TQuorvanOptions loaded;
        loaded.Load();
        EXPECT_EQ(loaded.WindowLeft, c.left);
        EXPECT_EQ(loaded.WindowTop, c.top);
        EXPECT_EQ(loaded.DisplayField, saved.DisplayField);
        EXPECT_EQ(loaded.TemplateName, saved.TemplateName);
        EXPECT_EQ(loaded.PrintPreview, c.preview);
    }
}

TEST_F(PluginSettings, AMissingValueLeavesItsField)
{
    WriteFile(UserFile(), "WindowTop=77\nTemplateName=/srv/t.zip\n");
    TQuorvanOptions options;
    options.InitDefaults();
    options.Load();
    EXPECT_EQ(options.WindowLeft, 0);
    EXPECT_EQ(options.WindowTop, 77);
    EXPECT_EQ(options.DisplayField, "");
    EXPECT_EQ(options.TemplateName, "/srv/t.zip");
    EXPECT_FALSE(options.PrintPreview);

    // Without InitDefaults first, the fields that have no value keep what they held.
    options.WindowLeft = 13;
    options.DisplayField = "REMARK";
    options.PrintPreview = true;
    options.Load();
    EXPECT_EQ(options.WindowLeft, 13);
    EXPECT_EQ(options.DisplayField, "REMARK");
    EXPECT_TRUE(options.PrintPreview);
    EXPECT_EQ(options.WindowTop, 77);
}

// What looks like an environment variable is text like any other: a save after a load
// writes back what the file held.
TEST_F(PluginSettings, ValuesAreReadAndWrittenLiterally)
{
    const std::string stored = "WindowLeft=0\nWindowTop=0\nDisplayField=${USER}\n"
                               "TemplateName=$HOME/t.zip\nPrintPreview=0\n";
    WriteFile(UserFile(), stored);
    TQuorvanOptions options;
    options.Load();
    EXPECT_EQ(options.DisplayField, "${USER}");
    EXPECT_EQ(options.TemplateName, "$HOME/t.zip");
    options.Save();
    EXPECT_EQ(ReadFile(UserFile()), stored);

    options.TemplateName = "$(HOME)/reports/%HOME%.zip";
    options.Save();
    TQuorvanOptions reread;
    reread.Load();
    EXPECT_EQ(reread.TemplateName, "$(HOME)/reports/%HOME%.zip");
}

TEST_F(PluginSettings, UnreadableValuesLeaveTheirFields)
{
    // not a number, a number with more after it, one that no int holds, nothing
    for (const char* bad : {"left", "12abc", "99999999999", ""}) {
        SCOPED_TRACE(bad);
        WriteFile(UserFile(), std::string("WindowLeft=") + bad + "\nWindowTop=" + bad +
                                  "\nPrintPreview=maybe\n");
        TQuorvanOptions options;
        options.WindowLeft = 4;
        options.WindowTop = 8;
        options.PrintPreview = true;
        options.Load();
        EXPECT_EQ(options.WindowLeft, 4);
        EXPECT_EQ(options.WindowTop, 8);
        EXPECT_TRUE(options.PrintPreview);
    }
}

// The host's log shows nothing of the store's: not the lines of a hand-edited file that
// cannot be parsed, nor a user's file that cannot be written.
TEST_F(PluginSettings, TheStoreLogsNothing)
{
    qvtest::LogCapture log;
    WriteFile(UserFile(), "a line without a value\n[unclosed\nWindowTop=5\n");
    TQuorvanOptions options;
    options.Load();
    EXPECT_EQ(options.WindowTop, 5) << "the readable value is still read";

    // A HOME below a plain file: no settings file can be written there, not even by root.
    const fs::path notAFolder = home_ / "file";
    WriteFile(notAFolder, "");
    setenv("HOME", (notAFolder / "home").c_str(), 1);
    options.Save();

    wxLog::FlushActive();
    EXPECT_TRUE(log.lines.empty()) << log.lines.front().text;
}

// The machine-wide file cannot be moved for a test (it is /etc/vuvuvuvizo.conf), so the
// same kind of store is opened here with both files named explicitly.
TEST_F(PluginSettings, TheMachineWideFileIsAReadOnlyFallback)
{
    const fs::path global = home_ / "vuvuvuvizo.conf";
    const std::string globalText =
        "DisplayField=NOTE\nTemplateName=/usr/share/reports/site.zip\nWindowLeft=40\n";
    WriteFile(global, globalText);
    WriteFile(UserFile(), "WindowLeft=300\n");

    TQuorvanOptions options;
    {
        wxFileConfig store("vuvuvuvizo", wxEmptyString, UserFile().string(), global.string(),
                           wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
        options.Load(store);
    }
    EXPECT_EQ(options.DisplayField, "NOTE");
    EXPECT_EQ(options.TemplateName, "/usr/share/reports/site.zip");
    EXPECT_EQ(options.WindowLeft, 300) << "the user's value wins over the machine-wide one";

    options.DisplayField = "REMARK";
    options.WindowTop = 25;
    {
        wxFileConfig store("vuvuvuvizo", wxEmptyString, UserFile().string(), global.string(),
                           wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
        options.Save(store);
    }
    EXPECT_EQ(ReadFile(global), globalText);
    const std::string user = ReadFile(UserFile());
    EXPECT_NE(user.find("DisplayField=REMARK"), std::string::npos) << user;
    EXPECT_NE(user.find("WindowTop=25"), std::string::npos) << user;

    TQuorvanOptions reread;
    {
        wxFileConfig store("vuvuvuvizo", wxEmptyString, UserFile().string(), global.string(),
                           wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_GLOBAL_FILE);
        reread.Load(store);
    }
    EXPECT_EQ(reread.DisplayField, "REMARK");
    EXPECT_EQ(reread.TemplateName, "/usr/share/reports/site.zip");
    EXPECT_EQ(reread.WindowTop, 25);
}

}  // namespace
