// The plot rectangle, the clipped primitives, the data lines and the value axes, drawn
// on a real memory device context and read back pixel by pixel.
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "graphs/timegraph.h"
#include "tests/graphs/graph_canvas.h"

namespace {

// Tests measure with this font to predict where labels go, so its face, style and weight have to
// match those the graph draws its texts with.
wxFont Arial(int size)
{
    return wxFont(size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  "Arial");
}

// The font is handed to the measuring call itself, so the result doesn't depend on the font
// selected in the context, and that selection stays as it was.
wxSize Extent(wxDC& dc, const wxString& text, int size)
{
    wxCoord w = 0, h = 0;
    const wxFont font = Arial(size);
    dc.GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
    return wxSize(w, h);
}

// Any departure from pure white counts, so the frame's light grey (220, 220, 220) is ink as much
// as black is.
bool Inked(const wxImage& image, int x, int y)
{
    return !IsPureWhite(image, x, y);
}

// The rows of one pixel column, between y1 and y2, that are not white.
std::set<int> InkedRows(const wxImage& image, int x, int y1, int y2)
{
    std::set<int> rows;
    // Both ends are included and, unlike in AllWhite, nothing is clipped: x, y1 and y2 must lie
    // inside the image, so a canvas 160 high is scanned from 0 to 159.
    for (int y = y1; y <= y2; ++y) {
        if (Inked(image, x, y)) rows.insert(y);
    }
    return rows;
}

// Includes `to` only when the steps land on it: EveryNth(50, 450, 100) gives 50, 150, 250, 350 and
// 450. The step must be positive, or the loop doesn't end.
std::set<int> EveryNth(int from, int to, int step)
{
    std::set<int> rows;
    for (int y = from; y <= to; y += step) rows.insert(y);
    return rows;
}

// Full scales and tick steps come from this one ascending list. The axis tests pass an index into
// it (2 is 5, 3 is 10, 7 is 100) together with its length, 20, which must change along with the
// list.
const int kScales[] = {1,   2,    5,    10,   20,   25,    50,    100,   200,   250,
                       500, 1000, 2000, 2500, 5000, 10000, 20000, 25000, 50000, 100000};

// ---------------------------------------------------------------------------
// layout
// ---------------------------------------------------------------------------

struct LayoutCase {
    float scale;
    // Number of value axes: the first takes its room on the left of the plot, the others on the
    // right.
    int axes;
};

class TimeGraphLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(TimeGraphLayout, MarginsAreWholeMultiplesOfTheTruncatedScale)
{
    const LayoutCase& c = GetParam();
    GraphCanvas canvas(10, 10);
    TTimeGraph g(2, 1, 100);
    // The axis count has to be set before the layout, which derives the side margins from it.
    g.NumYAxes = c.axes;
    g.CalcScreenData(canvas.dc(), 0, 0, 900, 600, c.scale);

    // The cast drops the fraction, so the case with scale 1.5 expects the margins of scale 1.
    const int s = static_cast<int>(c.scale);
    const wxSize hourLabel = Extent(*canvas.dc(), "24:00", 13 * s);
    const wxSize minuteLabel = Extent(*canvas.dc(), "00", 7 * s);
    const wxSize axisLabel = Extent(*canvas.dc(), "1000000", 8 * s);
    // The hour and its smaller minutes stand side by side with 2 pixels between them. Half of that
    // width is reserved beside the plot; widths of 30 and 10 would give 21.
    const int halfLabel = (hourLabel.x + minuteLabel.x + 2) / 2;
    const int labelHeight = std::max(hourLabel.y, 2 * minuteLabel.y);
    // An axis needs its 16 unit long ticks plus the height of the upward-reading unit text, or
    // half of the number centred above it, whichever is wider.
    const int axisWidth = std::max(16 * s + axisLabel.y, axisLabel.x / 2);

