// A page holding the VEC tag printed by the toolkit's HTML printout onto an offscreen page at
// printer resolution: the cell takes the printer's pixel scale, the graph is drawn at that
// scale (thick lines, large labels), and a graph that does not fit the rest of a page moves
// to the next one whole.
#include <gtest/gtest.h>

#include <functional>

#include <wx/html/htmprint.h>

#include "tests/printing/graph_tag_support.h"
#include "tests/printing/offscreen_printout.h"
#include "tests/printing/survey_graph.h"

using namespace graphtag;

namespace {

const int kPrinterPpi = 600;
const double kPrinterScale = kPrinterPpi / 96.0;

const char* const kPage =
    "<html><body><h2>Survey protocol</h2><p>Instrument 1234, 10:00 to 11:00</p>"
    "<p><vec src=\"VEC_GRAPH\" width=\"600\" height=\"300\" align=\"center\"></p>"
    "<p>End of protocol</p></body></html>";

// Prints html as the printing dialog's printout would; see PrintPagesOffscreen.
int PrintPages(const wxString& html, int ppi,
               const std::function<void(int page, const wxImage& image)>& onPage)
{
    wxHtmlPrintout printout("protocol");
    printout.SetHtmlText(html);
    return qvtest::PrintPagesOffscreen(printout, ppi, onPage);
}

// Rows of [y1, y2) that hold a dark pixel between x1 and x2: the height of what is drawn.
int DarkRowSpan(const wxImage& image, int x1, int y1, int x2, int y2)
{
    int first = -1, last = -1;
    for (int y = y1; y < y2; y++)
        if (Count(image, x1, y, x2, y + 1, IsDark) > 0) {
            if (first < 0)
                first = y;
            last = y;
        }
    return first < 0 ? 0 : last - first + 1;
}

}  // namespace

TEST(GraphTagPrint, GraphIsDrawnAtThePrintersScale)
{
    SurveyGraph graph;
    PublishedGraph published(&graph);
    const int cellWidth = static_cast<int>(600 * kPrinterScale);   // 3750
    const int cellHeight = static_cast<int>(300 * kPrinterScale);  // 1875
    const int graphWidth = static_cast<int>(cellWidth - 10 * static_cast<float>(kPrinterScale));

    const int pages = PrintPages(kPage, kPrinterPpi, [&](int, const wxImage& image) {
        image.SaveFile(QV_TEST_OUTPUT_DIR "/graph_tag_page_600dpi.png", wxBITMAP_TYPE_PNG);
        ASSERT_EQ(graph.CalcCalls.size(), 1u);
        const GraphCall call = graph.CalcCalls[0];
        EXPECT_FLOAT_EQ(call.scale, static_cast<float>(kPrinterScale));
        EXPECT_EQ(call.x2 - call.x1, graphWidth);
        EXPECT_EQ(call.y2 - call.y1, cellHeight);
        ASSERT_EQ(graph.DrawCalls.size(), 1u);
        EXPECT_EQ(graph.DrawCalls[0].x2, call.x2);

        // The frame of the cell's printed size, with the graph in it.
        const int X = call.x1, Y = call.y1;
        EXPECT_TRUE(FrameIsDark(image, X, Y, cellWidth, cellHeight));
        EXPECT_EQ(Count(image, 0, 0, image.GetWidth(), image.GetHeight(), IsGreenish),
                  Count(image, X, Y, X + graphWidth + 1, Y + cellHeight, IsGreenish));
        EXPECT_EQ(Count(image, X + graphWidth + 1, Y + 1, X + cellWidth - 1, Y + cellHeight - 1,
                        IsNearlyWhite),
                  Area(X + graphWidth + 1, Y + 1, X + cellWidth - 1, Y + cellHeight - 1));

        // The flat curve is as thick as the scaled pen, not one hairline pixel.
        const int middle = graph.GraphLeft + graph.GraphWidth / 2;
        EXPECT_GE(Count(image, middle, graph.GraphTop, middle + 1, graph.GraphBottom, IsGreenish),
                  5);
        // The time labels under the plot are set in scaled fonts: tens of pixels tall.
        EXPECT_GE(DarkRowSpan(image, graph.GraphLeft, graph.GraphBottom + 8, graph.GraphRight,
                              Y + cellHeight - 2),
                  40);
    });
    EXPECT_EQ(pages, 1);
}

TEST(GraphTagPrint, GraphThatDoesNotFitTheRestOfAPageMovesToTheNextWhole)
{
    SurveyGraph graph;
    PublishedGraph published(&graph);
    const int cellWidth = static_cast<int>(600 * kPrinterScale);
    const int firstHeight = static_cast<int>(900 * kPrinterScale);
    const int secondHeight = static_cast<int>(300 * kPrinterScale);
    // A graph of 900 units fills most of the first page; 300 more do not fit after it.
    const wxString page = "<html><body>"
                          "<vec src=\"VEC_GRAPH\" width=\"600\" height=\"900\"><br>"
                          "<vec src=\"VEC_GRAPH\" width=\"600\" height=\"300\">"
                          "</body></html>";
    // The printout may ask a cell beyond the page's break to draw; the page's clipping keeps
    // it off the paper. What counts is what each page shows.
    auto callOfHeight = [&](int height) {
        for (const GraphCall& call : graph.CalcCalls)
            if (call.y2 - call.y1 == height)
                return call;
        ADD_FAILURE() << "no graph of height " << height << " drawn on this page";
        return GraphCall{0, 0, 0, 0, 0};
    };
    const int pages = PrintPages(page, kPrinterPpi, [&](int number, const wxImage& image) {
        SCOPED_TRACE(testing::Message() << "page " << number);
        if (number == 1) {
            // The first graph whole, and nothing of the second below it.
            const GraphCall first = callOfHeight(firstHeight);
            EXPECT_TRUE(FrameIsDark(image, first.x1, first.y1, cellWidth, firstHeight));
            EXPECT_EQ(Count(image, 0, first.y2, image.GetWidth(), image.GetHeight(), IsDark),
                      0);
        } else {
            const GraphCall second = callOfHeight(secondHeight);
            EXPECT_GE(second.y1, 0);
            EXPECT_TRUE(FrameIsDark(image, second.x1, second.y1, cellWidth, secondHeight));
        }
        graph.CalcCalls.clear();
    });
    EXPECT_EQ(pages, 2);
}
