// The plug-in in a real application, loaded the way the host loads it (the toolkit's
// plug-in manager), with a log target that keeps what the plug-in logs, and every modal
// window that the calls open recorded and closed.
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/dynload.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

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

using ToolbarFn = int (*)(int, wchar_t*, int, wchar_t*, int, void*, unsigned);
using AboutFn = int (*)();
using ConfigureFn = int (*)(const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*);
using ExecuteFn = int (*)(intptr_t, const wchar_t*, const wchar_t*, const wchar_t*,
                          const wchar_t*, intptr_t, intptr_t, const wchar_t*, intptr_t, int, int,
                          int);

// ---- the modal windows the calls open ---------------------------------------------------

// The modal windows of a call, each closed as it comes: message boxes answered with OK, and
// each dialog of the plug-in ended as if cancelled, its title noted.
struct CallWindows {
    qvtest::ModalWindows windows;
    std::vector<std::string> dialogs;

    CallWindows()
    {
        windows.onRun = [this](wxDialog& dialog) {
            dialogs.push_back(dialog.GetTitle().utf8_string());
            dialog.EndModal(wxID_CANCEL);
        };
    }
};

// ---- the fixture ------------------------------------------------------------------------

wxString WithoutLineEnd(wxString text)
{
    if (text.EndsWith("\n"))
        text.RemoveLast();
    return text;
}

// "kk c #rrggbb" with six lower-case hexadecimal digits.
bool IsColourLine(const std::string& line)
{
    return line.size() == 12 && line.compare(2, 4, " c #") == 0 &&
           line.find_first_not_of("0123456789abcdef", 6) == std::string::npos;
}

class PluginHostCalls : public qvtest::LoadedPluginTest {
protected:
    // A measurement database of the host's schema on the test server, without rows.
    static std::string NewDatabase() { return qvtest::NewSampleDatabase("plugin"); }

    // Runs qv_configure or qv_execute with the test server's name, the user SYSDBA and the
    // given password, as the host would.
    static int WorkingCall(bool print, const std::string& database, const std::string& password)
    {
        const std::wstring server = Wide(qvtest::Server().server);
        const std::wstring path = Wide(database);
        const std::wstring secret = Wide(password);
        if (!print)
            return Export<ConfigureFn>("qv_configure")(server.c_str(), path.c_str(), L"SYSDBA",
                                                       secret.c_str());
        return Export<ExecuteFn>("qv_execute")(0, server.c_str(), path.c_str(), L"SYSDBA",
                                               secret.c_str(), 0, 0, L"12345678", 0, 2024, 6,
                                               11);
    }
};


// ---- the toolbar icon -------------------------------------------------------------------

TEST_F(PluginHostCalls, ToolbarIconIsA32By32XpmOfTheGivenForm)
{
    std::vector<const char*> lines(404, nullptr);
    ASSERT_EQ(Export<ToolbarFn>("qv_get_toolbar_item")(0, nullptr, 0, nullptr, 0, lines.data(),
                                                       404 * sizeof(const char*)),
              0);

    EXPECT_STREQ(lines[0], "32 32 371 2");
    EXPECT_STREQ(lines[1], "Qt c None");
    std::set<std::string> keys = {"Qt"};
    std::set<std::string> colours;
    for (int i = 2; i < 372; ++i) {
        const std::string line = lines[i];
        ASSERT_TRUE(IsColourLine(line)) << "line " << i + 1 << ": " << line;
        EXPECT_TRUE(keys.insert(line.substr(0, 2)).second) << "key used twice: " << line;
        colours.insert(line.substr(5));
    }
    EXPECT_EQ(colours.size(), 370u) << "every key has a colour of its own";
    int transparentKeys = 0;
    for (int i = 372; i < 404; ++i) {
        const std::string row = lines[i];
        ASSERT_EQ(row.size(), 64u) << "row " << i - 371;
        for (size_t x = 0; x < row.size(); x += 2) {
            EXPECT_EQ(keys.count(row.substr(x, 2)), 1u) << "row " << i - 371 << " column " << x / 2;
            transparentKeys += row.compare(x, 2, "Qt") == 0;
        }
    }
    EXPECT_EQ(transparentKeys, 209);

    // The toolkit reads the table as the host does.
    wxImage image(lines.data());
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 32);
    ASSERT_TRUE(image.HasMask());
    EXPECT_EQ(image.CountColours(), 371u) << "370 colours and the mask colour";
    image.InitAlpha();
    int transparent = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            transparent += image.GetAlpha(x, y) == wxIMAGE_ALPHA_TRANSPARENT;
    EXPECT_EQ(transparent, 209);
    // The corners are background; the middle of the printer is not.
    EXPECT_TRUE(image.IsTransparent(0, 0));
    EXPECT_TRUE(image.IsTransparent(31, 0));
    EXPECT_FALSE(image.IsTransparent(16, 16));
}

