// The clipped line and rectangle, the data lines of a series and the plot frame.
#include "graphs/timegraph.h"

#include <algorithm>
#include <cmath>

#include "graphs/timegraph_drawing.h"

using timegraph_drawing::Scaled;
using timegraph_drawing::SolidPen;
using timegraph_drawing::ValueY;

namespace {

// x where the segment (x1, y1)-(x2, y2) crosses the line y = clipY, truncated.
int CrossingX(int x1, int y1, int x2, int y2, int clipY)
{
    const double x = x1 + (static_cast<double>(x2) - x1) * (static_cast<double>(clipY) - y1) /
                              (static_cast<double>(y2) - y1);
    return static_cast<int>(std::trunc(x));
}

}  // namespace

void TTimeGraph::DrawLine(wxDC* dc, int x1, int y1, int x2, int y2, int clipY)
{
    if (y1 < clipY && y2 < clipY) return;
    if (y1 < clipY) {
        x1 = CrossingX(x1, y1, x2, y2, clipY);
        y1 = clipY;
    } else if (y2 < clipY) {
        x2 = CrossingX(x1, y1, x2, y2, clipY);
        y2 = clipY;
    }
    dc->DrawLine(x1, y1, x2, y2);
}

void TTimeGraph::DrawRect(wxDC* dc, int x1, int y1, int x2, int y2, int clipY, wxColour fill,
                          wxColour border)
{
    dc->SetPen(SolidPen(border, 1));
    dc->SetBrush(wxBrush(fill, wxBRUSHSTYLE_SOLID));
    if (y2 < clipY) y2 = clipY;
    // The rectangle spans the two corners whichever way round they are given; the
    // toolkit's own drawing of negative sizes differs between its back ends.
    dc->DrawRectangle(std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1), std::abs(y2 - y1));
}

void TTimeGraph::DrawData(wxDC* dc, wxColour colour, int mask, int breakMask, float fullScale,
                          int series, float penWidth)
{
    dc->SetPen(SolidPen(colour, static_cast<int>(std::lround(penWidth))));
    const float k = GraphHeight / fullScale;
    const float* values = ScreenFloat[series];
    const int columns = std::min(GraphWidth, ScreenLength);

    // An edge cell starts or ends the line when it has any bit of the mask; a column
    // counts only when it has them all.
    bool open = (ScreenFlags[ScreenLength] & mask) != 0;
    int lastX = GraphLeft;
    int lastY = open ? ValueY(GraphBottom, values[ScreenLength], k) : 0;
    for (int c = 0; c < columns; ++c) {
        if ((ScreenFlags[c] & mask) != mask) continue;
        const int x = GraphLeft + c;
        const int y = ValueY(GraphBottom, values[c], k);
        if (ScreenFlags[c] & breakMask) open = false;
        if (open) DrawLine(dc, lastX, lastY, x, y, GraphTop);
        lastX = x;
        lastY = y;
        open = true;
    }
    if (open && (ScreenFlags[ScreenLength + 1] & mask)) {
        DrawLine(dc, lastX, lastY, GraphRight, ValueY(GraphBottom, values[ScreenLength + 1], k),
                 GraphTop);
    }
}

void TTimeGraph::DrawDataBorders(wxDC* dc, wxColour colour, int mask, int breakMask,
                                 float fullScale, int series, float penWidth)
{
    dc->SetPen(SolidPen(colour, static_cast<int>(std::lround(penWidth))));
    const float k = GraphHeight / fullScale;
    const float* values = ScreenFloat[series];
    const int columns = std::min(GraphWidth, ScreenLength);

    // A break closes the group before it at its last column and opens the next one.
    bool haveEarlier = false;
    int earlierX = 0;
    int earlierY = 0;
    for (int c = 0; c < columns; ++c) {
        if ((ScreenFlags[c] & mask) != mask) continue;
        const int x = GraphLeft + c;
        const int y = ValueY(GraphBottom, values[c], k);
        if (ScreenFlags[c] & breakMask) {
            if (haveEarlier) DrawLine(dc, earlierX, GraphBottom, earlierX, earlierY, GraphTop);
            DrawLine(dc, x, GraphBottom, x, y, GraphTop);
        }
        haveEarlier = true;
        earlierX = x;
        earlierY = y;
    }
}

void TTimeGraph::DrawGraphFrame(wxDC* dc, float scale)
{
    const int width = Scaled(1, scale);
    dc->SetPen(SolidPen(wxColour(0, 0, 0), width));
    DrawLine(dc, GraphLeft, GraphBottom, GraphRight, GraphBottom, 0);
    DrawLine(dc, GraphLeft, GraphTop, GraphLeft, GraphBottom, 0);
    DrawLine(dc, GraphRight, GraphTop, GraphRight, GraphBottom, 0);
    // The top edge is only a hint: curves above full scale are cut there.
    dc->SetPen(SolidPen(wxColour(220, 220, 220), width));
    DrawLine(dc, GraphLeft, GraphTop, GraphRight, GraphTop, 0);
}
