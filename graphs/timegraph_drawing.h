// Sizes, fonts and pens shared by the graph's drawing code. Private to the graph sources.
#ifndef QV_GRAPHS_TIMEGRAPH_DRAWING_H
#define QV_GRAPHS_TIMEGRAPH_DRAWING_H

#include <algorithm>
#include <cmath>

#include <wx/font.h>
#include <wx/pen.h>

namespace timegraph_drawing {

// A drawing size: k units at the given scale, rounded to the nearest integer with halves
// away from zero. (The layout uses whole multiples of the truncated scale instead.)
inline int Scaled(float k, float scale)
{
    return static_cast<int>(std::lround(k * scale));
}

// Every text of a graph is in this face.
inline wxFont GraphFont(int pointSize)
{
    return wxFont(pointSize, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                  false, wxS("Arial"));
}

inline wxPen SolidPen(const wxColour& colour, int width)
{
    return wxPen(colour, width, wxPENSTYLE_SOLID);
}

// The y of a value on a plot whose bottom edge is at 'bottom', k units per value unit,
// truncated toward zero. A value far outside the plot is held at a distance that every
// drawing back end still draws correctly: cairo keeps coordinates in 24.8 fixed point and
// wraps those beyond about 8 million, which turns a line down to a value far below the
// scale into one that goes up through the plot.
inline int ValueY(int bottom, float value, float k)
{
    const float y = bottom - value * k;
    constexpr float kFar = 1 << 22;
    if (std::isnan(y)) return bottom;
    return static_cast<int>(std::clamp(y, -kFar, kFar));
}

}  // namespace timegraph_drawing

#endif
