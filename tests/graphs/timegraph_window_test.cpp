// The time graph's buffers, its visible window and its choice of clock.
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "graphs/timegraph.h"
#include "tests/support/firebird_env.h"

namespace {

// Checks how a graph creates and clears its buffers, how zooming and positioning change the
// visible window, and how the constructor picks the 12-hour or 24-hour clock from the current
// locale. The window is a pair of float fractions, Position and Zoom, which the helpers turn back
// into whole cells so that rounding effects become visible. A subclass counts redraw requests,
// because changes to the window are expected to end in the virtual Refresh. The clock tests change
// the locale of the whole process and put it back afterwards.
constexpr int kDay = 86400;
// The smallest zoom is a power of two, so a float holds it exactly and it can be compared with
// EXPECT_EQ. On a day it spans 337.5 seconds.
constexpr float kMinZoom = 1.0f / 256;

// Counts the redraw requests that reach the virtual Refresh().
class CountingGraph : public TTimeGraph {
public:
    using TTimeGraph::TTimeGraph;
    // Being an override, it is also reached from calls inside TTimeGraph, which is how the zoom
    // tests can count them.
    void Refresh() override
    {
        ++refreshes;
        TTimeGraph::Refresh();
    }
    int refreshes = 0;
};

long long WindowFirstCell(const TTimeGraph& g)
{
    // The cast drops the fraction, so a Position stored slightly too low yields the cell before.
    // The product is formed in double to add no further rounding to that of the stored float.
    return static_cast<long long>(static_cast<double>(g.TimeLength) * g.Position);
}

long long WindowCells(const TTimeGraph& g)
{
    return static_cast<long long>(static_cast<double>(g.TimeLength) * g.Zoom);
}

TEST(TimeGraphBuffers, NewGraphShowsEverythingAndHoldsZeros)
{
    TTimeGraph g(3, 2, 100);
    EXPECT_EQ(g.Position, 0);
    EXPECT_EQ(g.Zoom, 1);
    EXPECT_EQ(g.NumYAxes, 0);
    EXPECT_EQ(g.NumFloatSeries, 3);
    EXPECT_EQ(g.NumIntSeries, 2);
    EXPECT_EQ(g.TimeLength, 100);
    EXPECT_EQ(g.ScreenLength, 0);
    EXPECT_EQ(g.AutoScaleStart, -1);
    EXPECT_EQ(g.AutoScaleEnd, -1);
    EXPECT_EQ(g.ParentDrawer, nullptr);
    for (int t = 0; t < 100; ++t) {
        ASSERT_EQ(g.TimeFlags[t], 0);
        for (int s = 0; s < 3; ++s) ASSERT_EQ(g.TimeFloat[s][t], 0);
        for (int s = 0; s < 2; ++s) ASSERT_EQ(g.TimeInt[s][t], 0);
    }
    // No pixel column yet, but both edge cells, cleared.
    for (int c = 0; c < 2; ++c) {
        EXPECT_EQ(g.ScreenFlags[c], 0);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(g.ScreenFloat[s][c], 0);
        for (int s = 0; s < 2; ++s) EXPECT_EQ(g.ScreenInt[s][c], 0);
    }
}

TEST(TimeGraphBuffers, GraphWithoutTimeCellsHasNoTimeArrays)
{
    TTimeGraph g(2, 1, 0);
    EXPECT_EQ(g.TimeFlags, nullptr);
    EXPECT_EQ(g.TimeFloat[0], nullptr);
    EXPECT_EQ(g.TimeInt[0], nullptr);
    // The reset has to cope with the null arrays of a graph of length 0.
    g.ResetData(true, false);
    EXPECT_EQ(g.TimeLength, 0);
}

TEST(TimeGraphBuffers, ResetClearsOnlyTheBuffersAskedFor)
{
    TTimeGraph g(1, 1, 10);
    // Disposing comes first because the constructor has already allocated a screen buffer.
    g.DisposeScreenBuff();
    g.AllocScreenBuff(4);
    // Fills all 10 time cells and all 6 screen cells, the 4 columns plus both edges. It runs again
    // before the second reset because the first one has zeroed the screen side.
    auto fill = [&] {
        for (int t = 0; t < 10; ++t) g.TimeFlags[t] = g.TimeInt[0][t] = 7, g.TimeFloat[0][t] = 7;
        for (int c = 0; c < 6; ++c) g.ScreenFlags[c] = g.ScreenInt[0][c] = 7, g.ScreenFloat[0][c] = 7;
    };
    fill();
    g.ResetData(false, true);
    EXPECT_EQ(g.TimeFloat[0][9], 7);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(g.ScreenFlags[c], 0);
        EXPECT_EQ(g.ScreenFloat[0][c], 0);
        EXPECT_EQ(g.ScreenInt[0][c], 0);
    }
    fill();
    g.ResetData(true, false);
    EXPECT_EQ(g.ScreenInt[0][5], 7);
    for (int t = 0; t < 10; ++t) {
        EXPECT_EQ(g.TimeFlags[t], 0);
        EXPECT_EQ(g.TimeFloat[0][t], 0);
        EXPECT_EQ(g.TimeInt[0][t], 0);
    }
}

