#include "printing/qvprint_view.h"

#include <wx/filesys.h>
#include <wx/html/htmlcell.h>

TQvReportView::TQvReportView(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                             const wxSize& size, long style, const wxString& name)
    : wxHtmlWindow(parent, id, pos, size, style, name)
{
}

void TQvReportView::ShowPage(const wxString& text, const wxString& location)
{
    // Given as text, the page is not decoded again by the toolkit, which would take a page
    // that declares no character set for Latin-1 and believe any that it declares.
    GetParser()->GetFS()->ChangePathTo(location);
    SetPage(text);
}

void TQvReportView::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const wxString href = link.GetHref();
    if (!href.StartsWith(wxT("#")) || GetInternalRepresentation() == nullptr)
        return;
    // Only an anchor that is there: the toolkit warns the user of a missing one.
    const wxString anchor = href.Mid(1);
    if (GetInternalRepresentation()->Find(wxHTML_COND_ISANCHOR, &anchor) != nullptr)
        ScrollToAnchor(anchor);
}

wxHtmlOpeningStatus TQvReportView::OnOpeningURL(wxHtmlURLType type, const wxString&,
                                                wxString*) const
{
    return type == wxHTML_URL_IMAGE ? wxHTML_OPEN : wxHTML_BLOCK;
}
