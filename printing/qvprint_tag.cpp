// The VEC tag of the report page: its cell, its handler and the tag module that gives every
// new HTML parser a handler. The module is an ordinary toolkit module: a program linked with
// this file registers it at start-up, and a host that loads the plug-in through the toolkit's
// plug-in manager registers it with the library.
#include "printing/qvprint_tag.h"

#include <algorithm>

#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/html/htmldefs.h>
#include <wx/html/m_templ.h>

#include "graphs/assaygraph.h"
#include "printing/qvprint.h"
#include "printing/qvprint_limits.h"

// ----------------------------------------------------------------------------
// the cell
// ----------------------------------------------------------------------------

namespace {

// A cell is never bigger than the page that holds it: the graph keeps values for every
// pixel column of its cell, and a tag may ask for billions of them.
int PageSized(int side)
{
    return std::clamp(side, -kLargestGraphSide, kLargestGraphSide);
}

}  // namespace

wxHtmlVectCell::wxHtmlVectCell(int width, int height, double scale, int align)
    : TagWidth(PageSized(width)),
      TagHeight(PageSized(height)),
      PixelScale(static_cast<float>(scale))
{
    // A graph cut in two by a page break is useless: the printout moves it to the next page.
    SetCanLiveOnPagebreak(false);
    m_Width = static_cast<int>(TagWidth * scale);
    m_Height = static_cast<int>(TagHeight * scale);
    switch (align) {
    case wxHTML_ALIGN_CENTER:
        m_Descent = m_Height / 2;
        break;
    case wxHTML_ALIGN_TOP:
        m_Descent = m_Height;
        break;
    default:
        m_Descent = 0;
        break;
    }
}

wxHtmlVectCell::~wxHtmlVectCell() = default;

void wxHtmlVectCell::Draw(wxDC& dc, int x, int y, int, int, wxHtmlRenderingInfo&)
{
    const int left = x + m_PosX;
    const int top = y + m_PosY;

    dc.SetBrush(*wxStockGDI::GetBrush(wxStockGDI::BRUSH_TRANSPARENT));
    dc.SetPen(*wxStockGDI::GetPen(wxStockGDI::PEN_BLACK));
    dc.DrawRectangle(left, top, m_Width, m_Height);

    // The graph leaves 10 scaled pixels of the frame free at its right.
    const int graphWidth = static_cast<int>(m_Width - 10 * PixelScale);

    // The graph sets its own fonts and text colours; the page's text after the cell must
    // not inherit them.
    const wxFont font = dc.GetFont();
    const wxColour textColour = dc.GetTextForeground();
    if (AssayGraph != nullptr) {
        AssayGraph->CalcScreenData(&dc, left, top, left + graphWidth, top + m_Height,
                                   PixelScale);
        AssayGraph->DrawGraph(&dc, left, top, left + graphWidth, top + m_Height, PixelScale);
    }
    dc.SetFont(font);
    dc.SetTextForeground(textColour);
}

// ----------------------------------------------------------------------------
// the handler and the module
// ----------------------------------------------------------------------------

TAG_HANDLER_BEGIN(MYBIND, "VEC")

TAG_HANDLER_PROC(tag)
{
    // SRC marks a real graph tag; its value names nothing we load.
    if (!tag.HasParam(wxT("SRC")))
        return false;

    int width = -1;
    int height = -1;
    int align = wxHTML_ALIGN_BOTTOM;
    int value = 0;
    if (tag.GetParamAsInt(wxT("WIDTH"), &value))
        width = value;
    if (tag.GetParamAsInt(wxT("HEIGHT"), &value))
        height = value;
    if (tag.HasParam(wxT("ALIGN"))) {
        const wxString alignment = tag.GetParam(wxT("ALIGN")).Upper();
        if (alignment == wxT("TEXTTOP"))
            align = wxHTML_ALIGN_TOP;
        else if (alignment == wxT("CENTER") || alignment == wxT("ABSCENTER"))
            align = wxHTML_ALIGN_CENTER;
    }

    m_WParser->GetContainer()->InsertCell(
        new wxHtmlVectCell(width, height, m_WParser->GetPixelScale(), align));
    return true;
}

TAG_HANDLER_END(MYBIND)

TAGS_MODULE_BEGIN(MyBind)
    TAGS_MODULE_ADD(MYBIND)
TAGS_MODULE_END(MyBind)
