// The graph panel in a real window on the test display, driven by real pointer events
// (xdotool through the X test extension): wheel zoom, drag zoom and its notification.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "graphs/assaygraph.h"

namespace {

const float kMinZoom = 1.0f / 256;

// Lets the toolkit handle what the X server has queued, until done() or the time is up.
bool PumpUntil(const std::function<bool()>& done, long ms = 3000)
{
    wxStopWatch watch;
    while (watch.Time() < ms) {
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();   // windows closed with Destroy() go here
        if (done())
            return true;
        wxMilliSleep(5);
    }
    return done();
}

void Pump(long ms)
{
    PumpUntil([] { return false; }, ms);
}

class GraphPanel : public testing::Test {
protected:
    void SetUp() override
    {
        for (int t = 20000; t < 70000; t++) {
            graph.TimeFlags[t] = FLAG_SURVEY;
            graph.TimeFloat[0][t] = float(50 + t % 97);
        }
        graph.SelectGraphs(GRAPH_SURVEY);
        frame = new wxFrame(nullptr, wxID_ANY, wxT("graph"), wxPoint(40, 40), wxSize(820, 360));
        panel = new TTimeGraphPanel(frame, 0, &graph);
        frame->Bind(wxEVT_MENU, [this](wxCommandEvent&) { zoomEvents++; }, ID_ZOOM_EXT);
        frame->Show();
        ASSERT_TRUE(PumpUntil([this] { return graph.GraphWidth > 100 && panel->IsShownOnScreen(); }));
        Pump(200);
        zoomEvents = 0;
    }

    void TearDown() override
    {
        frame->Destroy();
        Pump(50);
        EXPECT_EQ(graph.ParentDrawer, nullptr);
    }

