// The configuration dialog's native parts, driven with real keys (xdotool) on a display of
// its own with a window manager: the refusal message box on OK, the close box, and GTK's
// file chooser opened by the "..." button.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include <gtk/gtk.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

#include "plugin/confdlg.h"
#include "tests/support/files.h"
#include "tests/support/firebird_env.h"
#include "tests/support/modal_windows.h"
#include "tests/support/xdotool.h"

namespace {

namespace fs = std::filesystem;
using qvtest::InnermostModalDialog;
using qvtest::ModalWindows;
using qvtest::QueueClick;
using qvtest::RunXdotool;

// The xdotool lines that wait for the file chooser and activate it.
const std::string kChooser = "w=$(window '^Select template  to open$')\n";

// Types a file name into the chooser's location field and accepts it.
std::string TypeIntoChooser(const std::string& name)
{
    return kChooser + "xdotool key ctrl+l\nsleep 0.3\nxdotool key ctrl+a\n"
                      "xdotool type --delay 30 '" + name + "'\nsleep 0.5\nxdotool key Return\n";
}

// The file chooser that is open, or null.
GtkFileChooser* OpenChooser()
{
    GtkFileChooser* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next)
        if (GTK_IS_FILE_CHOOSER_DIALOG(item->data) &&
            gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = GTK_FILE_CHOOSER(item->data);
    g_list_free(windows);
    return found;
}

std::string Take(gchar* text)
{
    std::string result = text != nullptr ? text : "";
    g_free(text);
    return result;
}

class ConfDialogNative : public ::testing::Test {
protected:
    void SetUp() override
    {
        base_ = fs::path(qvtest::ScratchDir()) /
                ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(base_ / "work");
        fs::create_directories(base_ / "elsewhere");
        previousDir_ = fs::current_path();
        // The chooser starts in the process's working folder.
        fs::current_path(base_ / "work");
        dialog_ = std::make_unique<TConfDialog>(nullptr);
    }
    void TearDown() override
    {
        dialog_.reset();
        fs::current_path(previousDir_);
    }

    std::string File(const std::string& relative)
    {
        qvtest::WriteFile(base_ / relative, "PK");
        return (base_ / relative).string();
    }

    TConfDialog& Dialog() { return *dialog_; }

    // Clicks "..." once the dialog runs, lets `keys` drive the chooser, and quits the
    // dialog once the chooser has closed. The keys wait until `inChooser`, asked again and
    // again while the chooser is open, holds. Returns the template path the dialog shows
    // afterwards.
    wxString Browse(const wxString& startPath, const std::string& keys,
                    std::function<bool()> inChooser = [] { return true; })
    {
        TConfDialog& dlg = Dialog();
        std::optional<std::future<int>> driver;
        ModalWindows script;
        script
            .When([&] { return dlg.IsModal(); },
                  [&] {
                      dlg.TemplateEdit->SetValue(startPath);
                      QueueClick(&dlg, ID_BROWSE_BUTTON);
                  })
            .When([&] { return OpenChooser() != nullptr && inChooser(); },
                  [&] { driver = RunXdotool(keys); })
            .When([&] { return InnermostModalDialog() == &dlg && OpenChooser() == nullptr; },
                  [&] { QueueClick(&dlg, ID_QUIT_BUTTON); });
        wxString templateName = "/loaded.zip";
        wxString field = "NOTE";
        EXPECT_FALSE(dlg.Execute(&templateName, &field));
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(script.TimedOut());
        EXPECT_TRUE(driver.has_value()) << "the chooser did not open";
        if (driver) {
            EXPECT_EQ(driver->get(), 0) << "the keys could not be typed";
        }
        return dlg.TemplateEdit->GetValue();
    }