TEST(TimeGraphBuffers, ScreenBufferOfNoColumnsStillHasItsEdgeCells)
{
    TTimeGraph g(1, 1, 10);
    g.DisposeScreenBuff();
    // Disposing leaves a null pointer, so the non-null pointers after it prove that a request for
    // 0 columns really allocates.
    EXPECT_EQ(g.ScreenFlags, nullptr);
    g.AllocScreenBuff(0);
    ASSERT_NE(g.ScreenFlags, nullptr);
    ASSERT_NE(g.ScreenFloat[0], nullptr);
    ASSERT_NE(g.ScreenInt[0], nullptr);
    EXPECT_EQ(g.ScreenLength, 0);
}

// The operation is a pointer to a member function, so one test body can run zooming in, zooming
// out and the full view from a given window.
struct ZoomCase {
    const char* name;
    void (TTimeGraph::*operation)();
    float position, zoom;
    float expectedPosition, expectedZoom;
};

class TimeGraphZoom : public testing::TestWithParam<ZoomCase> {};

TEST_P(TimeGraphZoom, MovesTheWindowAndAlwaysAsksForARedraw)
{
    const ZoomCase& c = GetParam();
    CountingGraph g(1, 1, kDay);
    g.Position = c.position;
    g.Zoom = c.zoom;
    (g.*c.operation)();
    EXPECT_FLOAT_EQ(g.Position, c.expectedPosition);
    EXPECT_FLOAT_EQ(g.Zoom, c.expectedZoom);
    EXPECT_EQ(g.refreshes, 1);
}