    // The time label and the axis share the same strip, hence the larger of the two and not their
    // sum. Without an axis only the bare scale remains: at scale 1 the plot starts at x 1.
    const int left = c.axes > 0 ? 5 * s + std::max(halfLabel, axisWidth) : s;
    // The first axis stands on the left, so three axes reserve two axis widths here, while none or
    // one leaves only the bare scale.
    const int right = c.axes > 1 ? s + std::max(halfLabel, axisWidth * (c.axes - 1)) : s;
    const int top = s + std::max(20 * s, axisLabel.y);
    const int bottom = s + 6 * s + labelHeight;
    EXPECT_EQ(g.GraphLeft, left);
    EXPECT_EQ(g.GraphTop, top);
    EXPECT_EQ(g.GraphRight, 900 - right);
    EXPECT_EQ(g.GraphBottom, 600 - bottom);
    EXPECT_EQ(g.GraphWidth, g.GraphRight - g.GraphLeft);
    EXPECT_EQ(g.GraphHeight, g.GraphBottom - g.GraphTop);
    // The screen buffer has one column per pixel of plot width; its two edge cells are not counted
    // in ScreenLength.
    EXPECT_EQ(g.ScreenLength, g.GraphWidth);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeGraphLayout,
                         testing::Values(LayoutCase{1.0f, 0}, LayoutCase{1.0f, 1},
                                         LayoutCase{1.0f, 3}, LayoutCase{1.5f, 1},
                                         LayoutCase{2.0f, 1}, LayoutCase{2.0f, 2}));

// Plain tests can share the name of the parameterised fixture because GoogleTest registers the
// instantiated ones under the prefixed name Scales/TimeGraphLayout.
TEST(TimeGraphLayout, FractionalScaleLaysOutAsItsWholePart)
{
    GraphCanvas canvas(10, 10);
    TTimeGraph one(1, 0, 10), oneAndHalf(1, 0, 10);
    one.NumYAxes = oneAndHalf.NumYAxes = 2;
    one.CalcScreenData(canvas.dc(), 10, 10, 700, 500, 1.0f);
    oneAndHalf.CalcScreenData(canvas.dc(), 10, 10, 700, 500, 1.5f);
    EXPECT_EQ(one.GraphLeft, oneAndHalf.GraphLeft);
    EXPECT_EQ(one.GraphTop, oneAndHalf.GraphTop);
    EXPECT_EQ(one.GraphWidth, oneAndHalf.GraphWidth);
    EXPECT_EQ(one.GraphHeight, oneAndHalf.GraphHeight);
}

// Counts the screen resets that reach the virtual ResetData.
class ResetCountingGraph : public TTimeGraph {
public:
    using TTimeGraph::TTimeGraph;
    void ResetData(bool time, bool screen) override
    {
        // Only resets of the screen data alone are counted, and each call is still passed on,
        // since the base class does the actual clearing. Calls made while the base constructor
        // runs don't arrive here, so the count starts at 0.
        if (screen && !time) ++screenResets;
        TTimeGraph::ResetData(time, screen);
    }
    int screenResets = 0;
};

TEST(TimeGraphLayout, AreaTooSmallGivesAnEmptyPlotWithItsEdgeCells)
{
    GraphCanvas canvas(10, 10);
    ResetCountingGraph g(1, 1, 100);
    g.NumYAxes = 1;
    // With one axis at scale 1 the left margin is at least 5 + 16 pixels and the top one at least
    // 1 + 20, so an area of 20 by 20 has no room left. The expected sizes are 0, not negative.
    g.CalcScreenData(canvas.dc(), 0, 0, 20, 20, 1.0f);
    EXPECT_EQ(g.GraphWidth, 0);
    EXPECT_EQ(g.GraphHeight, 0);
    EXPECT_EQ(g.GraphRight, g.GraphLeft);
    EXPECT_EQ(g.GraphBottom, g.GraphTop);
    EXPECT_EQ(g.ScreenLength, 0);
    // Even with no columns the two edge cells exist, at indices 0 and 1. The assertion ends the
    // test before a null buffer would be read.
    ASSERT_NE(g.ScreenFlags, nullptr);
    EXPECT_EQ(g.ScreenFlags[0], 0);
    EXPECT_EQ(g.ScreenFlags[1], 0);
    EXPECT_EQ(g.screenResets, 1);
}

TEST(TimeGraphLayout, EveryLayoutGivesAFreshClearedScreenBuffer)
{
    GraphCanvas canvas(10, 10);
    ResetCountingGraph g(1, 1, 100);
    g.CalcScreenData(canvas.dc(), 0, 0, 300, 200, 1.0f);
    // Without at least one column the fill below would touch nothing but the edge cells.
    ASSERT_GT(g.ScreenLength, 0);
    // Dirties all columns and both edge cells, so that any value carried over into the next
    // layout's buffer would show up as a 5.
    std::fill_n(g.ScreenFloat[0], g.ScreenLength + 2, 5.0f);
    g.CalcScreenData(canvas.dc(), 0, 0, 400, 200, 1.0f);
    EXPECT_EQ(g.ScreenLength, g.GraphWidth);
    EXPECT_TRUE(std::all_of(g.ScreenFloat[0], g.ScreenFloat[0] + g.ScreenLength + 2,
                            [](float v) { return v == 0; }));
    // One reset for each of the two layouts.
    EXPECT_EQ(g.screenResets, 2);
}

// ---------------------------------------------------------------------------
// clipped line and rectangle
// ---------------------------------------------------------------------------

TEST(TimeGraphPrimitives, LineIsCutAtTheClipLine)
{
    // The same segment is drawn from either end, because the cut has to replace whichever end
    // point lies above the clip line.
    for (bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "drawn from the top end" : "drawn from the bottom end");
        GraphCanvas canvas(60, 60);
        TTimeGraph g(0, 0, 0);
        canvas.dc()->SetPen(*wxBLACK_PEN);
        if (reversed) {
            g.DrawLine(canvas.dc(), 30, 10, 10, 50, 20);
        } else {
            g.DrawLine(canvas.dc(), 10, 50, 30, 10, 20);
        }
        const wxImage& image = canvas.Image();
        EXPECT_TRUE(Inked(image, 10, 50));
        // From (10, 50) to (30, 10) the line rises 2 rows per column, so it climbs the 30 rows to
        // y 20 in 15 columns and ends at x 25.
        EXPECT_TRUE(Inked(image, 25, 20)) << "the line ends where it crosses y 20";
        EXPECT_TRUE(AllWhite(image, 0, 0, 59, 19)) << "nothing above the clip line";
        EXPECT_TRUE(AllWhite(image, 26, 20, 59, 59));
    }
}