    fs::path base_;

private:
    fs::path previousDir_;
    std::unique_ptr<TConfDialog> dialog_;
};

TEST_F(ConfDialogNative, OkWithoutAnExistingFileShowsTheMessageAndKeepsTheDialogOpen)
{
    for (const std::string& path : {std::string(), (base_ / "missing.zip").string(),
                                    (base_ / "work").string()}) {
        SCOPED_TRACE("template path '" + path + "'");
        TConfDialog& dlg = Dialog();
        std::optional<std::future<int>> driver;
        bool stayedOpen = false;
        gint64 closedAt = 0;
        ModalWindows script;
        // The box is shown for real and closed by the key.
        script.realMessageBoxes = 1;
        script.answerRealBoxes = false;
        script
            .When([&] { return dlg.IsModal(); },
                  [&] {
                      dlg.TemplateEdit->SetValue(wxString::FromUTF8(path));
                      QueueClick(&dlg, ID_OK_BUTTON);
                      driver = RunXdotool("press_until_closed '^Error$' Return\n");
                  })
            // The keys are done once the box has gone.
            .When([&] { return driver->wait_for(std::chrono::seconds(0)) ==
                               std::future_status::ready; },
                  [&] { closedAt = g_get_monotonic_time(); })
            // Half a second later the dialog still runs: OK did not end it.
            .When([&] { return g_get_monotonic_time() - closedAt > 500000; },
                  [&] {
                      stayedOpen = dlg.IsModal() && InnermostModalDialog() == &dlg;
                      QueueClick(&dlg, ID_QUIT_BUTTON);
                  });
        wxString templateName = "/loaded.zip";
        wxString field = "NOTE";
        EXPECT_FALSE(dlg.Execute(&templateName, &field));
        EXPECT_FALSE(script.TimedOut());
        EXPECT_TRUE(stayedOpen);
        ASSERT_TRUE(driver.has_value());
        EXPECT_EQ(driver->get(), 0) << "the message box was not found or not closed";
        ASSERT_EQ(script.boxes.size(), 1u);
        EXPECT_TRUE(script.boxes[0].shown);
        EXPECT_EQ(script.boxes[0].caption, "Error");
        EXPECT_EQ(script.boxes[0].message, "File doesn't exists!");
        EXPECT_TRUE(script.boxes[0].hasParent) << "the dialog is its parent";
        EXPECT_EQ(templateName, "/loaded.zip");
        EXPECT_EQ(field, "NOTE");
    }
}

TEST_F(ConfDialogNative, TheCloseBoxCancels)
{
    const std::string zip = File("report.zip");
    {
        TConfDialog& dlg = Dialog();
        std::optional<std::future<int>> driver;
        ModalWindows script;
        script.When([&] { return dlg.IsModal(); },
                    [&] {
                        dlg.TemplateEdit->SetValue(wxString::FromUTF8(zip));
                        dlg.DescFieldCombo->SetValue("REMARK");
                        driver = RunXdotool(
                            "press_until_closed '^VuVuvuvizo configuration$' alt+F4\n");
                    });
        wxString templateName = "/loaded.zip";
        wxString field = "NOTE";
        EXPECT_FALSE(dlg.Execute(&templateName, &field));
        EXPECT_FALSE(script.TimedOut());
        ASSERT_TRUE(driver.has_value());
        EXPECT_EQ(driver->get(), 0);
        EXPECT_EQ(dlg.GetReturnCode(), -1);
        EXPECT_EQ(templateName, "/loaded.zip");
        EXPECT_EQ(field, "NOTE");
    }
}

TEST_F(ConfDialogNative, ACancelledChooserLeavesThePath)
{
    const std::string kept = File("elsewhere/kept.zip");
    EXPECT_EQ(Browse(wxString::FromUTF8(kept), kChooser + "xdotool key Escape\n"),
              wxString::FromUTF8(kept));
}

TEST_F(ConfDialogNative, AChosenFileReplacesThePathWithItsFullPath)
{
    const std::string chosen = File("work/chosen.zip");
    // A name alone is looked up in the folder the chooser opened in: the working folder.
    EXPECT_EQ(Browse("", TypeIntoChooser("chosen.zip")), wxString::FromUTF8(chosen));
}

TEST_F(ConfDialogNative, APathInAnotherFolderOpensTheChooserThereWithTheNamePreset)
{
    const std::string preset = File("elsewhere/preset.zip");
    const std::string other = File("elsewhere/other.zip");
    File("work/other.zip");
    std::string folder;
    std::string selected;
    const wxString result = Browse(wxString::FromUTF8(preset), TypeIntoChooser("other.zip"), [&] {
        // The chooser loads its folder after it appears.
        GtkFileChooser* chooser = OpenChooser();
        folder = Take(gtk_file_chooser_get_current_folder(chooser));
        selected = Take(gtk_file_chooser_get_filename(chooser));
        return !folder.empty() && !selected.empty();
    });
    EXPECT_EQ(folder, (base_ / "elsewhere").string());
    EXPECT_EQ(selected, preset);
    // The typed name resolved in that folder, not in the working one.
    EXPECT_EQ(result, wxString::FromUTF8(other));
}

}  // namespace
