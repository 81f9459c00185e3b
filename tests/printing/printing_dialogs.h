// GTK's real printing dialogs in a test: answered as a user who confirms them as they open,
// and the output.pdf that "Print to File" writes read back with poppler's tools.
#ifndef QV_TESTS_PRINTING_PRINTING_DIALOGS_H
#define QV_TESTS_PRINTING_PRINTING_DIALOGS_H

#include <cstdlib>
#include <string>
#include <vector>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/filefn.h>
#include <wx/image.h>

#include "tests/printing/report_fixture.h"
#include "tests/support/files.h"

namespace reporttest {

// Answers GTK's page setup dialog with Apply and its print dialog with Print, as soon as
// the print dialog has a printer selected; records the order in which they came, and which
// pages the print dialog offered to print as it opened.
class PrintingDialogsAnswerer {
public:
    PrintingDialogsAnswerer() : source_(g_timeout_add(100, &PrintingDialogsAnswerer::Poll, this)) {}
    ~PrintingDialogsAnswerer() { g_source_remove(source_); }
    PrintingDialogsAnswerer(const PrintingDialogsAnswerer&) = delete;
    PrintingDialogsAnswerer& operator=(const PrintingDialogsAnswerer&) = delete;

    std::vector<std::string> seen;   // "page setup", "print"
    // The print dialog's choice of pages as it opened: all, the current page, or ranges
    // (then also the ranges' text, "1" for the first page alone).
    GtkPrintPages offeredPages = GTK_PRINT_PAGES_ALL;
    std::string offeredRanges;

private:
    static gboolean Poll(gpointer data)
    {
        auto* self = static_cast<PrintingDialogsAnswerer*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item != nullptr; item = item->next) {
            GtkWidget* window = GTK_WIDGET(item->data);
            if (!gtk_widget_get_visible(window))
                continue;
            if (GTK_IS_PAGE_SETUP_UNIX_DIALOG(window)) {
                self->Answer("page setup", window);
            } else if (GTK_IS_PRINT_UNIX_DIALOG(window) &&
                       gtk_print_unix_dialog_get_selected_printer(
                           GTK_PRINT_UNIX_DIALOG(window)) != nullptr) {
                self->NotePages(GTK_PRINT_UNIX_DIALOG(window));
                self->Answer("print", window);
            }
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }
    void NotePages(GtkPrintUnixDialog* dialog)
    {
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(dialog);
        offeredPages = gtk_print_settings_get_print_pages(settings);
        const gchar* ranges = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_PAGE_RANGES);
        offeredRanges = ranges != nullptr ? ranges : "";
        g_object_unref(settings);
    }
    void Answer(const std::string& name, GtkWidget* dialog)
    {
        if (seen.empty() || seen.back() != name)
            seen.push_back(name);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    }

    guint source_ = 0;
};

// The process's working folder moved to a new folder while it lives: GTK's "Print to File"
// writes output.pdf there.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) : previous_(wxGetCwd()) { wxSetWorkingDirectory(Wx(path)); }
    ~WorkingFolder() { wxSetWorkingDirectory(previous_); }

private:
    wxString previous_;
};

// The text of a PDF, by pdftotext in its layout mode; empty when it cannot be read.
inline std::string PdfText(const std::string& pdf)
{
    const std::string text = pdf + ".txt";
    if (std::system(("pdftotext -layout '" + pdf + "' '" + text + "'").c_str()) != 0)
        return std::string();
    return qvtest::ReadFile(text);
}

// The number of pages of a PDF, by pdfinfo; 0 when it cannot be read.
inline int PdfPages(const std::string& pdf)
{
    const std::string info = pdf + ".info";
    if (std::system(("pdfinfo '" + pdf + "' > '" + info + "'").c_str()) != 0)
        return 0;
    const std::string text = qvtest::ReadFile(info);
    const size_t at = text.find("Pages:");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 6);
}

// The PDF's first page drawn by pdftoppm at `dpi`; not IsOk() when it cannot be drawn.
inline wxImage PdfFirstPage(const std::string& pdf, int dpi)
{
    const std::string stem = pdf + ".page";
    const std::string command = "pdftoppm -png -r " + std::to_string(dpi) +
                                " -singlefile '" + pdf + "' '" + stem + "'";
    if (std::system(command.c_str()) != 0)
        return wxImage();
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    return wxImage(Wx(stem + ".png"), wxBITMAP_TYPE_PNG);
}

}  // namespace reporttest

#endif