TEST(TimeGraphPrimitives, LineWhollyAboveTheClipLineIsNotDrawnAndOneBelowIsWhole)
{
    GraphCanvas canvas(60, 60);
    TTimeGraph g(0, 0, 0);
    canvas.dc()->SetPen(*wxBLACK_PEN);
    g.DrawLine(canvas.dc(), 5, 5, 50, 15, 20);
    EXPECT_TRUE(AllWhite(canvas.Image(), 0, 0, 59, 59));
    // The first line left no ink, so the canvas can be used again. This one starts exactly on the
    // clip line, which still counts as inside.
    g.DrawLine(canvas.dc(), 5, 20, 50, 40, 20);
    const wxImage& image = canvas.Image();
    EXPECT_TRUE(Inked(image, 5, 20));
    EXPECT_TRUE(Inked(image, 50, 40));
}

TEST(TimeGraphPrimitives, RectangleCornerAboveTheClipLineIsLoweredToIt)
{
    GraphCanvas canvas(40, 120);
    TTimeGraph g(0, 0, 0);
    const wxColour fill(250, 0, 0), border(0, 0, 250);
    // The corners are (0, 100) and (10, 5), with the clip line at 20, so the second corner moves
    // down to y 20. The right and bottom limits are exclusive: ink is expected in columns 0 to 9
    // and rows 20 to 99.
    g.DrawRect(canvas.dc(), 0, 100, 10, 5, 20, fill, border);
    const wxImage& image = canvas.Image();
    EXPECT_EQ(PixelAt(image, 5, 60), fill);
    EXPECT_EQ(PixelAt(image, 0, 60), border);
    EXPECT_EQ(PixelAt(image, 5, 20), border) << "the top edge lies on the clip line";
    EXPECT_EQ(PixelAt(image, 5, 99), border);
    EXPECT_TRUE(AllWhite(image, 0, 0, 39, 19));
    EXPECT_TRUE(AllWhite(image, 0, 100, 39, 119));
    EXPECT_TRUE(AllWhite(image, 10, 0, 39, 119));
}

