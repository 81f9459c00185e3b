// A whole graph with a few series, drawn with the primitives the way a derived graph draws
// itself, at screen scale and at a print scale, and saved as PNG files to look at.
#include <cmath>
#include <cstdint>

#include <gtest/gtest.h>

#include "graphs/timegraph.h"
#include "tests/graphs/graph_canvas.h"

namespace {

// Draws a synthetic six-hour graph into a bitmap, saves it, and reads the pixels back to check
// that each series shows up inside the frame. The constructor fills the time buffers,
// CalcScreenData resamples them and stores a full-scale index for each axis, and DrawGraph paints
// with those indices. CalcScreenData therefore has to run before DrawGraph, with the same area and
// scale.
constexpr int kDay = 86400;
constexpr int kSurvey = 0x1, kAssay = 0x2, kSurveyGroup = 0x20, kAssayGroup = 0x40;

// Ascending, and 20 entries long: the calls below pass that count as a literal, and the test
// expects positions in this list.
const int kScales[] = {1,   2,    5,    10,   20,   25,    50,    100,   200,   250,
                       500, 1000, 2000, 2500, 5000, 10000, 20000, 25000, 50000, 100000};

const wxColour kGreen(0, 200, 0), kOrange(230, 100, 30), kBlue(5, 100, 223);

// A survey count every second in groups, and two assay series every two minutes.
class DemoGraph : public TTimeGraph {
public:
    DemoGraph() : TTimeGraph(3, 0, kDay)
    {
        // A fixed seed gives the same noise on each run. The unsigned product wraps around, and
        // the upper 24 bits divided by 2^24 fit a float exactly, so next() lies in [-0.5, 0.5).
        uint32_t noise = 12345;
        auto next = [&noise] {
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / (1 << 24) - 0.5f;
        };
        // Ten-minute blocks 54 to 74. Blocks 59, 66 and 73 are the pauses (09:50, 11:00, 12:10),
        // so groups start at 10:00, 11:10 and 12:20; the stretch from 09:00 carries no group flag.
        for (int t = 9 * 3600; t < 12 * 3600 + 1800; ++t) {
            if ((t / 600) % 7 == 3) continue;  // pauses between groups
            TimeFlags[t] |= kSurvey;
            if ((t / 600) % 7 == 4 && t % 600 == 0) TimeFlags[t] |= kSurveyGroup;
            // At most 300 + 150 + 20 = 470, which is what puts the survey on the full scale of
            // 500.
            TimeFloat[0][t] = 300 + 150 * std::sin(t / 900.0f) + 40 * next();
        }
        for (int t = 8 * 3600 + 1800; t < 13 * 3600 + 1800; t += 120) {
            TimeFlags[t] |= kAssay;
            if (t % 3600 == 1800) TimeFlags[t] |= kAssayGroup;
            TimeFloat[1][t] = 60 + 25 * std::sin(t / 2000.0f);
            TimeFloat[2][t] = 35 + 20 * std::cos(t / 1500.0f);
        }
    }

    // The base class lays out the plot first, because resampling does nothing while there are no
    // pixel columns.
    void CalcScreenData(wxDC* dc, int x1, int y1, int x2, int y2, float scale) override
    {
        NumYAxes = 2;
        TTimeGraph::CalcScreenData(dc, x1, y1, x2, y2, scale);
        TimeDataToScreen(0, kSurvey);
        TimeDataToScreen(1, kAssay);
        TimeDataToScreen(2, kAssay);
        TimeFlagsToScreen();
        surveyIndex = FindMaximum(0, kScales, 20, AutoScaleStart, AutoScaleEnd);
        // Series 2 shares this scale without being searched: it peaks at 55, below the 85 of
        // series 1.
        assayIndex = FindMaximum(1, kScales, 20, AutoScaleStart, AutoScaleEnd);
    }

