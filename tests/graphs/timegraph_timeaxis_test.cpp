// The time axis: its labels in both clock forms, the step it chooses, where its labels,
// ticks and small ticks land, drawn on a real memory device context.
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "graphs/timegraph.h"
#include "tests/graphs/graph_canvas.h"

namespace {

// Checks the time axis at two levels: the label texts straight from GetTimeAxisLabel, and the
// finished drawing by looking at pixels of an off-screen canvas. A drawing test calls Show to make
// a fresh canvas and set the window, then Draw, and then compares inked columns in chosen rows
// with tick positions that TickX computes independently. Label widths depend on the fonts at hand,
// so several tests first assert that the widths lead to the step they expect. The graph remembers
// the last hour and minute it labelled, which makes labels depend on the order of the ticks.
constexpr int kDay = 86400;

// ---------------------------------------------------------------------------
// labels
// ---------------------------------------------------------------------------

using Label = std::tuple<std::string, std::string, std::string>;  // hour, minute, am/pm

// Tick numbers count steps from midnight: firstTick 16 at a step of 1800 seconds is 28800 seconds,
// or 8:00. The labels must be listed in tick order, since each one depends on those before it.
struct LabelCase {
    const char* name;
    bool use12Hour;
    int step;
    int firstTick;
    std::vector<Label> labels;  // of the ticks from firstTick on, in one pass
};

class TimeAxisLabels : public testing::TestWithParam<LabelCase> {};

TEST_P(TimeAxisLabels, RepeatedPartsAreLeftOut)
{
    const LabelCase& c = GetParam();
    TTimeGraph g(0, 0, kDay);
    g.Use12Hour = c.use12Hour;
    // Starts a new pass. No real hour or minute equals -1, so the first label shows all its parts.
    g.LastHour = g.LastMinute = -1;
    std::vector<Label> got;
    for (size_t i = 0; i < c.labels.size(); ++i) {
        wxString hour, minute, ampm;
        wxColour hourColour, minuteColour;
        g.GetTimeAxisLabel(c.firstTick + static_cast<int>(i), c.step, &hour, &minute, &ampm,
                           &hourColour, &minuteColour);
        got.emplace_back(hour.utf8_string(), minute.utf8_string(), ampm.utf8_string());
        EXPECT_EQ(hourColour, wxColour(0, 60, 150));
        EXPECT_EQ(minuteColour, wxColour(40, 40, 40));
    }
    EXPECT_EQ(got, c.labels);
}

// The hour appears when it differs from the last one shown, and am or pm comes with it, so 8:30
// after 8:00 is just 30. Tick 354 at 10 seconds is 3540 seconds, 12:59 am; the next label is six
// ticks later, at 3600 seconds, and brings a new hour.
INSTANTIATE_TEST_SUITE_P(
    Forms, TimeAxisLabels,
    testing::Values(
        LabelCase{"HalfHours24", false, 1800, 16,
                  {{"8", "00", ""}, {"", "30", ""}, {"9", "00", ""}, {"", "30", ""}}},
        LabelCase{"HalfHours12", true, 1800, 16,
                  {{"8", "00", "am"}, {"", "30", ""}, {"9", "00", "am"}, {"", "30", ""}}},
        LabelCase{"Midnight24", false, 3600, 0, {{"0", "00", ""}, {"1", "00", ""}}},
        LabelCase{"Midnight12", true, 3600, 0, {{"12", "00", "am"}, {"1", "00", "am"}}},
        LabelCase{"Noon12", true, 3600, 11,
                  {{"11", "00", "am"}, {"12", "00", "pm"}, {"1", "00", "pm"}}},
        LabelCase{"Noon24", false, 3600, 12, {{"12", "00", ""}, {"13", "00", ""}}},
        LabelCase{"EndOfDay24", false, 3600, 24, {{"24", "00", ""}}},
        LabelCase{"EndOfDay12", true, 3600, 24, {{"12", "00", "pm"}}},
        // Under a minute only the first tick of each minute has a label.
        LabelCase{"TenSeconds", false, 10, 0,
                  {{"0", "00", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""}, {"", "", ""},
                   {"", "", ""}, {"", "01", ""}}},
        LabelCase{"TenSeconds12", true, 10, 354,
                  {{"12", "59", "am"}, {"", "", ""}, {"", "", ""}, {"", "", ""},
                   {"", "", ""}, {"", "", ""}, {"1", "00", "am"}}}),
    [](const testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// drawing
// ---------------------------------------------------------------------------

wxFont Arial(int size)
{
    return wxFont(size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  "Arial");
}

// Width of a label as the axis measures it: hour, minute and a gap of 2.
int LabelWidth(wxDC& dc, const wxString& hour, const wxString& minute, float scale)
{
    // The point sizes are rounded after scaling, giving 26 and 14 at scale 2. The gap added at the
    // end does not scale. Both sizes must match those of the drawing, or the width checks say
    // nothing about the step it picks.
    const wxFont hourFont = Arial(static_cast<int>(std::lround(13 * scale)));
    const wxFont minuteFont = Arial(static_cast<int>(std::lround(7 * scale)));
    wxCoord hw = 0, mw = 0, h = 0;
    dc.GetTextExtent(hour, &hw, &h, nullptr, nullptr, &hourFont);
    dc.GetTextExtent(minute, &mw, &h, nullptr, nullptr, &minuteFont);
    return hw + mw + 2;
}

// x of the tick at 'seconds' on a plot showing [start, start + length) seconds.
int TickX(int left, int width, int start, int length, int seconds)
{
    // The fraction is dropped: 900 seconds of a day on 1200 units is 12.5, so the tick lands at 20
    // + 12 = 32. The double keeps that fraction through the division.
    return left + static_cast<int>(static_cast<double>(seconds - start) * width / length);
}

std::set<int> InkedColumns(const wxImage& image, int y, int x1, int x2)
{
    std::set<int> xs;
    for (int x = x1; x <= x2; ++x) {
        if (!IsPureWhite(image, x, y)) xs.insert(x);
    }
    return xs;
}

bool HasHourInk(const wxImage& image, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            // The hour colour (0, 60, 150) has 150 more blue than red, while the grey minutes and
            // black ticks have equal parts. Smoothed glyph edges still count: half hour colour and
            // half white differ by 75.
            if (image.GetBlue(x, y) - image.GetRed(x, y) > 60) return true;
        }
    }
    return false;
}

// A day graph whose plot is at (20, 10), 'width' wide and 100 high: the axis lies
// below y 110.
class TimeAxis : public testing::Test {
protected:
    void Show(int start, int length, int width, bool use12Hour = false)
    {
        // Each call replaces the canvas, so nothing drawn earlier can be mistaken for the current
        // axis. It leaves 20 units to the left of the plot and 40 to its right, where labels at
        // the ends can spill over.
        canvas_ = std::make_unique<GraphCanvas>(width + 60, 200);
        g.Use12Hour = use12Hour;
        g.ZoomFull();
        g.Position = static_cast<float>(static_cast<double>(start) / kDay);
        g.Zoom = static_cast<float>(static_cast<double>(length) / kDay);
        SetPlot(g, 20, 10, width, 100);
    }

