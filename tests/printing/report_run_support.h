// Shared by the report run's tests: a record of the modal windows that a run opens (message
// boxes, the preview, the printing dialogs), keys sent to real windows with xdotool, and a
// private temporary folder in which the runs make their work folders.
#ifndef QV_TESTS_PRINTING_REPORT_RUN_SUPPORT_H
#define QV_TESTS_PRINTING_REPORT_RUN_SUPPORT_H

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include "printing/qvprint.h"
#include "tests/printing/report_fixture.h"
#include "tests/support/modal_windows.h"

namespace reporttest {

// The one modal helper (tests/support/modal_windows.h) with the report window spelled out:
// the report window is counted, shown for real only with `showReport`, and otherwise
// `onReport` runs in its place, inside the run, while the page and the graph are there.
// The printing dialogs are shown for real. The helper itself cannot name the report window:
// programs that load the plug-in use it too, and must not link the printing beside it.
class ModalRecorder : public qvtest::ModalWindows {
public:
    int reportShown = 0;
    bool showReport = false;
    std::function<void(TQvReportFrame&)> onReport;

    ModalRecorder()
    {
        onOpen = [this](wxDialog& dialog) -> int {
            auto* report = dynamic_cast<TQvReportFrame*>(&dialog);
            if (report == nullptr)
                return wxID_NONE;
            reportShown++;
            if (showReport)
                return wxID_NONE;
            if (onReport)
                onReport(*report);
            return wxID_CANCEL;
        };
    }
};

// Waits in the background (at most 30 s) for a visible window of this process titled
// `title`, activates it and presses keys, again after a pause while the window stays open
// (a key can be lost while the window manager hands over the focus); a run's modal window
// closes that way like a user's.
inline void CloseWindowLater(const std::string& title, const std::string& keys)
{
    const std::string search = "xdotool search --onlyvisible --pid " +
                               std::to_string(getpid()) + " --name \"^" + title + "$\"";
    const std::string command =
        "timeout 30 sh -c 'w=$(" + search + " --sync | head -n 1) &&"
        " for i in 1 2 3 4 5 6 7 8; do"
        "   xdotool windowactivate --sync \"$w\"; sleep 0.3;"
        "   xdotool key --clearmodifiers " + keys + "; sleep 1;"
        "   w=$(" + search + " | head -n 1); [ -n \"$w\" ] || exit 0;"
        " done; exit 1' >/dev/null 2>&1 &";
    std::system(command.c_str());
}

// Points TMPDIR, where a run makes its work folder, at a new folder of the test while it
// lives.
class TempFolder {
public:
    explicit TempFolder(const std::string& path = NewFolder("tmp")) : path_(path)
    {
        const char* old = std::getenv("TMPDIR");
        if (old != nullptr)
            previous_ = old;
        hadPrevious_ = old != nullptr;
        setenv("TMPDIR", path_.c_str(), 1);
    }
    ~TempFolder()
    {
        if (hadPrevious_)
            setenv("TMPDIR", previous_.c_str(), 1);
        else
            unsetenv("TMPDIR");
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    // The temporary folder itself.
    const std::string& path() const { return path_; }
    // The runs' work folders in it, each ending in "/", sorted.
    std::vector<std::string> WorkFolders() const
    {
        std::vector<std::string> folders;
        for (const std::string& name : FileNames(path_))
            if (name.rfind("vuvuvuvizo-", 0) == 0 && std::filesystem::is_directory(path_ + name))
                folders.push_back(path_ + name + "/");
        return folders;
    }
    // The work folder of the one run made here; empty when there is not exactly one.
    std::string work() const
    {
        const std::vector<std::string> folders = WorkFolders();
        return folders.size() == 1 ? folders[0] : std::string();
    }
    std::string page() const { return work() + "template.html"; }
    // The runs' temporary files: names starting with "filename", here or in a work folder.
    int TemporaryFiles() const
    {
        int count = 0;
        std::vector<std::string> folders = WorkFolders();
        folders.push_back(path_);
        for (const std::string& folder : folders)
            for (const std::string& name : FileNames(folder))
                count += name.rfind("filename", 0) == 0 ? 1 : 0;
        return count;
    }

private:
    std::string path_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace reporttest

#endif
