/*
 * Meets modal windows from two sides: the toolkit's hook calls Enter as a dialog opens and Exit as
 * it closes, while a GLib timer calls Tick about every 30 ms from the running main loop. Enter
 * either returns a code that ends the dialog at once or notes it in realOpen_ or starting_, where
 * later ticks find it. Past the deadline, ticks only close windows, and no further step runs.
 */
#include "tests/support/modal_windows.h"

#include <algorithm>

#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>

namespace qvtest {

namespace {

// The visible GTK message box opened last, or null. A message box of the toolkit is GTK's
// own dialog, run by GTK's loop: it is not among the toolkit's top-level windows.
GtkWidget* VisibleMessageBox()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next)
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = GTK_WIDGET(item->data);
    // Frees the list alone; the windows in it still belong to GTK.
    g_list_free(windows);
    return found;
}

}  // namespace

ModalWindows::ModalWindows(long deadlineMs)
    : deadlineMs_(deadlineMs), start_(g_get_monotonic_time())
{
    Register();
    source_ = g_timeout_add(30, &ModalWindows::Tick, this);
}

ModalWindows::~ModalWindows()
{
    // The timer holds a bare pointer to this object, so it must not outlive it. Tick never ends
    // the source itself, which keeps the id valid here.
    g_source_remove(source_);
}

ModalWindows& ModalWindows::When(std::function<bool()> ready, std::function<void()> act)
{
    steps_.push_back({std::move(ready), std::move(act)});
    return *this;
}

int ModalWindows::Enter(wxDialog* dialog)
{
    if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog)) {
        boxes.push_back({box->GetCaption(), box->GetMessage(), box->GetMessageDialogStyle(),
                         box->GetParent() != nullptr});
        if (realMessageBoxes > 0) {
            realMessageBoxes--;
            // Kept as an index because a later push_back may move the entries of boxes; the third
            // box recorded gets 2.
            realOpen_.push_back({dialog, boxes.size() - 1});
            return wxID_NONE;
        }
        return wxID_OK;
    }
    const int code = onOpen ? onOpen(*dialog) : wxID_NONE;
    if (code == wxID_NONE)
        starting_.push_back(dialog);
    return code;
}

void ModalWindows::Exit(wxDialog* dialog)
{
    // A dialog may close before a tick has met it; its pointer must go now, or a later tick would
    // call IsModal on a dialog that may be gone.
    starting_.erase(std::remove(starting_.begin(), starting_.end(), dialog), starting_.end());
    realOpen_.erase(std::remove_if(realOpen_.begin(), realOpen_.end(),
                                   [dialog](const auto& open) { return open.first == dialog; }),
                    realOpen_.end());
}

gboolean ModalWindows::Tick(gpointer data)
{
    auto* self = static_cast<ModalWindows*>(data);
    // The clock counts microseconds: with a limit of 60000, the first tick at 60001 whole
    // milliseconds or later times out.
    if ((g_get_monotonic_time() - self->start_) / 1000 > self->deadlineMs_)
        self->timedOut_ = true;
    if (self->timedOut_) {
        self->CloseInnermost();
        // The timer goes on, so nested windows are closed one per tick, from the inside out.
        return G_SOURCE_CONTINUE;
    }
    self->MeetShownBoxes();
    self->MeetRunningDialogs();
    if (!self->Finished() && self->steps_[self->next_].ready()) {
        // The step counts as done before it acts: an action may start a nested loop.
        Step& step = self->steps_[self->next_++];
        step.act();
    }
    return G_SOURCE_CONTINUE;
}

void ModalWindows::MeetShownBoxes()
{
    GtkWidget* shown = VisibleMessageBox();
    if (shown == nullptr)
        return;
    // What GTK shows is the box let through last that has not closed yet.
    if (!realOpen_.empty())
        boxes[realOpen_.back().second].shown = true;
    if (answerRealBoxes)
        gtk_dialog_response(GTK_DIALOG(shown), GTK_RESPONSE_OK);
}

void ModalWindows::MeetRunningDialogs()
{
    // One a tick: onRun may end dialogs or open others.
    const auto running = std::find_if(starting_.begin(), starting_.end(),
                                      [](wxDialog* dialog) { return dialog->IsModal(); });
    if (running == starting_.end())
        return;
    wxDialog* dialog = *running;
    // Removed before onRun, whose nested loops would otherwise let another tick meet the same
    // dialog again.
    starting_.erase(running);
    if (onRun)
        onRun(*dialog);
}

void ModalWindows::CloseInnermost()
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
    auto* event = new wxCommandEvent(wxEVT_BUTTON, id);
    event->SetEventObject(button);
    // The queue takes ownership of the event, and the handler runs later from the event loop, not
    // inside this call.
    button->GetEventHandler()->QueueEvent(event);
}

}  // namespace qvtest
