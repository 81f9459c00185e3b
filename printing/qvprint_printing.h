// The report's printing: the toolkit's HTML printing with its page setup and print dialogs,
// printing a page given as text, and offering every sheet of it in the print dialog.
#ifndef QV_PRINTING_QVPRINT_PRINTING_H
#define QV_PRINTING_QVPRINT_PRINTING_H

#include <wx/html/htmprint.h>

// The printout of the report page. Until it is laid out on the paper chosen in the print
// dialog it cannot tell how many sheets it fills; it then claims no range of pages, which
// leaves the print dialog at all pages (the toolkit's own printout claims page 1 then).
// A page that the user declined to print, when the toolkit asked about one wider than the
// sheet, is not laid out at all: it then claims one sheet, where the toolkit's printout
// claims more than GTK's print job would ever finish.
class TQvReportPrintout : public wxHtmlPrintout {
public:
    explicit TQvReportPrintout(const wxString& title) : wxHtmlPrintout(title) {}

    void OnPreparePrinting() override;
    void GetPageInfo(int* minPage, int* maxPage, int* selPageFrom, int* selPageTo) override;

private:
    bool prepared_ = false;
};

class TQvReportPrinting : public wxHtmlEasyPrinting {
public:
    TQvReportPrinting(const wxString& name, wxWindow* parentWindow)
        : wxHtmlEasyPrinting(name, parentWindow)
    {
    }

    // Shows the print dialog and prints the page's text when the user confirms; its relative
    // references (its pictures) resolve against the location of its file.
    bool PrintPage(const wxString& text, const wxString& location);

protected:
    wxHtmlPrintout* CreatePrintout() override;
};

#endif