    // Show must have run before, because it creates the canvas used here.
    const wxImage& Draw(float scale)
    {
        g.DrawTimeAxis(canvas_->dc(), scale);
        return canvas_->Image();
    }

    wxDC& dc() { return *canvas_->dc(); }

    // One cell per second of the day and no series, since the axis needs just the length and the
    // window.
    TTimeGraph g{0, 0, kDay};
    const int bottom = 110;

private:
    std::unique_ptr<GraphCanvas> canvas_;
};

// The widest label of the hours from 0 to 24 at the given interval.
int WidestHourLabel(wxDC& dc, int everyHours, float scale)
{
    int widest = 0;
    // everyHours must be above 0 for the loop to end, and a divisor of 24 for the label 24 to be
    // measured.
    for (int h = 0; h <= 24; h += everyHours) {
        widest = std::max(widest, LabelWidth(dc, wxString::Format("%d", h), "00", scale));
    }
    return widest;
}

TEST_F(TimeAxis, FullDayLabelsEveryHourWithSmallTicksEveryQuarter)
{
    Show(0, kDay, 1200);
    // What the choice rests on: hour labels fit 50 units, half-hour labels not 25.
    ASSERT_LE(WidestHourLabel(dc(), 1, 1) * 1.3, 1200 / 24);
    ASSERT_GT(WidestHourLabel(dc(), 1, 1) * 1.3, 1200 / 48);

    const wxImage& image = Draw(1.0f);
    std::set<int> hours, quarters;
    for (int h = 0; h <= 24; ++h) hours.insert(TickX(20, 1200, 0, kDay, h * 3600));
    for (int q = 0; q <= 96; ++q) quarters.insert(TickX(20, 1200, 0, kDay, q * 900));
    // This row lies below the short ticks and above the text, which begins 6 below the plot, so
    // label ticks alone can ink it. They stand 50 apart, at 20, 70 and so on up to 1220.
    EXPECT_EQ(InkedColumns(image, bottom + 5, 0, 1259), hours) << "label ticks, 6 long";
    EXPECT_EQ(InkedColumns(image, bottom + 3, 0, 1259), quarters) << "small ticks, 3 long";
    EXPECT_EQ(InkedColumns(image, bottom + 4, 0, 1259), hours);
    EXPECT_EQ(PixelAt(image, TickX(20, 1200, 0, kDay, 900), bottom + 1), wxColour(0, 0, 0));
    const int nine = TickX(20, 1200, 0, kDay, 9 * 3600);
    // The label is centred on its tick with the hour first, so the hour digit is looked for mostly
    // to the left of the tick.
    EXPECT_TRUE(HasHourInk(image, nine - 10, bottom + 6, nine + 2, bottom + 30));
    EXPECT_TRUE(AllWhite(image, 0, 0, 1259, bottom - 1)) << "nothing above the plot's bottom";
}

TEST_F(TimeAxis, SmallTicksKeepTheirThresholdAtEveryScaleWhileTheirLengthScales)
{
    struct Case {
        float scale;
        int length;
    };
    for (const Case& c : {Case{2.0f, 6}, Case{0.5f, 2}}) {
        SCOPED_TRACE(c.scale);
        Show(0, kDay, 1200);
        const wxImage& image = Draw(c.scale);
        // Every 900 seconds (12 units apart), not every 600 (8 units), also at 0.5.
        const int quarter = TickX(20, 1200, 0, kDay, 900);
        const int tenMinutes = TickX(20, 1200, 0, kDay, 600);
        EXPECT_EQ(PixelAt(image, quarter, bottom + c.length), wxColour(0, 0, 0));
        EXPECT_TRUE(IsPureWhite(image, quarter, bottom + c.length + 1));
        EXPECT_TRUE(IsPureWhite(image, tenMinutes, bottom + 1));
    }
}

// A step needs 30% to spare beside its widest label: on a full day whose hours lie just
// under 1.3 label widths apart, the hour labels would fit, yet two-hour ones are drawn.
TEST_F(TimeAxis, LabelsNeedThirtyPercentToSpare)
{
    Show(0, kDay, 1200);
    const int widest = WidestHourLabel(dc(), 1, 1);
    const int roomy = static_cast<int>(std::ceil(widest * 1.3));
    ASSERT_GE(roomy - 1, widest);
    struct Case {
        int hourSpacing;
        int labelEveryHours;
    };
    for (const Case& c : {Case{roomy - 1, 2}, Case{roomy, 1}}) {
        SCOPED_TRACE(c.hourSpacing);
        const int width = 24 * c.hourSpacing;
        Show(0, kDay, width);
        std::set<int> labelled;
        for (int h = 0; h <= 24; h += c.labelEveryHours)
            labelled.insert(TickX(20, width, 0, kDay, h * 3600));
        EXPECT_EQ(InkedColumns(Draw(1.0f), bottom + 5, 0, width + 59), labelled);
    }
}

TEST_F(TimeAxis, TwoHourLabelsAtScaleTwo)
{
    Show(0, kDay, 1200);
    ASSERT_LE(WidestHourLabel(dc(), 2, 2) * 1.3, 1200 / 12);
    ASSERT_GT(WidestHourLabel(dc(), 1, 2) * 1.3, 1200 / 24);
    const wxImage& image = Draw(2.0f);
    std::set<int> twoHours;
    for (int h = 0; h <= 24; h += 2) twoHours.insert(TickX(20, 1200, 0, kDay, h * 3600));
    // Label ticks are r(6) = 12 long, small ticks r(3) = 6.
    EXPECT_EQ(InkedColumns(image, bottom + 10, 0, 1259), twoHours);
}

// A window 08:10 .. 10:10 on a plot 200 wide: the half-hour step is the finest that fits.
class TimeAxisWindow : public TimeAxis {
protected:
    void Show(bool use12Hour)
    {
        // Half an hour takes 1800 * 200 / 7200 = 50 units and a quarter 25, the two widths
        // asserted next. The function returns void because the ASSERT macros leave it with a plain
        // return.
        TimeAxis::Show(kStart, kLength, 200, use12Hour);
        ASSERT_LE(LabelWidth(dc(), "10", "00", 1) * 1.3, 200 / 4);
        ASSERT_GT(LabelWidth(dc(), "10", "00", 1) * 1.3, 200 / 8);
    }
    int X(int seconds) { return TickX(20, 200, kStart, kLength, seconds); }

