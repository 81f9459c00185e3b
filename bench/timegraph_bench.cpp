// How fast the time graph resamples and draws a full day, beside a peer in the same run.
//
// Resampling: a full-day window (86400 cells, 11 float and 3 int series, as the assay
// graph holds them) into 1000 and into 5000 pixel columns, against one plain pass that
// reads the same buffers. Drawing: CalcScreenData with that resampling plus the frame,
// the time axis, a value axis and one data line, on screen (scale 1) and on a 600-dpi page
// (the page's pixel scale 600/96), against clearing the same bitmap.
//
//   scripts/with-test-env.sh build/bench/timegraph_bench
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "bench/bench_toolkit.h"
#include "graphs/timegraph.h"

namespace {

constexpr int kDay = 86400;
constexpr int kSurvey = 0x1, kAssay = 0x2, kGps = 0x4, kNote = 0x10, kSurveyGroup = 0x20;

const int kScales[] = {1,   2,    5,    10,   20,   25,    50,    100,   200,   250,
                       500, 1000, 2000, 2500, 5000, 10000, 20000, 25000, 50000, 100000};

// A busy day laid out and resampled the way the assay graph does it.
class DayGraph : public TTimeGraph {
public:
    DayGraph() : TTimeGraph(11, 3, kDay)
    {
        uint32_t noise = 1;
        for (int t = 0; t < kDay; ++t) {
            noise = noise * 1664525u + 1013904223u;
            int flags = 0;
            if (t >= 6 * 3600 && t < 20 * 3600 && (noise >> 28) != 0) flags |= kSurvey;
            if (t % 600 == 0) flags |= kSurveyGroup;
            if (t % 45 == 0) flags |= kAssay;
            if (t % 5 == 0) flags |= kGps;
            if (t % 3600 == 7) flags |= kNote;
            TimeFlags[t] = flags;
            for (int s = 0; s < 11; ++s) {
                TimeFloat[s][t] = 100 + 80 * std::sin(t / 1000.0f + s) + (noise >> 24) / 8.0f;
            }
            for (int s = 0; s < 3; ++s) TimeInt[s][t] = t + s;
        }
    }

    void Resample()
    {
        TimeDataToScreen(0, kSurvey);
        for (int s : {7, 2, 1, 4, 3, 6, 5}) TimeDataToScreen(s, kAssay);
        for (int s : {8, 9, 10}) TimeDataToScreen(s, kGps);
        TimeDataToScreenInt(0, kAssay);
        TimeDataToScreenInt(1, kSurvey);
        TimeDataToScreenInt(2, kNote);
        TimeFlagsToScreen();
    }

    void CalcScreenData(wxDC* dc, int x1, int y1, int x2, int y2, float scale) override
    {
        NumYAxes = 1;
        TTimeGraph::CalcScreenData(dc, x1, y1, x2, y2, scale);
        Resample();
        surveyIndex = FindMaximum(0, kScales, 20, AutoScaleStart, AutoScaleEnd);
    }

    void DrawGraph(wxDC* dc, int, int, int, int, float scale) override
    {
        DrawData(dc, wxColour(0, 200, 0), kSurvey, kSurveyGroup, kScales[surveyIndex], 0, scale);
        DrawGraphFrame(dc, scale);
        DrawTimeAxis(dc, scale);
        DrawYAxis(dc, 0, wxColour(0, 200, 0), kScales, 20, surveyIndex, "cnts", scale);
    }

    int surveyIndex = 2;
};

// The best of several timed runs of 'repeats' calls, in microseconds per call.
double MicrosPerCall(const std::function<void()>& job, int repeats)
{
    double best = 1e300;
    for (int run = 0; run < 7; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i) job();
        const std::chrono::duration<double, std::micro> took =
            std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / repeats);
    }
    return best;
}

volatile float floatSink;
volatile int intSink;

// The peer of the resampling: one pass that reads every array of the time buffer once.
void PlainPass(const TTimeGraph& g)
{
    float sum = 0;
    unsigned bits = 0;
    for (int s = 0; s < g.NumFloatSeries; ++s) {
        const float* values = g.TimeFloat[s];
        for (int t = 0; t < g.TimeLength; ++t) sum += values[t];
    }
    for (int s = 0; s < g.NumIntSeries; ++s) {
        const int* values = g.TimeInt[s];
        for (int t = 0; t < g.TimeLength; ++t) bits += static_cast<unsigned>(values[t]);
    }
    for (int t = 0; t < g.TimeLength; ++t) bits |= static_cast<unsigned>(g.TimeFlags[t]);
    floatSink = sum;
    intSink = static_cast<int>(bits);
}

void BenchResampling(DayGraph& g)
{
    std::printf("Resampling a full day (86400 cells, 11 float + 3 int series)\n");
    const double plain = MicrosPerCall([&] { PlainPass(g); }, 20);
    std::printf("  plain pass over the same buffers   %9.1f us\n", plain);
    for (int columns : {1000, 5000}) {
        g.ZoomFull();
        g.DisposeScreenBuff();
        g.AllocScreenBuff(columns);
        g.GraphWidth = columns;
        const double resample = MicrosPerCall(
            [&] {
                g.ResetData(false, true);
                g.Resample();
            },
            20);
        std::printf("  into %4d columns                  %9.1f us   ratio %.2f x\n", columns,
                    resample, resample / plain);
    }
}

void BenchDrawing(DayGraph& g)
{
    struct Page {
        const char* name;
        float scale;
        int width, height;
    };
    // A 180 x 70 mm graph: 680 x 265 page pixels, times the page's pixel scale.
    const Page pages[] = {{"screen, scale 1   ", 1.0f, 1000, 400},
                          {"600 dpi, scale 6.25", 6.25f, 4250, 1656}};
    std::printf("Layout with resampling, frame, axes and one data line\n");
    for (const Page& page : pages) {
        wxBitmap bitmap(page.width, page.height, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        const double clear = MicrosPerCall([&] { dc.Clear(); }, 5);
        const double draw = MicrosPerCall(
            [&] {
                g.CalcScreenData(&dc, 0, 0, page.width - 1, page.height - 1, page.scale);
                g.DrawGraph(&dc, 0, 0, page.width - 1, page.height - 1, page.scale);
            },
            5);
        std::printf("  %s %5d x %4d: clear %9.1f us, graph %9.1f us   ratio %.2f x\n",
                    page.name, page.width, page.height, clear, draw, draw / clear);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchToolkit toolkit(argc, argv);
    if (!toolkit.Started())
        return 2;
    {
        DayGraph graph;
        BenchResampling(graph);
        BenchDrawing(graph);
    }
    return 0;
}
