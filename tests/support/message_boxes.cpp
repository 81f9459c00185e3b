/*
 * Searches GTK's top-level windows for message dialogs, and lets a 50 ms timer record and answer
 * them while a modal loop holds up the code under test.
 */
#include "tests/support/message_boxes.h"

namespace qvtest {

GtkWidget* VisibleMessageBox()
{
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next)
        if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)))
            found = GTK_WIDGET(item->data);
    // Frees the list only; the windows in it still belong to GTK.
    g_list_free(windows);
    return found;
}

SeenMessageBox DescribeMessageBox(GtkWidget* box)
{
    SeenMessageBox seen;
    const gchar* title = gtk_window_get_title(GTK_WINDOW(box));
    seen.title = title != nullptr ? title : "";
    gchar* text = nullptr;
    // The text comes back as a copy, which the g_free below releases.
    g_object_get(box, "text", &text, "message-type", &seen.type, nullptr);
    seen.text = text != nullptr ? text : "";
    g_free(text);
    seen.hasParent = gtk_window_get_transient_for(GTK_WINDOW(box)) != nullptr;
    return seen;
}

MessageBoxCloser::MessageBoxCloser() : source_(g_timeout_add(50, &MessageBoxCloser::Poll, this))
{
}

MessageBoxCloser::~MessageBoxCloser()
{
    // The timer holds a bare pointer to this object, so it must not outlive it.
    g_source_remove(source_);
}

gboolean MessageBoxCloser::Poll(gpointer data)
{
    auto* self = static_cast<MessageBoxCloser*>(data);
    if (GtkWidget* box = VisibleMessageBox()) {
        // Read before the response, which can destroy the box.
        self->seen.push_back(DescribeMessageBox(box));
        gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    }
    return G_SOURCE_CONTINUE;
}

}  // namespace qvtest