    // Pointer actions go to the window under the pointer: ours is raised above any other
    // test's window first.
    void Xdotool(const std::string& args)
    {
        frame->Raise();
        Pump(20);
        const std::string command = "xdotool " + args;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    // Screen point of a panel point.
    wxPoint Screen(int x, int y) const { return panel->ClientToScreen(wxPoint(x, y)); }
    std::string At(int x, int y) const
    {
        const wxPoint p = Screen(x, y);
        return std::to_string(p.x) + " " + std::to_string(p.y);
    }
    int Middle() const { return (graph.GraphTop + graph.GraphBottom) / 2; }

    void Wheel(int x, int button, int times = 1)
    {
        Xdotool("mousemove " + At(x, Middle()) + " click --repeat " + std::to_string(times) +
                " --delay 20 " + std::to_string(button));
        const int expected = zoomEvents + times;
        EXPECT_TRUE(PumpUntil([&] { return zoomEvents >= expected; }));
        Pump(150);
    }

    void Drag(int fromX, int toX)
    {
        Xdotool("mousemove " + At(fromX, Middle()) + " mousedown 1");
        Pump(100);
        Xdotool("mousemove " + At((fromX + toX) / 2, Middle() + 7));
        Pump(100);
        Xdotool("mousemove " + At(toX, Middle() - 5));
        Pump(100);
        Xdotool("mouseup 1");
        Pump(200);
    }

    void ExpectWindowInLimits() const
    {
        EXPECT_GE(graph.Zoom, kMinZoom);
        EXPECT_LE(graph.Zoom, 1.0f);
        EXPECT_GE(graph.Position, 0.0f);
        EXPECT_LE(graph.Position, 1.0f - graph.Zoom + 1e-6f);
    }

    TAssayGraph graph;
    wxFrame* frame = nullptr;
    TTimeGraphPanel* panel = nullptr;
    int zoomEvents = 0;
};

TEST_F(GraphPanel, WheelZoomsAroundThePointerWithinItsLimits)
{
    const int centre = graph.GraphLeft + graph.GraphWidth / 2;
    const float c = float(graph.GraphWidth / 2) / graph.GraphWidth;

    Wheel(centre, 4);
    EXPECT_EQ(zoomEvents, 1);
    EXPECT_NEAR(graph.Zoom, 0.7, 1e-6);
    EXPECT_NEAR(graph.Position, c - 0.35, 1e-5);

    Wheel(centre, 5);
    EXPECT_EQ(zoomEvents, 2);
    EXPECT_NEAR(graph.Zoom, 1.0, 1e-6);
    EXPECT_NEAR(graph.Position, 0.0, 1e-6);

    // Zooming out at the full window changes nothing but still notifies.
    Wheel(centre, 5);
    EXPECT_EQ(zoomEvents, 3);
    EXPECT_EQ(graph.Zoom, 1.0f);
    EXPECT_EQ(graph.Position, 0.0f);

    // Near the right end the window is pushed back inside the range.
    Wheel(graph.GraphRight - 2, 4, 20);
    EXPECT_EQ(zoomEvents, 23);
    EXPECT_EQ(graph.Zoom, kMinZoom);
    ExpectWindowInLimits();
    EXPECT_GT(graph.Position, 0.9f);

    Wheel(graph.GraphLeft + 3, 5, 20);
    EXPECT_EQ(zoomEvents, 43);
    EXPECT_EQ(graph.Zoom, 1.0f);
    EXPECT_EQ(graph.Position, 0.0f);
}

// The window after one wheel step at x as the panel must work it out: the window is kept
// in floats, the factors 0.7 and 0.5 are doubles, and the new window is centred with the
// zoom as stored.
void StepWheel(const TTimeGraph& g, float& position, float& zoom, int x, bool in)
{
    const float c = position + zoom * (x - g.GraphLeft) / (g.GraphRight - g.GraphLeft);
    zoom = float(in ? zoom * 0.7 : zoom / 0.7);
    zoom = std::min(std::max(zoom, kMinZoom), 1.0f);
    position = float(c - zoom * 0.5);
    if (position + zoom > 1)
        position = 1 - zoom;
    if (position < 0)
        position = 0;
}

TEST_F(GraphPanel, WheelStepsAreExactInSinglePrecision)
{
    const int L = graph.GraphLeft, W = graph.GraphWidth;
    const struct {
        int x;
        bool in;
    } steps[] = { { L + W / 3, true }, { L + 2 * W / 3 + 5, true }, { L + 7, false },
                  { L + W / 2 + 1, true }, { graph.GraphRight - 1, true } };
    float position = graph.Position, zoom = graph.Zoom;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.x);
        Wheel(step.x, step.in ? 4 : 5);
        StepWheel(graph, position, zoom, step.x, step.in);
        EXPECT_EQ(graph.Zoom, zoom);
        EXPECT_EQ(graph.Position, position);
        ExpectWindowInLimits();
    }
}

TEST_F(GraphPanel, DragZoomEitherWayGivesTheDraggedSpanOnce)
{
    const int L = graph.GraphLeft, W = graph.GraphWidth;
    const int a = L + W / 4, b = L + W / 2;
    const float expectedZoom = float(b - a) / W;
    const float expectedPosition = float(a - L) / W;

    for (const bool rightwards : { true, false }) {
        SCOPED_TRACE(rightwards ? "left to right" : "right to left");
        graph.ZoomFull();
        zoomEvents = 0;
        panel->ZoomExt(true);
        Xdotool("mousemove " + At(rightwards ? a : b, Middle()) + " mousedown 1");
        Pump(100);
        Xdotool("mousemove " + At(rightwards ? b : a, Middle() + 9));
        Pump(150);
        // While the button is held the band covers the dragged columns under the curve.
        ASSERT_NE(panel->Bitmap, nullptr);
        const wxImage shown = panel->Bitmap->ConvertToImage();
        const int inside = (a + b) / 2;
        EXPECT_EQ(shown.GetRed(inside, graph.GraphTop + 3), 192);
        EXPECT_EQ(shown.GetRed(b + 10, graph.GraphTop + 3), 255);
        EXPECT_EQ(graph.Zoom, 1.0f) << "the window changes only at the release";
        Xdotool("mouseup 1");
        EXPECT_TRUE(PumpUntil([&] { return zoomEvents > 0; }));
        Pump(150);
        EXPECT_EQ(zoomEvents, 1);
        EXPECT_NEAR(graph.Zoom, expectedZoom, 1e-6);
        EXPECT_NEAR(graph.Position, expectedPosition, 1e-6);
        EXPECT_FALSE(panel->ZoomMode);
    }

    // The mode served one zoom: another drag changes nothing and notifies nobody.
    Drag(a, b);
    EXPECT_EQ(zoomEvents, 1);
    EXPECT_NEAR(graph.Zoom, expectedZoom, 1e-6);
}