// Zooming in halves the zoom and moves the start by a quarter of the old zoom, which keeps the
// centre: 0 and 1 become 0.25 and 0.5. That quarter is used even when the zoom is held at its
// minimum, as in 0.5 + 0.005 / 4 = 0.50125. Zooming out doubles the zoom and moves back by half
// the old one, then pushes the window inside: 0.9 - 0.05 = 0.85 becomes 0.8, since 0.2 must still
// fit before 1.
INSTANTIATE_TEST_SUITE_P(
    Operations, TimeGraphZoom,
    testing::Values(
        ZoomCase{"InFromFull", &TTimeGraph::ZoomIn, 0, 1, 0.25f, 0.5f},
        ZoomCase{"InTwice", &TTimeGraph::ZoomIn, 0.25f, 0.5f, 0.375f, 0.25f},
        ZoomCase{"InStopsAtTheSmallestWindow", &TTimeGraph::ZoomIn, 0.5f, 0.005f, 0.50125f,
                 kMinZoom},
        ZoomCase{"InAtTheSmallestWindow", &TTimeGraph::ZoomIn, 0.3f, kMinZoom, 0.3f, kMinZoom},
        ZoomCase{"InKeepsThePositionWithinTheRange", &TTimeGraph::ZoomIn, 0.9f, 0.5f, 1, 0.25f},
        ZoomCase{"OutToFull", &TTimeGraph::ZoomOut, 0.25f, 0.5f, 0, 1},
        ZoomCase{"OutPushedBackInside", &TTimeGraph::ZoomOut, 0.9f, 0.1f, 0.8f, 0.2f},
        ZoomCase{"OutAtTheStart", &TTimeGraph::ZoomOut, 0.01f, 0.1f, 0, 0.2f},
        ZoomCase{"OutAtFull", &TTimeGraph::ZoomOut, 0, 1, 0, 1},
        ZoomCase{"Full", &TTimeGraph::ZoomFull, 0.4f, 0.1f, 0, 1}),
    [](const testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

// The expected window is given in whole cells, as the two helpers compute them, and not as the
// fractions that are stored.
struct ZoomRectCase {
    int start, end;
    long long firstCell, cells;
    float zoom;  // 0: not checked
};

class TimeGraphZoomRect : public testing::TestWithParam<ZoomRectCase> {};

TEST_P(TimeGraphZoomRect, WindowFollowsTheStoredFloats)
{
    const ZoomRectCase& c = GetParam();
    CountingGraph g(1, 1, kDay);
    g.ZoomRect(c.start, c.end);
    EXPECT_EQ(WindowFirstCell(g), c.firstCell);
    EXPECT_EQ(WindowCells(g), c.cells);
    if (c.zoom != 0) {
        EXPECT_EQ(g.Zoom, c.zoom);
    }
    EXPECT_EQ(g.AutoScaleStart, c.start);
    // The range for automatic scaling reaches 30 cells past the requested end, and it follows the
    // request even where the window is widened to the minimum.
    EXPECT_EQ(g.AutoScaleEnd, c.end + 30);
    EXPECT_EQ(g.refreshes, 1);
}

// Floats shift some results by one cell: 36000 / 86400 is stored slightly too low and gives 35999,
// and the zoom for 3600 cells gives 3599. The smallest window, 337.5 cells, counts as 337.
INSTANTIATE_TEST_SUITE_P(
    Spans, TimeGraphZoomRect,
    testing::Values(ZoomRectCase{3600, 7200, 3600, 3599, 0},
                    ZoomRectCase{36000, 36600, 35999, 600, 0},
                    // Shorter than 1/256 of the day: the smallest window, from the start.
                    ZoomRectCase{43200, 43210, 43200, 337, kMinZoom},
                    // Nothing is clamped.
                    ZoomRectCase{-8640, 95040, -8640, 103680, 0}));

// There is no length to divide by, so the window stays as it was, while the scaling range becomes
// 10 to 20 + 30 = 50 and a redraw is still requested.
TEST(TimeGraphWindow, ZoomRectOnAGraphWithoutCellsKeepsTheWindow)
{
    CountingGraph g(1, 1, 0);
    g.Position = 0.25f;
    g.Zoom = 0.5f;
    g.ZoomRect(10, 20);
    EXPECT_EQ(g.Position, 0.25f);
    EXPECT_EQ(g.Zoom, 0.5f);
    EXPECT_EQ(g.AutoScaleStart, 10);
    EXPECT_EQ(g.AutoScaleEnd, 50);
    EXPECT_EQ(g.refreshes, 1);
}

TEST(TimeGraphWindow, ZoomRectToTheIntLimitEndsAutomaticScalingThere)
{
    CountingGraph g(1, 1, kDay);
    g.ZoomRect(0, INT_MAX);
    // Adding 30 to this end would overflow, so the sum stops at the largest int.
    EXPECT_EQ(g.AutoScaleEnd, INT_MAX);
    EXPECT_EQ(g.Position, 0);
}

// Unlike the zoom operations, this one accepts a window that lies partly or wholly outside the
// data.
TEST(TimeGraphWindow, SetPositionStoresWithoutClampingAndAsksForARedraw)
{
    CountingGraph g(1, 1, kDay);
    g.SetPosition(1.5f);
    EXPECT_EQ(g.Position, 1.5f);
    g.SetPosition(-0.25f);
    EXPECT_EQ(g.Position, -0.25f);
    EXPECT_EQ(g.refreshes, 2);
}

TEST(TimeGraphWindow, WithoutAPanelRefreshDoesNothing)
{
    TTimeGraph g(1, 1, kDay);
    // Zooming requests a redraw itself, so Refresh runs twice here with no panel to pass it on to.
    g.ZoomIn();
    g.Refresh();
    EXPECT_EQ(g.ParentDrawer, nullptr);
    EXPECT_FLOAT_EQ(g.Zoom, 0.5f);
}

// ---------------------------------------------------------------------------
// the clock of the locale
// ---------------------------------------------------------------------------

// Compiles the en_US locale, whose clock writes 23:00 as 11:00:00 PM, from the sources of
// Debian's locales package into a private folder: the machine has only the C locales built.
std::string BuildUsLocale()
{
    const std::string dir = qvtest::ScratchDir() + "/locales";
    const std::string command = "mkdir -p '" + dir + "' && localedef -i en_US -f UTF-8 '" +
                                dir + "/en_US.UTF-8' 2>/dev/null";
    // localedef warns about a few classes and still writes the locale (exit code 1).
    const int rc = std::system(command.c_str());
    // The value from system is a wait status, so the exit code has to be extracted before it is
    // compared with 1. EXPECT is used because ASSERT cannot appear in a function that returns a
    // string.
    EXPECT_TRUE(rc == 0 || WEXITSTATUS(rc) == 1) << command;
    return dir;
}

class TimeGraphClock : public testing::Test {
protected:
    // A null locale just asks for the current name. It is copied into a string because a later
    // setlocale call may overwrite the returned buffer.
    void SetUp() override { saved_ = std::setlocale(LC_TIME, nullptr); }
    void TearDown() override { std::setlocale(LC_TIME, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_F(TimeGraphClock, TwentyFourHourLocaleGivesTwentyFourHourLabels)
{
    ASSERT_NE(std::setlocale(LC_TIME, "C"), nullptr);
    // The graph is created after the locale is set, since the constructor is what reads the clock
    // form.
    EXPECT_FALSE(TTimeGraph(1, 1, 10).Use12Hour);
}

TEST_F(TimeGraphClock, AmPmLocaleGivesTwelveHourLabels)
{
    const std::string dir = BuildUsLocale();
    // The C library looks at LOCPATH while setlocale runs, so it is set just around that call. It
    // is removed before the assertion, so a failure cannot leave it behind for other tests.
    setenv("LOCPATH", dir.c_str(), 1);
    const char* set = std::setlocale(LC_TIME, "en_US.UTF-8");
    unsetenv("LOCPATH");
    ASSERT_NE(set, nullptr) << "the en_US locale was not built in " << dir;
    EXPECT_TRUE(TTimeGraph(1, 1, 10).Use12Hour);
}

}  // namespace