// ---------------------------------------------------------------------------
// data lines
// ---------------------------------------------------------------------------

constexpr int kAssay = 0x2;
// A second data bit, so that a mask can ask for two bits at once and a column can carry just one
// of them.
constexpr int kGrouped = 0x100;
// Kept apart from the data bits, so that a column can hold data and start a new group at the same
// time.
constexpr int kBreak = 0x40;

// A graph with a plot at (10, 10), 100 x 100, full scale 100: a value v lies at y 110 - v.
class DataLine : public testing::Test {
protected:
    // Column c lies at x 10 + c. The canvas is larger than the plot on all sides, with 50 rows
    // below it, so that ink leaving the plot can be seen.
    DataLine() : g(1, 0, 10), canvas(130, 160) { SetPlot(g, 10, 10, 100, 100); }

    // Writes straight into the screen buffer without a range check: 0 to 99 are columns, 100 and
    // 101 the edge cells.
    void Column(int c, int flags, float value)
    {
        g.ScreenFlags[c] = flags;
        g.ScreenFloat[0][c] = value;
    }
    // The two edge cells follow the last column: the left one at ScreenLength, the right one
    // directly after it.
    void LeftEdge(int flags, float value) { Column(g.ScreenLength, flags, value); }
    void RightEdge(int flags, float value) { Column(g.ScreenLength + 1, flags, value); }

    // Draws onto the fixture's one canvas, which is not cleared between calls. Tests that compare
    // several drawings make canvases of their own.
    const wxImage& Draw(int mask, int breakMask = 0)
    {
        g.DrawData(canvas.dc(), wxColour(0, 0, 0), mask, breakMask, 100, 0, 1);
        return canvas.Image();
    }

    TTimeGraph g;
    GraphCanvas canvas;
};

TEST_F(DataLine, ValueLiesOnItsHeightAboveTheBottomEdge)
{
    struct Case {
        float value;
        int y;
    };
    // A value of -20 is still drawn, 20 rows below the plot. 50.3 lies at 110 - 50.3 = 59.7 and is
    // expected on row 59, so the fraction is cut off, not rounded.
    for (const Case& c : {Case{100, 10}, Case{0, 110}, Case{25, 85}, Case{-20, 130},
                          Case{50.3f, 59}}) {
        SCOPED_TRACE(c.value);
        GraphCanvas fresh(130, 160);
        for (int col = 0; col < 100; ++col) Column(col, kAssay, c.value);
        g.DrawData(fresh.dc(), *wxBLACK, kAssay, 0, 100, 0, 1);
        // Comparing the whole set also proves that the line is one pixel thick and that nothing
        // else marks the column.
        EXPECT_EQ(InkedRows(fresh.Image(), 60, 0, 159), std::set<int>{c.y});
    }
}

TEST_F(DataLine, LineAboveFullScaleIsCutAtThePlotTop)
{
    for (int col = 0; col < 100; ++col) Column(col, kAssay, 150);
    EXPECT_TRUE(AllWhite(Draw(kAssay), 0, 0, 129, 159));
}

TEST_F(DataLine, ValueFarBelowTheScaleLeavesThePlotAtTheBottom)
{
    // From a value on the bottom edge to one far below it, the line, and a group border
    // at that column, run downward: nothing of them lies above the bottom edge.
    for (float far : {-1e7f, -1e12f, -1e38f}) {
        // The height for -1e7 still fits an int, but those for -1e12 and -1e38 do not. Converting
        // them unbounded would be undefined and could send the line upward.
        SCOPED_TRACE(far);
        GraphCanvas line(130, 160), border(130, 160);
        for (int col = 0; col < 100; ++col) Column(col, kAssay, 0);
        // The break bit matters only to the border drawing. The data line is drawn with a break
        // mask of 0 and so stays joined through this column, at x 60.
        Column(50, kAssay | kBreak, far);
        g.DrawData(line.dc(), *wxBLACK, kAssay, 0, 100, 0, 1);
        g.DrawDataBorders(border.dc(), *wxBLACK, kAssay, kBreak, 100, 0, 1);
        // Stops at row 109 because the columns with value 0 lie on row 110, the bottom edge
        // itself.
        EXPECT_TRUE(AllWhite(line.Image(), 0, 0, 129, 109));
        EXPECT_TRUE(Inked(line.Image(), 59, 130) || Inked(line.Image(), 60, 130))
            << "the line leaves the plot downward";
        EXPECT_TRUE(AllWhite(border.Image(), 0, 0, 129, 109));
    }
}

