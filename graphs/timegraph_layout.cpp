// Where the plot rectangle lies inside the area an owner gives the graph.
#include "graphs/timegraph.h"

#include <algorithm>

#include "graphs/timegraph_drawing.h"

using timegraph_drawing::GraphFont;

void TTimeGraph::GetGraphRect(wxDC* dc, int x1, int y1, int x2, int y2, int* left, int* top,
                              int* width, int* height, int scale)
{
    const int s = scale;
    wxCoord w1 = 0, h1 = 0, w2 = 0, h2 = 0, w3 = 0, h3 = 0;

    // Room for the time axis below the plot: an hour and a minute side by side, or a
    // minute over its am/pm.
    dc->SetFont(GraphFont(13 * s));
    dc->GetTextExtent(wxS("24:00"), &w1, &h1);
    dc->SetFont(GraphFont(7 * s));
    dc->GetTextExtent(wxS("00"), &w2, &h2);
    const int labelWidth = w1 + w2 + 2;
    const int labelHeight = std::max(h1, 2 * h2);
    y2 -= 6 * s + labelHeight;

    dc->SetFont(GraphFont(8 * s));
    dc->GetTextExtent(wxS("1000000"), &w3, &h3);
    const int axisWidth = std::max(16 * s + h3, w3 / 2);
    if (NumYAxes > 0) x1 += 4 * s + std::max(labelWidth / 2, axisWidth);
    if (NumYAxes > 1) x2 -= std::max(labelWidth / 2, axisWidth * (NumYAxes - 1));
    // The full-scale labels stand above the plot.
    y1 += std::max(20 * s, h3);

    x1 += s;
    y1 += s;
    x2 -= s;
    y2 -= s;
    if (left) *left = x1;
    if (top) *top = y1;
    if (width) *width = std::max(x2 - x1, 0);
    if (height) *height = std::max(y2 - y1, 0);
}

void TTimeGraph::CalcScreenData(wxDC* dc, int x1, int y1, int x2, int y2, float scale)
{
    const int s = static_cast<int>(scale);
    GetGraphRect(dc, x1, y1, x2, y2, &GraphLeft, &GraphTop, &GraphWidth, &GraphHeight, s);
    GraphRight = GraphLeft + GraphWidth;
    GraphBottom = GraphTop + GraphHeight;
    DisposeScreenBuff();
    AllocScreenBuff(GraphWidth);
    // Through the virtual table, so that a derived class clears its own screen state too.
    ResetData(false, true);
}
