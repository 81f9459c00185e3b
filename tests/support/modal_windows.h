// The modal windows that code under test opens, met while it lives: message boxes recorded
// and answered (at once, or shown for real and answered through GTK or by the test's keys),
// each dialog stood in for as it opens or handled from inside its own modal loop, and a
// script of steps run from whatever modal loop is going. After a deadline every modal
// window still open is closed, so that a broken test fails instead of hanging.
//
// It works through the toolkit's modal dialog hook and a timer of GLib's main loop, which
// every modal loop of the toolkit and of GTK runs; both live in the shared toolkit, so the
// windows of a plug-in loaded at run time are met as well.
#ifndef QV_TESTS_SUPPORT_MODAL_WINDOWS_H
#define QV_TESTS_SUPPORT_MODAL_WINDOWS_H

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include <glib.h>
#include <wx/modalhook.h>
#include <wx/string.h>

class wxDialog;
class wxWindow;

namespace qvtest {

class ModalWindows : public wxModalDialogHook {
public:
    // A message box as the code asked for it.
    struct Box {
        wxString caption;
        wxString message;
        long style = 0;
        bool hasParent = false;
        bool shown = false;     // it was shown for real and GTK put it on the screen
    };

    explicit ModalWindows(long deadlineMs = 60000);
    ~ModalWindows() override;
    ModalWindows(const ModalWindows&) = delete;
    ModalWindows& operator=(const ModalWindows&) = delete;

    // Every message box, in the order they opened. While `realMessageBoxes` is above 0 a
    // box is shown for real (and the count goes down); once GTK shows it, it is answered
    // with OK as Return would, unless `answerRealBoxes` leaves that to the test's keys. Any
    // other box is answered with OK at once, so that no run waits for a key nobody presses.
    std::vector<Box> boxes;
    int realMessageBoxes = 0;
    bool answerRealBoxes = true;

    // Every other modal dialog as it opens, before it is shown: the code it ends with at
    // once, or wxID_NONE to let it run (as when this is not set).
    std::function<int(wxDialog&)> onOpen;
    // Every modal dialog that runs, once, from inside its own modal loop.
    std::function<void(wxDialog&)> onRun;

    // Adds a step: once every earlier step has acted and `ready` holds, `act` runs once,
    // on the event loop's thread. Actions must not block: they queue events.
    ModalWindows& When(std::function<bool()> ready, std::function<void()> act);
    bool Finished() const { return next_ == steps_.size(); }
    bool TimedOut() const { return timedOut_; }

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog* dialog) override;

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    static gboolean Tick(gpointer data);
    void MeetShownBoxes();
    void MeetRunningDialogs();
    void CloseInnermost();

    std::vector<Step> steps_;
    size_t next_ = 0;
    long deadlineMs_;
    gint64 start_;
    bool timedOut_ = false;
    guint source_ = 0;
    // The boxes let through and not closed yet, each with its entry in `boxes`.
    std::vector<std::pair<wxDialog*, size_t>> realOpen_;
    // The other dialogs let run, not yet met inside their loops.
    std::vector<wxDialog*> starting_;
};

// The modal toolkit dialog opened last, or null.
wxDialog* InnermostModalDialog();

// Queues a click on the button `id` of `window`, as the button itself would.
void QueueClick(wxWindow* window, int id);

}  // namespace qvtest

#endif