TEST_F(GraphPanel, ClickWithoutDragZoomsToTheSmallestWindow)
{
    const int L = graph.GraphLeft, W = graph.GraphWidth;
    panel->ZoomExt(true);
    Xdotool("mousemove " + At(L + W / 2, Middle()) + " click 1");
    EXPECT_TRUE(PumpUntil([&] { return zoomEvents > 0; }));
    Pump(150);
    EXPECT_EQ(zoomEvents, 1);
    EXPECT_EQ(graph.Zoom, kMinZoom);
    EXPECT_NEAR(graph.Position, float(W / 2) / W, 1e-6);

    // Once more inside that window: the start moves by the clicked fraction of it, worked
    // out in floats as the window is kept.
    const float position = graph.Position;
    panel->ZoomExt(true);
    Xdotool("mousemove " + At(L + W / 3, Middle()) + " click 1");
    EXPECT_TRUE(PumpUntil([&] { return zoomEvents > 1; }));
    Pump(150);
    EXPECT_EQ(zoomEvents, 2);
    EXPECT_EQ(graph.Zoom, kMinZoom);
    EXPECT_EQ(graph.Position, position + float(W / 3) / W * kMinZoom);
}

TEST_F(GraphPanel, DragBeyondBothEdgesKeepsTheWindowAndStillNotifies)
{
    panel->ZoomExt(true);
    Drag(graph.GraphLeft - 30, graph.GraphRight + 15);
    EXPECT_EQ(zoomEvents, 1);
    EXPECT_EQ(graph.Zoom, 1.0f);
    EXPECT_EQ(graph.Position, 0.0f);
}

TEST_F(GraphPanel, ButtonsWithoutZoomModeChangeNothing)
{
    Drag(graph.GraphLeft + 50, graph.GraphLeft + 200);
    EXPECT_EQ(zoomEvents, 0);
    EXPECT_EQ(graph.Zoom, 1.0f);

    // Armed after the press: the release has no start and is not taken for a drag.
    Xdotool("mousemove " + At(graph.GraphLeft + 50, Middle()) + " mousedown 1");
    Pump(100);
    panel->ZoomExt(true);
    Xdotool("mousemove " + At(graph.GraphLeft + 300, Middle()));
    Pump(100);
    Xdotool("mouseup 1");
    Pump(200);
    EXPECT_EQ(zoomEvents, 0);
    EXPECT_EQ(graph.Zoom, 1.0f);
    EXPECT_TRUE(panel->ZoomMode) << "still armed for a real drag";
}

TEST_F(GraphPanel, ResizeReplacesTheBufferAndLaysTheGraphOutAgain)
{
    const int oldWidth = graph.GraphWidth;
    frame->SetSize(wxSize(620, 300));
    EXPECT_TRUE(PumpUntil([&] { return graph.GraphWidth != oldWidth; }));
    const wxSize client = panel->GetClientSize();
    EXPECT_EQ(panel->BufferWidth, client.x);
    EXPECT_EQ(panel->BufferHeight, client.y);
    EXPECT_LT(graph.GraphWidth, oldWidth);

    // The graph's own window changes reach the panel, which lays it out at once.
    graph.ZoomIn();
    EXPECT_EQ(graph.ScreenLength, graph.GraphWidth);
}

}  // namespace