    void DrawGraph(wxDC* dc, int, int, int, int, float scale) override
    {
        const float survey = kScales[surveyIndex], assay = kScales[assayIndex];
        // Later calls paint over earlier ones: borders lie under the curves, the frame on top of
        // both.
        DrawDataBorders(dc, wxColour(200, 255, 200), kSurvey, kSurveyGroup, survey, 0, scale);
        DrawData(dc, kGreen, kSurvey, kSurveyGroup, survey, 0, scale);
        DrawData(dc, kOrange, kAssay, kAssayGroup, assay, 1, scale);
        DrawData(dc, kBlue, kAssay, kAssayGroup, assay, 2, scale);
        DrawGraphFrame(dc, scale);
        DrawTimeAxis(dc, scale);
        // The axis takes the same index that scaled the data; with another one its labels would
        // not match the curve.
        DrawYAxis(dc, 0, kGreen, kScales, 20, surveyIndex, "cnts", scale);
        DrawYAxis(dc, 1, kOrange, kScales, 20, assayIndex, "nGy/h", scale);
    }

    // CalcScreenData overwrites both; 2 is also the lowest index FindMaximum returns.
    int surveyIndex = 2;
    int assayIndex = 2;
};

// Whether the rectangle holds a pixel close to the colour.
bool HasColour(const wxImage& image, const wxColour& colour, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // Each channel may be off by up to 39, which admits blended edge pixels. The pale
            // border tint is not taken for kGreen, as its red is 200 away.
            if (std::abs(image.GetRed(x, y) - colour.Red()) < 40 &&
                std::abs(image.GetGreen(x, y) - colour.Green()) < 40 &&
                std::abs(image.GetBlue(x, y) - colour.Blue()) < 40) {
                return true;
            }
        }
    }
    return false;
}

class TimeGraphPicture : public testing::TestWithParam<float> {};

TEST_P(TimeGraphPicture, SeriesAxesAndFrameFitTheArea)
{
    const float scale = GetParam();
    const int width = static_cast<int>(1000 * scale), height = static_cast<int>(400 * scale);
    GraphCanvas canvas(width, height, false);
    DemoGraph g;
    g.ZoomRect(8 * 3600, 14 * 3600);
    g.CalcScreenData(canvas.dc(), 0, 0, width - 1, height - 1, scale);
    g.DrawGraph(canvas.dc(), 0, 0, width - 1, height - 1, scale);

    const wxString path = wxString::Format("timegraph-scale%g.png", scale);
    ASSERT_TRUE(canvas.SavePng(path));
    wxImage saved(path, wxBITMAP_TYPE_PNG);
    ASSERT_TRUE(saved.IsOk());
    EXPECT_EQ(saved.GetWidth(), width);

    EXPECT_EQ(g.surveyIndex, 10) << "the largest count lies between 250 and 500";
    EXPECT_EQ(g.assayIndex, 7);
    const wxImage& image = canvas.Image();
    const int l = g.GraphLeft, t = g.GraphTop, r = g.GraphRight, b = g.GraphBottom;
    // Also keeps the rectangles searched below from being empty.
    ASSERT_GT(g.GraphWidth, width / 2);
    ASSERT_GT(g.GraphHeight, height / 2);
    EXPECT_TRUE(HasColour(image, kGreen, l + 1, t + 1, r - 1, b - 1));
    EXPECT_TRUE(HasColour(image, kOrange, l + 1, t + 1, r - 1, b - 1));
    EXPECT_TRUE(HasColour(image, kBlue, l + 1, t + 1, r - 1, b - 1));
    // The survey runs from 09:00 to 12:30 only: nothing of it in the first and last hour.
    const int nine = l + g.GraphWidth / 6, halfPastTwelve = l + g.GraphWidth * 9 / 12;
    // With six hours visible, 09:00 lies at 1/6 of the width and 12:30 at 4.5/6 = 9/12.
    EXPECT_FALSE(HasColour(image, kGreen, l + 2, t + 1, nine - 2, b - 2));
    EXPECT_FALSE(HasColour(image, kGreen, halfPastTwelve + 2, t + 1, r - 2, b - 2));
    EXPECT_EQ(PixelAt(image, (l + r) / 2, b), wxColour(0, 0, 0)) << "the frame";
}

INSTANTIATE_TEST_SUITE_P(Scales, TimeGraphPicture, testing::Values(1.0f, 3.0f),
                         [](const testing::TestParamInfo<float>& info) {
                             // Any scale but 1 is named ThreeTimes, so a third value needs a name
                             // of its own: test names must be unique.
                             return info.param == 1.0f ? std::string("Screen")
                                                       : std::string("ThreeTimes");
                         });

}  // namespace