    static constexpr int kStart = 8 * 3600 + 600;
    static constexpr int kLength = 7200;
};

// The 08:00 tick would fall about 17 units left of the plot. If its skipped label were still
// remembered as the last hour, 08:30 would lose its 8.
TEST_F(TimeAxisWindow, LabelLeftOfThePlotIsSkippedAndTheNextShowsItsHour)
{
    Show(false);
    const wxImage& image = Draw(1.0f);
    std::set<int> halfHours;
    // The expected ticks are at 53, 103, 153 and 203.
    for (int t = 8 * 3600 + 1800; t <= 10 * 3600; t += 1800) halfHours.insert(X(t));
    EXPECT_EQ(InkedColumns(image, bottom + 5, 0, 259), halfHours);
    const int eightThirty = X(8 * 3600 + 1800), nineThirty = X(9 * 3600 + 1800);
    EXPECT_TRUE(HasHourInk(image, eightThirty - 12, bottom + 6, eightThirty, bottom + 30))
        << "08:30 is the first label inside the plot and shows its hour";
    EXPECT_FALSE(HasHourInk(image, nineThirty - 8, bottom + 6, nineThirty + 8, bottom + 30))
        << "09:30 repeats the hour of 09:00";
    EXPECT_TRUE(AllWhite(image, 0, bottom, 19, 199)) << "no label left of the plot";
}

TEST_F(TimeAxisWindow, TwelveHourLabelsCarryAmPmUnderTheMinuteOfANewHour)
{
    for (bool use12Hour : {false, true}) {
        SCOPED_TRACE(use12Hour ? "12-hour" : "24-hour");
        Show(use12Hour);
        const wxImage& image = Draw(1.0f);
        const wxFont hourFont = Arial(13), minuteFont = Arial(7);
        wxCoord hw = 0, mw = 0, mh = 0, unused = 0;
        dc().GetTextExtent("9", &hw, &unused, nullptr, nullptr, &hourFont);
        dc().GetTextExtent("00", &mw, &mh, nullptr, nullptr, &minuteFont);
        const int nine = X(9 * 3600);
        // Repeats the layout of the drawing: the label is centred on the tick, and the minute
        // follows the hour after half of the gap of 2. The row for am or pm starts one minute
        // height below the top of the label.
        const int minuteX = nine - (hw + mw + 2) / 2 + hw + 1;
        const int amRow = bottom + 6 + mh;
        // One comparison serves both forms: the area must hold ink in the 12-hour form and be
        // blank in the other. The 6 extra units leave room for text wider than the minute.
        EXPECT_EQ(!AllWhite(image, minuteX, amRow, minuteX + mw + 6, amRow + mh - 1), use12Hour);
        const int nineThirty = X(9 * 3600 + 1800);
        EXPECT_TRUE(AllWhite(image, nineThirty - 10, amRow, nineThirty + 10, amRow + mh - 1));
    }
}

TEST_F(TimeAxis, PlotTooNarrowForAnyStepGetsNothingBelowIt)
{
    // An hour on 10 units: steps of two hours and more hold no full interval.
    Show(10 * 3600, 3600, 10);
    const wxImage& image = Draw(1.0f);
    EXPECT_TRUE(AllWhite(image, 0, 0, 69, 199));
}

TEST_F(TimeAxis, WindowsFarOutsideTheDayOrNotFiniteGetNothingBelowThePlot)
{
    // Every step's ticks there lie beyond what a label can name: no step is chosen,
    // neither for the labels nor for the small ticks.
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float position, zoom;
    };
    // Position 30000 begins 30000 * 86400 = 2592000000 seconds after midnight, already more than a
    // 32-bit int can hold. The infinite and NaN cases cannot be converted to a tick number at all.
    for (const Case& c : {Case{30000, 1}, Case{1e6f, 1}, Case{-1e6f, 1}, Case{nan, 1},
                          Case{0, nan}, Case{inf, 1}, Case{0, inf}, Case{0, 1e9f},
                          Case{-inf, inf}}) {
        SCOPED_TRACE(testing::Message() << c.position << " " << c.zoom);
        // Sets up a valid full day first, so the position and zoom assigned below are the sole
        // reason for an empty axis.
        Show(0, kDay, 1200);
        g.Position = c.position;
        g.Zoom = c.zoom;
        EXPECT_TRUE(AllWhite(Draw(1.0f), 0, 0, 1259, 199));
    }
}

TEST(TimeAxisWithoutCells, GraphOfNoCellsGetsNothingBelowThePlot)
{
    TTimeGraph g(0, 0, 0);
    // Without cells this leaves Position and Zoom alone, so the axis meets an ordinary window over
    // a day of length zero.
    g.ZoomRect(3600, 7200);
    GraphCanvas canvas(260, 200);
    SetPlot(g, 20, 10, 200, 100);
    g.DrawTimeAxis(canvas.dc(), 1.0f);
    EXPECT_TRUE(AllWhite(canvas.Image(), 0, 0, 259, 199));
}

}  // namespace
