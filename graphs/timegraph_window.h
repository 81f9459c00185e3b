// How the visible window of a time graph maps its time cells onto pixel columns. Private
// to the graph's own sources.
#ifndef QV_GRAPHS_TIMEGRAPH_WINDOW_H
#define QV_GRAPHS_TIMEGRAPH_WINDOW_H

#include <algorithm>
#include <cmath>

#include "graphs/timegraph.h"

namespace timegraph_window {

// A product of the window's floats, truncated toward zero to a cell number. Bounded so
// that a window far outside the range (nothing clamps SetPosition) stays well defined.
inline long long TruncatedCells(double cells)
{
    constexpr double kBound = 4.0e18;
    if (std::isnan(cells)) return 0;
    return static_cast<long long>(std::clamp(cells, -kBound, kBound));
}

// First cell of the visible window.
inline long long FirstCell(const TTimeGraph& graph)
{
    return TruncatedCells(static_cast<double>(graph.TimeLength) * graph.Position);
}

// Number of cells of the visible window.
inline long long CellCount(const TTimeGraph& graph)
{
    return TruncatedCells(static_cast<double>(graph.TimeLength) * graph.Zoom);
}

// Calls visit(column, firstCell, endCell) once for every pixel column that receives cells
// of the visible window, left to right: cell b + i goes to column floor(GraphWidth x i / n).
// Cells outside the time buffer and columns at or beyond ScreenLength are left out.
template <typename Visit>
void ForEachColumnRun(const TTimeGraph& graph, Visit visit)
{
    const long long b = FirstCell(graph);
    const long long n = CellCount(graph);
    const long long width = graph.GraphWidth;
    const long long columns = graph.ScreenLength;
    if (n <= 0 || columns <= 0 || width < 0) return;
    const long long iBegin = std::max(0LL, -b);
    const long long iEnd = std::min(n, graph.TimeLength - b);
    if (iBegin >= iEnd) return;
    if (width == 0) {  // every cell lies in column 0
        visit(0, static_cast<int>(b + iBegin), static_cast<int>(b + iEnd));
        return;
    }
    // The products of a column and a cell count can pass 64 bits for a far-off window.
    long long i = iBegin;
    while (i < iEnd) {
        const long long column =
            static_cast<long long>(static_cast<__int128>(width) * i / n);
        if (column >= columns) break;
        // The first i of the next column: ceil((column + 1) x n / width).
        const __int128 next = (static_cast<__int128>(column + 1) * n + width - 1) / width;
        const long long stop = next < iEnd ? static_cast<long long>(next) : iEnd;
        visit(static_cast<int>(column), static_cast<int>(b + i), static_cast<int>(b + stop));
        i = stop;
    }
}

}  // namespace timegraph_window

#endif
