// The preview's view of the report page. It shows the page that the run hands it and stays
// on it: the preview shows what will be printed, and a page of a template is a file that
// users pass to each other, whose links could lead to any file of the machine.
#ifndef QV_PRINTING_QVPRINT_VIEW_H
#define QV_PRINTING_QVPRINT_VIEW_H

#include <wx/html/htmlwin.h>

class TQvReportView : public wxHtmlWindow {
public:
    TQvReportView(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                  long style, const wxString& name);

    // Shows the page's text; its relative references (its pictures) resolve against the
    // location of its file.
    void ShowPage(const wxString& text, const wxString& location);

    // A link to an anchor of the page scrolls to it; any other link leaves the page shown.
    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    // Pictures are fetched; no page or other resource is.
    wxHtmlOpeningStatus OnOpeningURL(wxHtmlURLType type, const wxString& url,
                                     wxString* redirect) const override;
};

#endif
