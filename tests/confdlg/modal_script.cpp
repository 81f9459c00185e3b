/*
 * Operates modal dialogs while the test that opened them is blocked in their event loop. A GLib
 * timer polls from inside that loop: each tick notes a new message box, checks the deadline, and
 * runs at most one step, in the order added, once its condition holds. After the deadline no step
 * runs any more and each tick closes the innermost modal window, so the blocked call can return.
 * Clicks are posted as events, while real keys come from an xdotool shell script started on a
 * second thread, which leaves the loop free to handle them.
 */
#include "tests/confdlg/modal_script.h"

#include <algorithm>
#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

namespace confdlgtest {

namespace {

// The text as one single-quoted shell word.
std::string ShellQuote(const std::string& text)
{
    // Single quotes keep everything literal except a quote itself, which closes the word, adds an
    // escaped quote and reopens: it's becomes 'it'\''s'.
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

ModalScript::ModalScript(long deadlineMs)
    : deadlineMs_(deadlineMs), start_(g_get_monotonic_time())
{
    source_ = g_timeout_add(30, &ModalScript::Tick, this);
}

ModalScript::~ModalScript()
{
    // GLib holds a bare `this`, so the timer must not outlive the object. Tick always asks to
    // continue, so the id is still valid here.
    g_source_remove(source_);
}

ModalScript& ModalScript::When(std::function<bool()> ready, std::function<void()> act)
{
    steps_.push_back({std::move(ready), std::move(act)});
    return *this;
}

gboolean ModalScript::Tick(gpointer data)
{
    auto* self = static_cast<ModalScript*>(data);
    self->RecordMessageBoxes();
    if ((g_get_monotonic_time() - self->start_) / 1000 > self->deadlineMs_)
        self->timedOut_ = true;
    if (self->timedOut_) {
        self->CloseInnermostModal();
        return G_SOURCE_CONTINUE;
    }
    if (!self->Finished() && self->steps_[self->next_].ready()) {
        // The step counts as done before it acts: an action may start a nested loop.
        Step& step = self->steps_[self->next_++];
        step.act();
    }
    return G_SOURCE_CONTINUE;
}

void ModalScript::RecordMessageBoxes()
{
    GtkWidget* box = VisibleMessageBox();
    // A box stays up for many 30 ms ticks; remembering its pointer gets it described once.
    if (box == nullptr || std::find(recorded_.begin(), recorded_.end(), box) != recorded_.end())
        return;
    recorded_.push_back(box);
    messageBoxes_.push_back(qvtest::DescribeMessageBox(box));
}

void ModalScript::CloseInnermostModal()
{
    if (GtkWidget* box = VisibleMessageBox()) {
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_CANCEL);
        return;
    }
    if (wxDialog* dialog = InnermostModalDialog())
        dialog->EndModal(wxID_CANCEL);
}

wxDialog* InnermostModalDialog()
{
    wxDialog* found = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* dialog = dynamic_cast<wxDialog*>(window);
        if (dialog != nullptr && dialog->IsModal())
            found = dialog;
    }
    return found;
}

void QueueClick(wxWindow* window, int id)
{
    wxWindow* button = window->FindWindow(id);
    if (button == nullptr)
        return;
    // QueueEvent takes ownership of the event and returns at once. Tick can then finish before the
    // click is handled, which matters because GLib does not dispatch a timer again while its
    // callback is running.
    auto* event = new wxCommandEvent(wxEVT_BUTTON, id);
    event->SetEventObject(button);
    button->GetEventHandler()->QueueEvent(event);
}

std::future<int> RunXdotool(const std::string& script, int seconds)
{
    const std::string pid = std::to_string(getpid());
    const std::string preamble =
        "set -eo pipefail\n"
        "window() {\n"
        "  local w\n"
        "  w=$(xdotool search --sync --all --onlyvisible --pid " + pid +
        " --name \"$1\" | head -n1) || return 1\n"
        "  [ -n \"$w\" ] || return 1\n"
        "  xdotool windowactivate --sync \"$w\" >/dev/null 2>&1 || true\n"
        "  xdotool mousemove --window \"$w\" 5 5 || return 1\n"
        "  sleep 0.3\n"
        "  echo \"$w\"\n"
        "}\n"
        // A key press can be lost while the window manager is still handing over the focus,
        // so a closing key is pressed again, after a pause, while the window stays open.
        "press_until_closed() {\n"
        "  local title=$1 w\n"
        "  shift\n"
        "  window \"$title\" >/dev/null || return 1\n"
        "  for _ in 1 2 3 4 5 6 7 8; do\n"
        "    xdotool key \"$@\"\n"
        "    sleep 1\n"
        "    w=$(xdotool search --all --onlyvisible --pid " + pid +
        " --name \"$title\" | head -n1) || return 0\n"
        "    [ -n \"$w\" ] || return 0\n"
        "    xdotool windowactivate --sync \"$w\" >/dev/null 2>&1 || true\n"
        "  done\n"
        "  return 1\n"
        "}\n";
    const std::string command =
        "timeout " + std::to_string(seconds) + " bash -c " + ShellQuote(preamble + script);
    return std::async(std::launch::async, [command] {
        const int status = std::system(command.c_str());
        // `timeout` exits with 124 when the time runs out, and a shell ended by a signal gives -1;
        // 0 means the script succeeded.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
}

}  // namespace confdlgtest
