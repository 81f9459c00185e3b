// The VEC tag parsed by the toolkit's own HTML parser into graph cells, and those cells
// drawn onto real bitmaps: the frame, the graph fitted inside it, and the device context
// given back as it was.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/html/htmldefs.h>
#include <wx/html/htmlwin.h>
#include <wx/html/winpars.h>

#include "printing/qvprint_tag.h"
#include "tests/printing/graph_tag_support.h"
#include "tests/printing/survey_graph.h"

using namespace graphtag;

namespace {

// A page parsed as the preview window or the printout parses it, at the given pixel scale.
std::unique_ptr<wxHtmlContainerCell> Parse(const wxString& html, double scale)
{
    wxBitmap bitmap(16, 16, 24);
    wxMemoryDC dc(bitmap);
    wxHtmlWinParser parser;
    parser.SetDC(&dc, scale);
    return std::unique_ptr<wxHtmlContainerCell>(
        static_cast<wxHtmlContainerCell*>(parser.Parse(html)));
}

std::vector<wxHtmlVectCell*> GraphCells(wxHtmlCell* root)
{
    std::vector<wxHtmlVectCell*> cells;
    for (wxHtmlCell* cell :
         CellsWhere(root, [](wxHtmlCell* c) { return dynamic_cast<wxHtmlVectCell*>(c); }))
        cells.push_back(static_cast<wxHtmlVectCell*>(cell));
    return cells;
}

wxBitmap WhiteBitmap(int width, int height)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    return bitmap;
}

// Draws one cell placed at (posX, posY) in a container whose origin is (x, y).
wxImage DrawCell(wxHtmlVectCell& cell, int posX, int posY, int x, int y, int width, int height)
{
    wxBitmap bitmap = WhiteBitmap(width, height);
    {
        wxMemoryDC dc(bitmap);
        wxHtmlRenderingInfo info;
        cell.SetPos(posX, posY);
        cell.Draw(dc, x, y, 0, INT_MAX, info);
    }
    return bitmap.ConvertToImage();
}

struct TagCase {
    const char* tag;
    double scale;
    int width, height, descent;  // the cell's, in device pixels
    int tagWidth, tagHeight;
};

}  // namespace

// ----------------------------------------------------------------------------
// parsing
// ----------------------------------------------------------------------------

TEST(GraphTag, TagsBecomeCellsOfTheirScaledSize)
{
    const TagCase cases[] = {
        {"<vec src=\"VEC_GRAPH\" width=\"600\" height=\"300\" align=\"center\">", 1, 600, 300, 150, 600, 300},
        {"<vec src=\"VEC_GRAPH\" width=\"600\" height=\"300\" align=\"center\">", 2, 1200, 600, 300, 600, 300},
        {"<VEC SRC=\"VEC_GRAPH\" WIDTH=\"600\" HEIGHT=\"300\" ALIGN=\"ABSCENTER\">", 1, 600, 300, 150, 600, 300},
        {"<vec src=x width=600 height=300 align=texttop>", 1, 600, 300, 300, 600, 300},
        {"<Vec Src=x Width=600 Height=300 Align=TextTop>", 1, 600, 300, 300, 600, 300},
        {"<vec src=x width=600 height=300 align=middle>", 1, 600, 300, 0, 600, 300},
        {"<vec src=x width=600 height=300>", 1, 600, 300, 0, 600, 300},
        {"<vec src=x width=600 height=301 align=center>", 1, 600, 301, 150, 600, 301},
        {"<vec src=x width=\"50%\" height=300>", 1, -1, 300, 0, -1, 300},
        {"<vec src=x width=wide height=tall>", 1, -1, -1, 0, -1, -1},
        {"<vec src=x>", 1, -1, -1, 0, -1, -1},
        {"<vec src=x>", 0.5, 0, 0, 0, -1, -1},
        // Truncated toward zero, not rounded and not floored.
        {"<vec src=x width=3 height=-3 align=center>", 0.5, 1, -1, 0, 3, -3},
        {"<vec src=x width=600 height=300 align=center>", 6.25, 3750, 1875, 937, 600, 300},
        // Never bigger than a large page, whatever the tag asks for.
        {"<vec src=x width=2400 height=2400>", 1, 2400, 2400, 0, 2400, 2400},
        {"<vec src=x width=400000000 height=2401>", 1, 2400, 2400, 0, 2400, 2400},
        {"<vec src=x width=2147483647 height=400000000 align=center>", 6.25, 15000, 15000,
         7500, 2400, 2400},
        {"<vec src=x width=-400000000 height=-2401>", 1, -2400, -2400, 0, -2400, -2400},
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " at scale " << c.scale);
        auto page = Parse(wxString::Format("<html><body>before %s after</body></html>", c.tag),
                          c.scale);
        const auto cells = GraphCells(page.get());
        ASSERT_EQ(cells.size(), 1u);
        EXPECT_EQ(cells[0]->GetWidth(), c.width);
        EXPECT_EQ(cells[0]->GetHeight(), c.height);
        EXPECT_EQ(cells[0]->GetDescent(), c.descent);
        EXPECT_EQ(cells[0]->TagWidth, c.tagWidth);
        EXPECT_EQ(cells[0]->TagHeight, c.tagHeight);
        EXPECT_FLOAT_EQ(cells[0]->PixelScale, static_cast<float>(c.scale));
    }
}

