// The native message boxes that code under test opens: found among GTK's windows, read
// back as the user sees them, and answered from a timer of whatever modal loop runs.
#ifndef QV_TESTS_SUPPORT_MESSAGE_BOXES_H
#define QV_TESTS_SUPPORT_MESSAGE_BOXES_H

#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace qvtest {

struct SeenMessageBox {
    std::string title;
    std::string text;
    GtkMessageType type = GTK_MESSAGE_OTHER;
    bool hasParent = false;
};

// The visible message box opened last, or null.
GtkWidget* VisibleMessageBox();

// What `box` shows: its title, text, icon type and whether it has a parent window.
SeenMessageBox DescribeMessageBox(GtkWidget* box);

// While it lives, every visible message box is recorded and answered with OK, as a user
// pressing Return would.
class MessageBoxCloser {
public:
    MessageBoxCloser();
    ~MessageBoxCloser();
    MessageBoxCloser(const MessageBoxCloser&) = delete;
    MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

    std::vector<SeenMessageBox> seen;

private:
    static gboolean Poll(gpointer data);
    guint source_ = 0;
};

}  // namespace qvtest

#endif
