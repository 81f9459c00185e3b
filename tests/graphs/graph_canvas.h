// A white bitmap with a memory device context to draw a graph on and read pixels back.
#ifndef QV_TESTS_GRAPHS_GRAPH_CANVAS_H
#define QV_TESTS_GRAPHS_GRAPH_CANVAS_H

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>

#include "graphs/timegraph.h"

class GraphCanvas {
public:
    // crisp: no antialiasing, so a line of width 1 covers exactly the pixels it passes.
    GraphCanvas(int width, int height, bool crisp = true)
        : bitmap_(width, height, 24), dc_(bitmap_)
    {
        dc_.SetBackground(*wxWHITE_BRUSH);
        dc_.Clear();
        if (crisp && dc_.GetGraphicsContext()) {
            dc_.GetGraphicsContext()->SetAntialiasMode(wxANTIALIAS_NONE);
        }
    }

    wxMemoryDC* dc() { return &dc_; }

    // The pixels drawn so far.
    const wxImage& Image()
    {
        dc_.SelectObject(wxNullBitmap);
        image_ = bitmap_.ConvertToImage();
        dc_.SelectObject(bitmap_);
        return image_;
    }

    bool SavePng(const wxString& path) { return Image().SaveFile(path, wxBITMAP_TYPE_PNG); }

private:
    wxBitmap bitmap_;
    wxMemoryDC dc_;
    wxImage image_;
};

inline wxColour PixelAt(const wxImage& image, int x, int y)
{
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// Exactly white (255, 255, 255): a pixel that nothing was drawn on.
inline bool IsPureWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 &&
           image.GetBlue(x, y) == 255;
}

// Every pixel of the rectangle [x1, x2] x [y1, y2] (clipped to the image) is pure white.
inline bool AllWhite(const wxImage& image, int x1, int y1, int x2, int y2)
{
    for (int y = std::max(y1, 0); y <= std::min(y2, image.GetHeight() - 1); ++y) {
        for (int x = std::max(x1, 0); x <= std::min(x2, image.GetWidth() - 1); ++x) {
            if (!IsPureWhite(image, x, y)) return false;
        }
    }
    return true;
}

// Gives a graph a plot rectangle and a cleared screen buffer of one column per pixel,
// as a layout would, without measuring any text.
inline void SetPlot(TTimeGraph& graph, int left, int top, int width, int height)
{
    graph.GraphLeft = left;
    graph.GraphTop = top;
    graph.GraphWidth = width;
    graph.GraphHeight = height;
    graph.GraphRight = left + width;
    graph.GraphBottom = top + height;
    graph.DisposeScreenBuff();
    graph.AllocScreenBuff(width);
    graph.ResetData(false, true);
}

#endif