TEST_F(DataLine, BreakBitStartsANewLine)
{
    // Value 20 lies at y 90 and value 80 at y 30, so a joining segment between x 14 and x 15 has
    // to pass y 60. Either pixel may be the one it marks there.
    for (int col = 0; col < 5; ++col) Column(col, kAssay, 20);
    for (int col = 5; col < 10; ++col) Column(col, kAssay, 80);
    GraphCanvas joined(130, 160);
    g.DrawData(joined.dc(), *wxBLACK, kAssay, kBreak, 100, 0, 1);
    EXPECT_TRUE(Inked(joined.Image(), 14, 60) || Inked(joined.Image(), 15, 60))
        << "without a break bit columns 4 and 5 are joined";

    Column(5, kAssay | kBreak, 80);
    const wxImage& image = Draw(kAssay, kBreak);
    // Rows 30 and 90 are left out, since the two separate lines rightly lie on them.
    EXPECT_TRUE(AllWhite(image, 14, 31, 15, 89)) << "no segment joins columns 4 and 5";
    EXPECT_TRUE(Inked(image, 12, 90));
    EXPECT_TRUE(Inked(image, 17, 30));
}

TEST_F(DataLine, ColumnsThatDoNotCountAreBridged)
{
    // A column counts only if it has all bits of the mask. The ones between carry just one, and
    // their value 90 would show at y 20 if they were used.
    const int mask = kAssay | kGrouped;
    Column(30, mask, 50);
    for (int col = 31; col < 50; ++col) Column(col, kAssay, 90);  // only some of the bits
    Column(50, mask, 50);
    const wxImage& image = Draw(mask);
    EXPECT_EQ(InkedRows(image, 50, 0, 159), std::set<int>{60});
    EXPECT_TRUE(AllWhite(image, 0, 0, 129, 59));
}

TEST_F(DataLine, EdgeCellsWithAnyBitOfTheMaskStartAndEndTheLine)
{
    const int mask = kAssay | kGrouped;
    Column(40, mask, 50);
    Column(60, mask, 50);
    // For an edge cell one bit of the mask is enough, unlike for a column, which needs them all.
    // The line should therefore run from x 10 to the first counted column at x 50, and from x 70
    // on to x 110.
    LeftEdge(kAssay, 50);
    RightEdge(kAssay, 50);
    const wxImage& image = Draw(mask);
    EXPECT_EQ(InkedRows(image, 20, 0, 159), std::set<int>{60}) << "from the left edge";
    EXPECT_EQ(InkedRows(image, 100, 0, 159), std::set<int>{60}) << "to the right edge";
    EXPECT_TRUE(Inked(image, 110, 60));
}

TEST_F(DataLine, EdgeCellsWithoutTheMaskLeaveTheEndsOpen)
{
    Column(40, kAssay, 50);
    Column(60, kAssay, 50);
    // This bit is outside the mask drawn here, so the cell must be ignored although it holds a
    // value. The line then spans only x 50 to x 70.
    LeftEdge(kGrouped, 50);
    RightEdge(0, 50);
    const wxImage& image = Draw(kAssay);
    EXPECT_TRUE(AllWhite(image, 0, 0, 49, 159));
    EXPECT_TRUE(AllWhite(image, 71, 0, 129, 159));
    EXPECT_TRUE(Inked(image, 60, 60));
}