// ---- the About box ----------------------------------------------------------------------

TEST_F(PluginHostCalls, AboutShowsTheInformationBoxUntilClosed)
{
    qvtest::ModalWindows windows;
    windows.realMessageBoxes = 1;
    EXPECT_EQ(Export<AboutFn>("qv_about")(), 0);
    ASSERT_EQ(windows.boxes.size(), 1u);
    EXPECT_TRUE(windows.boxes[0].shown);
    EXPECT_EQ(windows.boxes[0].caption, "VuVuvuvizo");
    EXPECT_EQ(windows.boxes[0].message, "Quorvan Protocol printing plugin v1.02");
    EXPECT_EQ(windows.boxes[0].style & wxICON_MASK, wxICON_INFORMATION);
    EXPECT_FALSE(windows.boxes[0].hasParent);
}

// ---- the working calls ------------------------------------------------------------------

TEST_F(PluginHostCalls, ARefusedConnectionIsLoggedAndSavesNothing)
{
    const std::string database = NewDatabase();
    for (bool print : {false, true}) {
        for (bool stored : {false, true}) {
            SCOPED_TRACE(std::string(print ? "qv_execute" : "qv_configure") +
                         (stored ? ", settings stored" : ", nothing stored"));
            fs::remove(UserFile());
            const std::string settings = "TemplateName=/srv/reports/t.zip\nWindowTop=12\n";
            if (stored)
                qvtest::WriteFile(UserFile(), settings);

            qvtest::LogCapture log;
            CallWindows seen;
            EXPECT_EQ(WorkingCall(print, database, qvtest::Server().password + "-wrong"), 0);

            EXPECT_TRUE(seen.dialogs.empty()) << "no window may open: " << seen.dialogs[0];
            EXPECT_TRUE(seen.windows.boxes.empty()) << seen.windows.boxes[0].message;
            ASSERT_EQ(log.lines.size(), 2u);
            EXPECT_EQ(log.lines[0].level, wxLOG_Error);
            EXPECT_EQ(log.lines[1].level, wxLOG_Error);
            // The database library's full text first, with the engine's own message ...
            EXPECT_NE(log.lines[0].text.Find("Your user name and password are not defined"),
                      wxNOT_FOUND)
                << log.lines[0].text;
            // ... then the message of the code, both shown together by one flush.
            EXPECT_EQ(WithoutLineEnd(log.lines[1].text), "Incorrect password!");
            EXPECT_EQ(log.lines[1].flushesBefore, 0);
            EXPECT_GE(log.flushes, 1);

            if (stored)
                EXPECT_EQ(ReadFile(UserFile()), settings);
            else
                EXPECT_FALSE(fs::exists(UserFile()));
        }
    }
}

TEST_F(PluginHostCalls, AConnectedCallSavesTheSettingsItLoaded)
{
    const std::string database = NewDatabase();
    for (bool print : {false, true}) {
        SCOPED_TRACE(print ? "qv_execute" : "qv_configure");
        qvtest::WriteFile(UserFile(), "TemplateName=/srv/reports/t.zip\nWindowTop=12\n");
        {
            // A refused call first: the next one connects afresh.
            qvtest::LogCapture quiet;
            WorkingCall(print, database, "wrong");
        }
        qvtest::LogCapture log;
        CallWindows seen;
        EXPECT_EQ(WorkingCall(print, database, qvtest::Server().password), 0);
        for (const auto& record : log.lines)
            EXPECT_GT(record.level, wxLOG_Error) << record.text;

        const std::string saved = ReadFile(UserFile());
        for (const char* value : {"WindowLeft=0", "WindowTop=12", "DisplayField=",
                                  "TemplateName=/srv/reports/t.zip", "PrintPreview=0"})
            EXPECT_NE(saved.find(value), std::string::npos) << value << " in:\n" << saved;
    }
}

}  // namespace
