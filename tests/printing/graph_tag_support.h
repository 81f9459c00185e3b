// Helpers of the graph tag's tests: walking a parsed page's cells and reading drawn pixels.
#ifndef QV_TESTS_PRINTING_GRAPH_TAG_SUPPORT_H
#define QV_TESTS_PRINTING_GRAPH_TAG_SUPPORT_H

#include <algorithm>
#include <functional>
#include <vector>

#include <wx/html/htmlcell.h>
#include <wx/image.h>

namespace graphtag {

// Every cell below root, depth first, in document order.
inline void CollectCells(wxHtmlCell* root, std::vector<wxHtmlCell*>* cells)
{
    for (wxHtmlCell* cell = root->GetFirstChild(); cell != nullptr; cell = cell->GetNext()) {
        cells->push_back(cell);
        CollectCells(cell, cells);
    }
}

inline std::vector<wxHtmlCell*> CellsWhere(wxHtmlCell* root,
                                           const std::function<bool(wxHtmlCell*)>& test)
{
    std::vector<wxHtmlCell*> all, found;
    CollectCells(root, &all);
    for (wxHtmlCell* cell : all)
        if (test(cell))
            found.push_back(cell);
    return found;
}

// Above 235 in every channel: white to the eye, allowing for the softened edges of lines
// drawn into a page at other scales than the screen's.
inline bool IsNearlyWhite(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 235 && image.GetGreen(x, y) > 235 && image.GetBlue(x, y) > 235;
}

inline bool IsDark(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) < 110 && image.GetGreen(x, y) < 110 && image.GetBlue(x, y) < 110;
}

// The survey's green (0,200,0), anti-aliased or not.
inline bool IsGreenish(const wxImage& image, int x, int y)
{
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    return g > r + 60 && g > b + 60;
}

// Pixels of [x1, x2) x [y1, y2), clipped to the image, for which test holds.
inline int Count(const wxImage& image, int x1, int y1, int x2, int y2,
                 bool (*test)(const wxImage&, int, int))
{
    int n = 0;
    for (int y = std::max(y1, 0); y < std::min(y2, image.GetHeight()); y++)
        for (int x = std::max(x1, 0); x < std::min(x2, image.GetWidth()); x++)
            n += test(image, x, y);
    return n;
}

inline int Area(int x1, int y1, int x2, int y2)
{
    return std::max(x2 - x1, 0) * std::max(y2 - y1, 0);
}

// The outline of the rectangle (x, y, width, height) is dark: each of its four sides has
// dark pixels along nearly all of its length (anti-aliasing may soften a corner).
inline bool FrameIsDark(const wxImage& image, int x, int y, int width, int height)
{
    const int right = x + width - 1, bottom = y + height - 1;
    const int top_side = Count(image, x, y, x + width, y + 1, IsDark);
    const int bottom_side = Count(image, x, bottom, x + width, bottom + 1, IsDark);
    const int left_side = Count(image, x, y, x + 1, y + height, IsDark);
    const int right_side = Count(image, right, y, right + 1, y + height, IsDark);
    return top_side >= width - 2 && bottom_side >= width - 2 && left_side >= height - 2 &&
           right_side >= height - 2;
}

}  // namespace graphtag

#endif
