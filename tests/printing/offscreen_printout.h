// The toolkit's HTML printout run without a printing dialog: pages of A4 paper at any
// resolution, drawn onto an offscreen bitmap the way the print job would draw them.
#ifndef QV_TESTS_PRINTING_OFFSCREEN_PRINTOUT_H
#define QV_TESTS_PRINTING_OFFSCREEN_PRINTOUT_H

#include <functional>

#include <gtest/gtest.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>

namespace qvtest {

// Prints what `printout` holds (SetHtmlText or SetHtmlFile) on A4 pages of `ppi` with the
// report window's margins (5 mm at the top and the bottom, none at the sides), or with the
// printout's own when `ownMargins`, and hands each page to onPage. Returns the number of
// pages.
inline int PrintPagesOffscreen(wxHtmlPrintout& printout, int ppi,
                               const std::function<void(int page, const wxImage& image)>& onPage,
                               bool ownMargins = false)
{
    const int width = static_cast<int>(210 / 25.4 * ppi + 0.5);
    const int height = static_cast<int>(297 / 25.4 * ppi + 0.5);
    if (!ownMargins)
        printout.SetMargins(5, 5, 0, 0);

    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    printout.SetDC(&dc);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(ppi, ppi);
    printout.SetPageSizePixels(width, height);
    printout.SetPaperRectPixels(wxRect(0, 0, width, height));
    printout.SetPageSizeMM(210, 297);
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, fromPage = 0, toPage = 0;
    printout.GetPageInfo(&minPage, &maxPage, &fromPage, &toPage);
    printout.OnBeginPrinting();
    EXPECT_TRUE(printout.OnBeginDocument(minPage, maxPage));
    for (int page = minPage; page <= maxPage; page++) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        EXPECT_TRUE(printout.OnPrintPage(page));
        dc.SelectObject(wxNullBitmap);
        onPage(page, bitmap.ConvertToImage());
        dc.SelectObject(bitmap);
    }
    printout.OnEndDocument();
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
    return maxPage;
}

}  // namespace qvtest

#endif