TEST(GraphTag, TagWithoutSrcMakesNoCell)
{
    auto page = Parse("<html><body><vec width=600 height=300 align=center>"
                      "<vec src=\"\" width=20 height=10></body></html>", 1);
    const auto cells = GraphCells(page.get());
    // An empty SRC is still an SRC.
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->GetWidth(), 20);
}

TEST(GraphTag, EveryTagOfAPageGetsItsOwnCell)
{
    auto page = Parse("<html><body><p><vec src=a width=100 height=50></p>"
                      "<table><tr><td><vec src=b width=200 height=60></td></tr></table>"
                      "</body></html>", 1);
    const auto cells = GraphCells(page.get());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0]->GetWidth(), 100);
    EXPECT_EQ(cells[1]->GetWidth(), 200);
}

TEST(GraphTag, CellIsNeverSplitByAPageBreak)
{
    wxHtmlVectCell cell(600, 300, 1.0, wxHTML_ALIGN_BOTTOM);
    cell.SetPos(0, 100);
    // A break through the middle of the cell moves up to its top.
    int pagebreak = 250;
    EXPECT_TRUE(cell.AdjustPagebreak(&pagebreak, 1000));
    EXPECT_EQ(pagebreak, 100);
    // One below it stays.
    pagebreak = 450;
    EXPECT_FALSE(cell.AdjustPagebreak(&pagebreak, 1000));
    EXPECT_EQ(pagebreak, 450);
}

TEST(GraphTag, WindowLaysTheTagOutInTheFlowOfText)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "page");
    wxHtmlWindow* window = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition,
                                            wxSize(900, 700));
    window->SetPage("<html><body><p>Protocol</p>"
                    "<vec src=\"VEC_GRAPH\" width=\"600\" height=\"300\" align=\"center\">"
                    "<p>end</p></body></html>");
    const auto cells = GraphCells(window->GetInternalRepresentation());
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0]->GetWidth(), 600);
    EXPECT_EQ(cells[0]->GetHeight(), 300);
    // Below the first paragraph, not on top of it.
    EXPECT_GT(cells[0]->GetAbsPos().y, 0);
    delete frame;
}

// ----------------------------------------------------------------------------
// drawing
// ----------------------------------------------------------------------------

TEST(GraphCell, WithoutAGraphDrawsOnlyItsFrame)
{
    ASSERT_EQ(AssayGraph, nullptr);
    wxHtmlVectCell cell(600, 300, 1.0, wxHTML_ALIGN_CENTER);
    // The container's origin plus the cell's own position.
    const wxImage image = DrawCell(cell, 20, 30, 5, 7, 700, 400);
    const int X = 25, Y = 37;
    EXPECT_TRUE(FrameIsDark(image, X, Y, 600, 300));
    // Not a pixel more: inside the frame and outside it all is white.
    const int total = Area(0, 0, 700, 400);
    const int frame = Area(X, Y, X + 600, Y + 300) - Area(X + 1, Y + 1, X + 599, Y + 299);
    EXPECT_EQ(Count(image, 0, 0, 700, 400, IsNearlyWhite), total - frame);
}

TEST(GraphCell, FitsTheGraphToItsRectangleLessTheScaledRightStrip)
{
    struct Case {
        double scale;
        int width, height;  // the cell's
        int graphWidth;
    };
    const Case cases[] = {{1, 600, 300, 590}, {2, 1200, 600, 1180}, {6.25, 3750, 1875, 3687}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale);
        SurveyGraph graph;
        PublishedGraph published(&graph);
        wxHtmlVectCell cell(600, 300, c.scale, wxHTML_ALIGN_CENTER);
        ASSERT_EQ(cell.GetWidth(), c.width);
        DrawCell(cell, 20, 30, 5, 7, c.width + 40, c.height + 50);
        const int X = 25, Y = 37;
        ASSERT_EQ(graph.CalcCalls.size(), 1u);
        ASSERT_EQ(graph.DrawCalls.size(), 1u);
        for (const GraphCall& call : {graph.CalcCalls[0], graph.DrawCalls[0]}) {
            EXPECT_EQ(call.x1, X);
            EXPECT_EQ(call.y1, Y);
            EXPECT_EQ(call.x2, X + c.graphWidth);
            EXPECT_EQ(call.y2, Y + c.height);
            EXPECT_FLOAT_EQ(call.scale, static_cast<float>(c.scale));
        }
    }
}

