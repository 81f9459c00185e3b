// The report page's graph: the custom HTML tag VEC becomes a cell that draws a black frame
// and, inside it, the day graph of the report run in progress (AssayGraph). The tag module
// and its handler live in the source file; the toolkit's module registry finds them there.
#ifndef QV_PRINTING_QVPRINT_TAG_H
#define QV_PRINTING_QVPRINT_TAG_H

#include <wx/html/htmlcell.h>

// One VEC tag of a parsed page. Sizes are kept in device pixels, as the toolkit's own
// cells do, so the same page lays out on screen (scale 1) and on a printer page.
class wxHtmlVectCell : public wxHtmlCell {
public:
    // width and height in HTML units (-1 when the tag gave none), the parser's pixel scale,
    // and one of wxHTML_ALIGN_TOP, wxHTML_ALIGN_CENTER, wxHTML_ALIGN_BOTTOM.
    wxHtmlVectCell(int width, int height, double scale, int align);
    virtual ~wxHtmlVectCell();

    // (x, y) is the container's origin; the visible band and the rendering state are
    // not needed, the graph is fitted again to the cell's rectangle on every call.
    void Draw(wxDC& dc, int x, int y, int view_y1, int view_y2,
              wxHtmlRenderingInfo& info) override;

    int TagWidth;
    int TagHeight;
    float PixelScale;
};

#endif
