// Drives modal runs from inside their event loop: steps that wait for a condition and
// then act (queue a button click, check a window), a deadline after which every modal
// window still open is closed so that a broken test fails instead of hanging, and a
// recorder of the native message boxes that appear meanwhile.
#ifndef QV_TESTS_CONFDLG_MODAL_SCRIPT_H
#define QV_TESTS_CONFDLG_MODAL_SCRIPT_H

#include <functional>
#include <future>
#include <string>
#include <vector>

#include <glib.h>

#include "tests/support/message_boxes.h"

class wxDialog;
class wxWindow;

namespace confdlgtest {

class ModalScript {
public:
    explicit ModalScript(long deadlineMs = 20000);
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // Adds a step: once every earlier step has acted and `ready` holds, `act` runs once.
    // Actions run on the event loop's thread and must not block: they queue events.
    ModalScript& When(std::function<bool()> ready, std::function<void()> act);

    bool Finished() const { return next_ == steps_.size(); }
    bool TimedOut() const { return timedOut_; }
    const std::vector<qvtest::SeenMessageBox>& MessageBoxes() const { return messageBoxes_; }

private:
    struct Step {
        std::function<bool()> ready;
        std::function<void()> act;
    };
    static gboolean Tick(gpointer data);
    void RecordMessageBoxes();
    void CloseInnermostModal();

    std::vector<Step> steps_;
    size_t next_ = 0;
    long deadlineMs_;
    gint64 start_;
    bool timedOut_ = false;
    guint source_ = 0;
    std::vector<void*> recorded_;
    std::vector<qvtest::SeenMessageBox> messageBoxes_;
};

// The modal toolkit dialog opened last, or null.
wxDialog* InnermostModalDialog();
using qvtest::VisibleMessageBox;

// Queues a click on the button `id` of `window`, as the button itself would.
void QueueClick(wxWindow* window, int id);

// Runs `script` with bash on its own thread, bounded by `seconds`; PID in it names this
// process, $(window 'TITLE-REGEX') waits for this process's window of that title and
// activates it, and press_until_closed 'TITLE-REGEX' KEYS... presses the keys in that
// window until it is gone. The result is the script's exit status.
std::future<int> RunXdotool(const std::string& script, int seconds = 15);

}  // namespace confdlgtest

#endif