TEST(GraphCell, DrawsTheSurveyInsideTheFrameAndLeavesTheRightStripEmpty)
{
    SurveyGraph graph;
    PublishedGraph published(&graph);
    wxHtmlVectCell cell(600, 300, 1.0, wxHTML_ALIGN_CENTER);
    const wxImage image = DrawCell(cell, 20, 30, 0, 0, 700, 400);
    const int X = 20, Y = 30, w = 590;
    image.SaveFile(QV_TEST_OUTPUT_DIR "/graph_cell.png", wxBITMAP_TYPE_PNG);

    EXPECT_TRUE(FrameIsDark(image, X, Y, 600, 300));
    // The curve of an hour spans the plot: most of the rectangle's columns hold green.
    int greenColumns = 0;
    for (int x = X; x < X + w; x++)
        greenColumns += Count(image, x, Y, x + 1, Y + 300, IsGreenish) > 0;
    EXPECT_GT(greenColumns, w / 2);
    // Nothing of the graph outside its rectangle, and the strip at the right stays empty.
    EXPECT_EQ(Count(image, 0, 0, 700, 400, IsGreenish),
              Count(image, X, Y, X + w + 1, Y + 300, IsGreenish));
    EXPECT_EQ(Count(image, X + w + 1, Y + 1, X + 599, Y + 299, IsNearlyWhite),
              Area(X + w + 1, Y + 1, X + 599, Y + 299));
}

TEST(GraphCell, AHugeTagDrawsTheGraphIntoAPageSizedCell)
{
    // A tag that asks for 400 million pixels at a printer's scale: the graph is fitted to
    // the largest cell, not to the tag, and drawn onto a small part of it.
    auto page = Parse("<html><body><vec src=x width=400000000 height=400000000></body></html>",
                      6.25);
    const auto cells = GraphCells(page.get());
    ASSERT_EQ(cells.size(), 1u);
    SurveyGraph graph;
    PublishedGraph published(&graph);
    DrawCell(*cells[0], 0, 0, 0, 0, 300, 200);
    ASSERT_EQ(graph.CalcCalls.size(), 1u);
    EXPECT_EQ(graph.CalcCalls[0].x2, 14937);   // 15000 less 10 x 6.25, truncated
    EXPECT_EQ(graph.CalcCalls[0].y2, 15000);
}

TEST(GraphCell, GivesTheDeviceContextItsFontAndTextColourBack)
{
    SurveyGraph graph;
    PublishedGraph published(&graph);
    wxHtmlVectCell cell(600, 300, 1.0, wxHTML_ALIGN_CENTER);
    cell.SetPos(0, 0);   // the container's layout places its cells; nothing else does
    wxBitmap bitmap = WhiteBitmap(700, 400);
    wxMemoryDC dc(bitmap);
    const wxFont font(wxFontInfo(23).Family(wxFONTFAMILY_ROMAN).Italic().Bold());
    const wxColour colour(12, 34, 56);
    dc.SetFont(font);
    dc.SetTextForeground(colour);
    wxHtmlRenderingInfo info;
    cell.Draw(dc, 0, 0, 0, INT_MAX, info);
    ASSERT_EQ(graph.DrawCalls.size(), 1u);
    EXPECT_EQ(dc.GetFont(), font);
    EXPECT_EQ(dc.GetTextForeground(), colour);
}

TEST(GraphCell, RefitsTheGraphOnEveryDraw)
{
    SurveyGraph graph;
    PublishedGraph published(&graph);
    wxHtmlVectCell cell(600, 300, 1.0, wxHTML_ALIGN_CENTER);
    DrawCell(cell, 0, 0, 0, 0, 640, 340);
    DrawCell(cell, 10, 10, 0, 0, 640, 340);
    ASSERT_EQ(graph.CalcCalls.size(), 2u);
    EXPECT_EQ(graph.CalcCalls[1].x1, 10);
    EXPECT_EQ(graph.DrawCalls.size(), 2u);
}
