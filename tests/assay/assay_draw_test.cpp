// The assay graph drawn onto real bitmaps and checked by their pixels: the selection and
// its value axes, the scales, counts per minute, the GPS band and the assay bars with
// their plus marks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "graphs/assaygraph.h"

namespace {

const int kWidth = 800;
const int kHeight = 300;

// Lays the graph out and draws it as the page and the panel do, on a white bitmap.
wxImage Render(TAssayGraph& graph, int width = kWidth, int height = kHeight, float scale = 1)
{
    wxBitmap bitmap(width, height, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        graph.CalcScreenData(&dc, 0, 0, width, height, scale);
        graph.DrawGraph(&dc, 0, 0, width, height, scale);
    }
    return bitmap.ConvertToImage();
}

// Layout alone, for the scale settings it computes.
void Layout(TAssayGraph& graph)
{
    wxBitmap bitmap(kWidth, kHeight, 24);
    wxMemoryDC dc(bitmap);
    graph.CalcScreenData(&dc, 0, 0, kWidth, kHeight, 1);
}

bool Near(const wxImage& image, int x, int y, const wxColour& colour, int tolerance = 40)
{
    if (x < 0 || y < 0 || x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    return std::abs(image.GetRed(x, y) - colour.Red()) <= tolerance &&
           std::abs(image.GetGreen(x, y) - colour.Green()) <= tolerance &&
           std::abs(image.GetBlue(x, y) - colour.Blue()) <= tolerance;
}

// Pixels of the rectangle [x1, x2) x [y1, y2) for which test holds.
int Count(const wxImage& image, int x1, int y1, int x2, int y2,
          const std::function<bool(int, int)>& test)
{
    int n = 0;
    for (int y = std::max(y1, 0); y < std::min(y2, image.GetHeight()); y++)
        for (int x = std::max(x1, 0); x < std::min(x2, image.GetWidth()); x++)
            n += test(x, y);
    return n;
}

int CountNear(const wxImage& image, int x1, int y1, int x2, int y2, const wxColour& colour,
              int tolerance = 40)
{
    return Count(image, x1, y1, x2, y2,
                 [&](int x, int y) { return Near(image, x, y, colour, tolerance); });
}

// Green text and lines of the survey (0,200,0), anti-aliased or not.
bool Greenish(const wxImage& image, int x, int y)
{
    const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
    return g > r + 60 && g > b + 60;
}

const wxColour survey_green(0, 200, 0);
const wxColour gps_fill(216, 50, 216);
const wxColour gps_edge(116, 34, 216);
const wxColour k_dark(223, 30, 10), k_light(255, 190, 190);
const wxColour assay_colours[] = { wxColour(230, 100, 30), wxColour(255, 180, 152), k_dark,
                                   k_light, wxColour(5, 100, 223), wxColour(200, 255, 255),
                                   wxColour(223, 190, 55), wxColour(230, 210, 110) };

// The first second that the layout puts into pixel column c of the whole day.
int SecondOfColumn(const TAssayGraph& graph, int c)
{
    const long long n = graph.TimeLength;
    return int((c * n + graph.GraphWidth - 1) / graph.GraphWidth);
}

void PutSingleAssay(TAssayGraph& graph, int second, int extraFlags, float k)
{
    graph.TimeFlags[second] |= FLAG_ASSAY | extraFlags;
    graph.TimeFloat[1][second] = k;
}

// A day with a bit of everything: a survey walk with positions, single assays.
void FillMixedDay(TAssayGraph& graph)
{
    for (int t = 30000; t < 40000; t++) {
        graph.TimeFlags[t] = FLAG_SURVEY | FLAG_GPS | (t == 30000 ? FLAG_SURVEY_GROUP : 0);
        graph.TimeFloat[0][t] = float(100 + (t % 600) / 10);
    }
    for (int t = 45000; t < 80000; t += 5000) {
        graph.TimeFlags[t] = FLAG_ASSAY | FLAG_ASSAY_GROUP | FLAG_STABILIZED;
        for (int s = 1; s <= 7; s++)
            graph.TimeFloat[s][t] = 40;
    }
}

// ---------------------------------------------------------------------------------------
// selection and value axes

TEST(AssayDraw, SurveyAloneHasOneGreenAxisLabelledAtTheLeft)
{
    TAssayGraph graph;
    FillMixedDay(graph);
    graph.SelectGraphs(GRAPH_SURVEY);
    const wxImage image = Render(graph);
    ASSERT_EQ(graph.NumYAxes, 1);
    const int L = graph.GraphLeft, T = graph.GraphTop, B = graph.GraphBottom;

    // The axis line just left of the plot, in exactly the survey's green, top to bottom.
    EXPECT_GE(CountNear(image, L - 1, T, L, B + 1, survey_green, 0), B - T - 2);
    // Its unit text "cnts" stands left of the ticks, around the middle height.
    const int mid = (T + B) / 2;
    EXPECT_GT(Count(image, 0, mid - 20, L - 17, mid + 20,
                    [&](int x, int y) { return Greenish(image, x, y); }), 15);
    // Its full-scale label sits above the axis.
    EXPECT_GT(Count(image, L - 30, 0, L + 30, T - 1,
                    [&](int x, int y) { return Greenish(image, x, y); }), 5);
    // No axis at the right, and no assay bars or curves.
    EXPECT_EQ(Count(image, graph.GraphRight + 1, 0, kWidth, kHeight,
                    [&](int x, int y) { return Greenish(image, x, y); }), 0);
    for (const wxColour& colour : assay_colours)
        EXPECT_EQ(CountNear(image, 0, 0, kWidth, kHeight, colour, 8), 0)
            << colour.GetAsString().ToStdString();
    // The survey curve lies inside the plot.
    EXPECT_GT(CountNear(image, L + 1, T + 1, graph.GraphRight, B, survey_green, 10), 50);
}

TEST(AssayDraw, NothingSelectedKeepsFrameTimeAxisAndGpsBand)
{
    TAssayGraph graph;
    FillMixedDay(graph);
    graph.SelectGraphs(0);
    const wxImage image = Render(graph);
    EXPECT_EQ(graph.NumYAxes, 0);
    EXPECT_EQ(Count(image, 0, 0, kWidth, kHeight,
                    [&](int x, int y) { return Greenish(image, x, y); }), 0);
    for (const wxColour& colour : assay_colours)
        EXPECT_EQ(CountNear(image, 0, 0, kWidth, kHeight, colour, 8), 0);
    EXPECT_GT(CountNear(image, 0, 0, kWidth, graph.GraphTop, gps_fill, 10), 20);
    // Bottom edge of the frame, and time labels below it.
    EXPECT_GE(CountNear(image, graph.GraphLeft, graph.GraphBottom, graph.GraphRight,
                        graph.GraphBottom + 1, *wxBLACK, 30),
              graph.GraphWidth - 2);
    EXPECT_GT(Count(image, 0, graph.GraphBottom + 4, kWidth, kHeight,
                    [&](int x, int y) { return image.GetRed(x, y) < 200; }), 50);
}

// ---------------------------------------------------------------------------------------
// scales

TEST(AssayScales, AutomaticFullScaleFollowsTheLargestCount)
{
    const struct {
        float largest;
        float fullScale;
    } cases[] = { { 0, 5 }, { 4, 5 }, { 5, 5 }, { 6, 10 }, { 26, 50 }, { 25, 25 },
                  { 100001, 100000 } };
    for (const auto& c : cases) {
        TAssayGraph graph;
        graph.TimeFlags[1000] = FLAG_SURVEY;
        graph.TimeFloat[0][1000] = c.largest;
        Layout(graph);
        EXPECT_EQ(graph.Scales[0].FullScale, c.fullScale) << "largest " << c.largest;
    }
}

TEST(AssayScales, UpDownAndAutoMoveTheIndexWithinItsLimits)
{
    TAssayGraph graph;
    graph.TimeFloat[0][1000] = 26;   // automatic scaling picks 50 (index 6)
    graph.TimeFloat[7][1000] = 300;  // dose: 500 (index 10)
    Layout(graph);
    ASSERT_EQ(graph.Scales[0].ScaleIndex, 6);

    graph.ScaleUp(GRAPH_SURVEY);
    EXPECT_FALSE(graph.AutoScale[0]);
    EXPECT_TRUE(graph.AutoScale[1]);
    Layout(graph);
    EXPECT_EQ(graph.Scales[0].ScaleIndex, 5);
    EXPECT_EQ(graph.Scales[0].FullScale, 25);
    EXPECT_EQ(graph.Scales[1].FullScale, 500);

    for (int i = 0; i < 10; i++)
        graph.ScaleUp(GRAPH_SURVEY);
    EXPECT_EQ(graph.Scales[0].ScaleIndex, 2);

    graph.Scales[0].ScaleIndex = 18;
    graph.ScaleDown(GRAPH_SURVEY | GRAPH_DOSE);
    EXPECT_EQ(graph.Scales[0].ScaleIndex, 19);
    EXPECT_FALSE(graph.AutoScale[1]);
    graph.ScaleDown(GRAPH_SURVEY);
    EXPECT_EQ(graph.Scales[0].ScaleIndex, 19);
    Layout(graph);
    EXPECT_EQ(graph.Scales[0].FullScale, 100000);
    EXPECT_EQ(graph.Scales[1].FullScale, 1000);

    graph.ZoomRect(3600, 7200);
    graph.ScaleAuto(GRAPH_SURVEY);
    EXPECT_EQ(graph.AutoScaleStart, -1);
    EXPECT_EQ(graph.AutoScaleEnd, -1);
    Layout(graph);
    EXPECT_EQ(graph.Scales[0].FullScale, 50);
    EXPECT_EQ(graph.Scales[1].FullScale, 1000);   // still manual
}

TEST(AssayScales, CurveHeightFollowsTheFullScale)
{
    TAssayGraph graph;
    for (int t = 20000; t < 60000; t++) {
        graph.TimeFlags[t] = FLAG_SURVEY;
        graph.TimeFloat[0][t] = 50;
    }
    graph.SelectGraphs(GRAPH_SURVEY);
    graph.ScaleAuto(GRAPH_SURVEY);
    Layout(graph);
    ASSERT_EQ(graph.Scales[0].FullScale, 50);

    for (const float fullScale : { 100.0f, 200.0f }) {
        graph.ScaleDown(GRAPH_SURVEY);
        const wxImage image = Render(graph);
        ASSERT_EQ(graph.Scales[0].FullScale, fullScale);
        const int mid = graph.GraphLeft + graph.GraphWidth / 2;
        const int y = int(graph.GraphBottom - 50 * (graph.GraphHeight / fullScale));
        EXPECT_TRUE(Near(image, mid, y, survey_green, 10)) << fullScale;
        EXPECT_EQ(CountNear(image, mid, graph.GraphTop + 1, mid + 1, graph.GraphBottom,
                            survey_green, 60),
                  1)
            << "one curve pixel in the column at full scale " << fullScale;
    }
}

TEST(AssayScales, CountsPerMinuteSwitchLabelAndSeries)
{
    TAssayGraph graph;
    graph.SelectGraphs(GRAPH_K);
    Layout(graph);
    const int c = 400;
    const int t = SecondOfColumn(graph, c);
    PutSingleAssay(graph, t, FLAG_ASSAY_GROUP, 1.0f);
    graph.TimeFloat[2][t] = 80;   // K_CPM
    graph.DoseUnit = 1;

    wxImage image = Render(graph);
    EXPECT_EQ(graph.UnitLabels[1], wxT("%"));
    EXPECT_EQ(graph.KRow, 1);
    EXPECT_EQ(graph.UnitLabels[0], wxT("nSv/h"));
    EXPECT_EQ(graph.Scales[2].FullScale, 5);

    graph.DisplayCPM(GRAPH_K, true);
    image = Render(graph);
    EXPECT_EQ(graph.UnitLabels[1], wxT("cpm"));
    EXPECT_EQ(graph.KRow, 2);
    EXPECT_EQ(graph.Scales[2].FullScale, 100);
    // U and Th keep their own switches.
    EXPECT_EQ(graph.URow, 3);
    EXPECT_EQ(graph.ThRow, 5);
    // The K bar, left of its column, reaches 80 of 100.
    const int x = graph.GraphLeft + c - 3;
    const int y = int(graph.GraphBottom - 80 * (graph.GraphHeight / 100.0f));
    EXPECT_TRUE(Near(image, x, y + 3, k_light, 10));
    EXPECT_FALSE(Near(image, x, y - 3, k_light, 10));

    graph.DisplayCPM(GRAPH_SURVEY | GRAPH_DOSE, true);
    graph.DoseUnit = 3;   // unknown: the label stays
    Layout(graph);
    EXPECT_EQ(graph.UnitLabels[1], wxT("cpm"));
    EXPECT_EQ(graph.UnitLabels[2], wxT("ppm"));
    EXPECT_EQ(graph.UnitLabels[0], wxT("nSv/h"));
}

// ---------------------------------------------------------------------------------------
// markers

TEST(AssayDraw, GpsBandOfOneColumnIsWidenedExceptAtTheRightEdge)
{
    TAssayGraph graph;
    graph.SelectGraphs(GRAPH_SURVEY);
    Layout(graph);
    const int W = graph.GraphWidth;
    const int inside = W / 2;
    graph.TimeFlags[SecondOfColumn(graph, inside)] = FLAG_GPS;
    graph.TimeFlags[86399] = FLAG_GPS;   // the last column
    graph.TimeFlags[SecondOfColumn(graph, 100)] = FLAG_GPS;   // a run of 20 columns
    for (int c = 100; c < 120; c++)
        graph.TimeFlags[SecondOfColumn(graph, c)] = FLAG_GPS;
    const wxImage image = Render(graph);
    const int L = graph.GraphLeft;
    const int row = graph.GraphTop - 6;
    auto band = [&](int x1, int x2) {
        return Count(image, x1, row, x2, row + 1, [&](int x, int y) {
            return Near(image, x, y, gps_fill, 10) || Near(image, x, y, gps_edge, 10);
        });
    };
    EXPECT_EQ(band(L + inside - 5, L + inside + 6), 3);
    EXPECT_EQ(band(L + W - 6, L + W + 6), 1);
    EXPECT_EQ(band(L + 95, L + 125), 20);
}

TEST(AssayDraw, SingleAssaysGetBarsBeyondMinGapAndPlusMarksOtherwise)
{
    TAssayGraph graph;
    graph.SelectGraphs(GRAPH_K);
    Layout(graph);
    // Columns 10, 50, 84 and 130: gaps of 40, 34 and 46 with minGap 34 at scale 1.
    PutSingleAssay(graph, SecondOfColumn(graph, 10), FLAG_ASSAY_GROUP, 1);
    PutSingleAssay(graph, SecondOfColumn(graph, 50), FLAG_ASSAY_GROUP, 2);
    PutSingleAssay(graph, SecondOfColumn(graph, 84), FLAG_STABILIZED, 3);
    PutSingleAssay(graph, SecondOfColumn(graph, 130), FLAG_ASSAY_GROUP, 4);
    // A grouped assay never gets bars or marks.
    PutSingleAssay(graph, SecondOfColumn(graph, 300), FLAG_ASSAY_GROUP | FLAG_GROUPED_ASSAY, 4);
    const wxImage image = Render(graph);
    ASSERT_EQ(graph.Scales[2].FullScale, 5);
    const int L = graph.GraphLeft, B = graph.GraphBottom;
    const float f = graph.GraphHeight / 5.0f;
    auto yOf = [&](float v) { return int(B - v * f); };

    auto barAt = [&](int c) {
        return CountNear(image, L + c - 5, B - 8, L + c, B - 2, k_light, 10) +
               CountNear(image, L + c - 5, B - 8, L + c, B - 2, k_dark, 10);
    };
    EXPECT_EQ(barAt(10), 0);
    EXPECT_GT(barAt(50), 10);
    EXPECT_EQ(barAt(84), 0);
    EXPECT_GT(barAt(130), 10);
    EXPECT_EQ(barAt(300), 0);

    // Plus marks at 10 (reached at 50) and at 84 (stabilised, reached at 130): the arm
    // right of the centre, away from any bar.
    EXPECT_TRUE(Near(image, L + 10 + 2, yOf(1), k_light, 10));
    EXPECT_TRUE(Near(image, L + 84 + 2, yOf(3), k_dark, 10));
    EXPECT_TRUE(Near(image, L + 84, yOf(3) + 2, k_dark, 10));
    // The assay with bars gets no mark.
    EXPECT_FALSE(Near(image, L + 50 + 2, yOf(2), k_light, 60));
}

TEST(AssayDraw, ValueFarAboveTheScaleLeavesNoMarkInsideThePlot)
{
    TAssayGraph graph;
    graph.SelectGraphs(GRAPH_K);
    Layout(graph);
    // An assay too close to the day's start for bars, holding a value no scale reaches,
    // then one of a new group: the first gets its plus mark, far above the plot.
    PutSingleAssay(graph, SecondOfColumn(graph, 20), FLAG_ASSAY_GROUP, 1e30f);
    PutSingleAssay(graph, SecondOfColumn(graph, 60), FLAG_ASSAY_GROUP, 1);
    const wxImage image = Render(graph);
    ASSERT_EQ(graph.Scales[2].FullScale, 100000);
    const int x = graph.GraphLeft + 20;
    EXPECT_EQ(Count(image, x - 3, graph.GraphTop + 1, x + 4, kHeight,
                    [&](int px, int py) {
                        return Near(image, px, py, k_light, 30) ||
                               Near(image, px, py, k_dark, 30);
                    }),
              0);
}

TEST(AssayDraw, SurveyCountFarBelowTheScaleDrawsNothingAboveThePlotBottom)
{
    TAssayGraph graph;
    graph.SelectGraphs(GRAPH_SURVEY);
    Layout(graph);
    for (int t = 30000; t < 40000; t++) {
        graph.TimeFlags[t] = FLAG_SURVEY;
        graph.TimeFloat[0][t] = 0;
    }
    graph.TimeFlags[35000] |= FLAG_SURVEY_GROUP;
    graph.TimeFloat[0][35000] = -1e7f;
    const wxImage image = Render(graph);
    ASSERT_EQ(graph.Scales[0].FullScale, 5);
    // Clear of the axis and its label at the left edge.
    EXPECT_EQ(Count(image, graph.GraphLeft + 10, 0, graph.GraphRight, graph.GraphBottom,
                    [&](int x, int y) { return Greenish(image, x, y); }),
              0);
}

TEST(AssayDraw, WindowsFarOutsideTheDayOrNotFiniteGetNoTimeAxis)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (float position : {30000.0f, 1e6f, -1e6f, nan}) {
        SCOPED_TRACE(position);
        TAssayGraph graph;
        FillMixedDay(graph);
        graph.SelectGraphs(GRAPH_SURVEY);
        graph.SetPosition(position);
        const wxImage image = Render(graph);
        auto inked = [&](int x, int y) {
            return !(image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 &&
                     image.GetBlue(x, y) == 255);
        };
        EXPECT_EQ(Count(image, 0, graph.GraphBottom + 1, kWidth, kHeight, inked), 0);
        EXPECT_TRUE(Near(image, graph.GraphLeft + 50, graph.GraphBottom, *wxBLACK, 10));
        // A window far off the day shows none of its data; a start that is not a number
        // is read as the day's start by the resampling.
        if (!std::isnan(position)) {
            EXPECT_EQ(Count(image, graph.GraphLeft + 1, graph.GraphTop + 1, graph.GraphRight,
                            graph.GraphBottom, inked),
                      0);
        }
    }
}

TEST(AssayDraw, LargerScaleDrawsThickerAndStaysInsideTheArea)
{
    TAssayGraph graph;
    FillMixedDay(graph);
    graph.SelectGraphs(GRAPH_SURVEY | GRAPH_DOSE | GRAPH_K | GRAPH_U | GRAPH_TH);
    const float scale = 600.0f / 96.0f;
    const wxImage image = Render(graph, int(kWidth * scale), int(kHeight * scale), scale);
    EXPECT_EQ(graph.NumYAxes, 5);
    EXPECT_GT(graph.GraphWidth, 0);
    EXPECT_LE(graph.GraphRight, image.GetWidth());
    // Five axes: one left of the plot, four right of it.
    EXPECT_GT(CountNear(image, graph.GraphRight + 1, graph.GraphTop, image.GetWidth(),
                        graph.GraphBottom, wxColour(223, 190, 55), 10),
              graph.GraphHeight / 2);
}

TEST(AssayDraw, DoseCurveDrawsItsOwnSeriesAtItsOwnScale)
{
    // Grouped stabilised dose assays of 40 in seconds that also hold survey counts of 1000:
    // the dose curve must not take the survey's series or full scale.
    TAssayGraph graph;
    for (int t = 20000; t < 60000; t += 60) {
        graph.TimeFlags[t] = FLAG_SURVEY | FLAG_ASSAY | FLAG_GROUPED_ASSAY | FLAG_STABILIZED;
        graph.TimeFloat[SERIES_SURVEY][t] = 1000;
        graph.TimeFloat[SERIES_DOSE][t] = 40;
    }
    graph.SelectGraphs(GRAPH_DOSE);
    const wxImage image = Render(graph);
    ASSERT_EQ(graph.Scales[1].FullScale, 50);
    const int mid = graph.GraphLeft + graph.GraphWidth / 2;
    const int y = int(graph.GraphBottom - 40 * (graph.GraphHeight / 50.0f));
    EXPECT_TRUE(Near(image, mid, y, assay_colours[0], 10));
}

TEST(AssayDraw, BarsAreFiveUnitsWideAtEveryScale)
{
    for (const float scale : { 1.0f, 2.0f }) {
        SCOPED_TRACE(scale);
        TAssayGraph graph;
        graph.SelectGraphs(GRAPH_K);
        const int width = int(kWidth * scale), height = int(kHeight * scale);
        {
            wxBitmap bitmap(width, height, 24);
            wxMemoryDC dc(bitmap);
            graph.CalcScreenData(&dc, 0, 0, width, height, scale);
        }
        const int c = graph.GraphWidth / 2;
        PutSingleAssay(graph, SecondOfColumn(graph, c), FLAG_ASSAY_GROUP, 4);
        const wxImage image = Render(graph, width, height, scale);
        // The K bar stands left of its column, r(5s) wide with its grey border.
        const int x0 = graph.GraphLeft + c, y = graph.GraphBottom - 3;
        const int bar = int(std::lround(5 * scale));
        EXPECT_TRUE(Near(image, x0 - bar + 1, y, k_light, 10));
        EXPECT_FALSE(Near(image, x0 - bar - 1, y, k_light, 60));
    }
}

}  // namespace