TEST_F(DataLine, BordersCloseEachGroupAtItsEnds)
{
    for (int col = 20; col < 30; ++col) Column(col, kAssay, 50);
    for (int col = 30; col < 40; ++col) Column(col, kAssay, 50);
    // Sets the break bit on the first column of each group; the groups then cover x 30 to 39 and x
    // 40 to 49.
    Column(20, kAssay | kBreak, 50);
    Column(30, kAssay | kBreak, 50);
    g.DrawDataBorders(canvas.dc(), *wxBLACK, kAssay, kBreak, 100, 0, 1);
    const wxImage& image = canvas.Image();
    // A border runs from the height of its value, y 60 for 50, down to the bottom edge at y 110.
    const std::set<int> border = [] {
        std::set<int> rows;
        for (int y = 60; y <= 110; ++y) rows.insert(y);
        return rows;
    }();
    EXPECT_EQ(InkedRows(image, 30, 0, 159), border) << "the first group's start";
    EXPECT_EQ(InkedRows(image, 39, 0, 159), border) << "the first group's end";
    EXPECT_EQ(InkedRows(image, 40, 0, 159), border) << "the second group's start";
    EXPECT_TRUE(AllWhite(image, 0, 0, 29, 159)) << "no line before the first group";
    // The data line itself is not part of this drawing, so the space between a group's borders
    // stays white.
    EXPECT_TRUE(AllWhite(image, 31, 0, 38, 159));
    EXPECT_TRUE(AllWhite(image, 41, 0, 129, 159)) << "the last group gets no end border";
}

// ---------------------------------------------------------------------------
// frame and value axes
// ---------------------------------------------------------------------------

TEST(TimeGraphFrame, BlackSidesAndBottomUnderALightGreyTop)
{
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        GraphCanvas canvas(150, 100);
        TTimeGraph g(0, 0, 10);
        SetPlot(g, 20, 20, 100, 50);
        g.DrawGraphFrame(canvas.dc(), scale);
        const wxImage& image = canvas.Image();
        const wxColour black(0, 0, 0), grey(220, 220, 220);
        // The plot spans x 20 to 120 and y 20 to 70, so these probes sit midway along the bottom,
        // left, right and top edges.
        EXPECT_EQ(PixelAt(image, 70, 70), black);
        EXPECT_EQ(PixelAt(image, 20, 45), black);
        EXPECT_EQ(PixelAt(image, 120, 45), black);
        EXPECT_EQ(PixelAt(image, 70, 20), grey);
        // A pen of width 2 covers the row above the edge too.
        EXPECT_EQ(Inked(image, 70, 69), scale == 2.0f);
        EXPECT_EQ(Inked(image, 119, 45), scale == 2.0f);
        // Inset by 4 pixels, so that the wider pen of scale 2 doesn't reach into the checked area.
        EXPECT_TRUE(AllWhite(image, 24, 24, 116, 66));
    }
}

// A plot at (100, 50), 200 x 400; axis 0 stands at x 99 with its ticks pointing left.
class ValueAxis : public testing::Test {
protected:
    // The canvas extends 200 pixels beyond the plot's right edge at x 300, which leaves room for
    // the further axes.
    ValueAxis() : g(1, 0, 10), canvas(500, 500) { SetPlot(g, 100, 50, 200, 400); }

    const wxImage& Draw(int axis, int index, const wxString& unit = "cnts")
    {
        // The index picks the full scale from kScales. Each call adds its axis to the same canvas.
        g.DrawYAxis(canvas.dc(), axis, colour, kScales, 20, index, unit, 1.0f);
        return canvas.Image();
    }

    TTimeGraph g;
    GraphCanvas canvas;
    const wxColour colour{0, 200, 0};
};

TEST_F(ValueAxis, FullScaleHundredHasMajorsEveryTwentyFiveAndMediumsEveryFive)
{
    // Full scale 100 on 400 rows gives 4 rows per unit, so majors every 25 lie 100 rows apart and
    // mediums every 5 lie 20 apart.
    const wxImage& image = Draw(0, 7);
    EXPECT_EQ(InkedRows(image, 99, 50, 450).size(), 401u) << "the axis line";
    EXPECT_EQ(PixelAt(image, 99, 200), colour);
    // 16 long every 100 units; 8 long every 20 units.
    EXPECT_EQ(InkedRows(image, 99 - 12, 50, 450), EveryNth(50, 450, 100));
    // Five pixels out both tick lengths are met. The majors add no rows of their own, since every
    // multiple of 100 is also one of 20.
    EXPECT_EQ(InkedRows(image, 99 - 5, 50, 450), EveryNth(50, 450, 20));
    EXPECT_EQ(PixelAt(image, 99 - 16, 150), colour);
    EXPECT_TRUE(IsPureWhite(image, 99 - 17, 150));
    // Row 70 has only a medium tick, which must end 8 pixels from the axis.
    EXPECT_TRUE(IsPureWhite(image, 99 - 9, 70));
}

TEST_F(ValueAxis, FullScaleFiveTicksOnlyItsEnds)
{
    const wxImage& image = Draw(0, 2);
    // A unit is 80 rows high here, yet no tick may appear at 1 to 4, which would be rows 370, 290,
    // 210 and 130.
    EXPECT_EQ(InkedRows(image, 99 - 12, 50, 450), (std::set<int>{50, 450}));
    EXPECT_EQ(InkedRows(image, 99 - 5, 50, 450), (std::set<int>{50, 450}));
}

// List entry 1 (the 2) is never a major step: on a plot 420 high, ticks every 2 of full
// scale 10 would lie 84 units apart, yet the majors stay every 5, and so do the mediums
// (2 does not divide 5, and entry 0, the 1, is never a medium step).
TEST_F(ValueAxis, FullScaleTenOnATallPlotHasMajorsEveryFiveNotEveryTwo)
{
    // Replaces the fixture's plot before drawing. With 420 rows a unit is 42 rows high, so the
    // middle major at 5 lies at 470 - 210 = 260.
    SetPlot(g, 100, 50, 200, 420);
    const wxImage& image = Draw(0, 3);
    EXPECT_EQ(InkedRows(image, 99 - 12, 50, 470), (std::set<int>{50, 260, 470}));
    EXPECT_EQ(InkedRows(image, 99 - 5, 50, 470), (std::set<int>{50, 260, 470}));
}

TEST_F(ValueAxis, LabelAboveAndUnitBesideTheAxis)
{
    const wxImage& image = Draw(0, 7);
    const wxSize label = Extent(*canvas.dc(), "100", 8);
    const wxSize unit = Extent(*canvas.dc(), "cnts", 8);
    EXPECT_FALSE(AllWhite(image, 99 - label.x / 2, 50 - label.y, 99 + label.x / 2, 49))
        << "the full-scale label stands centred above the axis";
    // Leaves 2 pixels of slack beside the label, as its measured width is halved with rounding.
    EXPECT_TRUE(AllWhite(image, 0, 0, 99 - label.x / 2 - 2, 49));
    // The unit reads upward, centred on the axis height, left of the ticks.
    const int unitRight = 99 - 16;
    // The text is turned, so its measured height becomes its width on the canvas and its measured
    // width runs along the axis, around y 250, the middle of 50 and 450.
    EXPECT_FALSE(AllWhite(image, unitRight - unit.y, 250 - unit.x / 2, unitRight - 1,
                          250 + unit.x / 2));
    EXPECT_TRUE(AllWhite(image, 0, 50, unitRight - unit.y - 1, 450));
    EXPECT_TRUE(AllWhite(image, 0, 60, unitRight - 1, 250 - unit.x / 2 - 2));
}

TEST_F(ValueAxis, FurtherAxesStandSideBySideRightOfThePlot)
{
    const int h = Extent(*canvas.dc(), "100000", 8).y;
    // Both axes are drawn before the picture is examined, and the second call's image shows them
    // together because the canvas keeps the first.
    const wxImage& image = [&]() -> const wxImage& {
        Draw(1, 7);
        return Draw(2, 7);
    }();
    const int first = 300 + 1;
    // Each further axis takes the 16 pixels of its ticks plus the height of its unit text; the
    // next one starts right after that.
    const int second = first + 16 + h;
    EXPECT_EQ(InkedRows(image, first, 50, 450).size(), 401u);
    // Probed to the right of the axis line, because the ticks of further axes point away from the
    // plot.
    EXPECT_EQ(InkedRows(image, first + 12, 50, 450), EveryNth(50, 450, 100));
    EXPECT_EQ(InkedRows(image, second, 50, 450).size(), 401u);
    EXPECT_EQ(InkedRows(image, second + 12, 50, 450), EveryNth(50, 450, 100));
    EXPECT_TRUE(AllWhite(image, 0, 60, 299, 440)) << "nothing left of the plot's right edge";
}

}  // namespace
