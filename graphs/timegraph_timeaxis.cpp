// The time axis below the plot: labels at the finest step that fits, and small ticks.
#include "graphs/timegraph.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

#include "graphs/timegraph_drawing.h"

using timegraph_drawing::GraphFont;
using timegraph_drawing::Scaled;
using timegraph_drawing::SolidPen;

const int time_scale_list[14] = {1,   2,   5,   10,   30,   60,   120,
                                 300, 600, 900, 1800, 3600, 7200, 21600};

namespace {

// The ticks of one step over the visible window: tick k stands for k x step seconds.
struct StepTicks {
    int first = 0;
    int last = 0;
    int spacing = 0;  // integer spacing in device units; valid only when usable
    bool usable = false;
};

// A step is usable only when its window holds a full interval and every tick's seconds
// are an int: a window far outside the day, or one that is not finite, gives ticks that
// no label can name, and such a step fails like one whose labels do not fit.
StepTicks TicksOf(const TTimeGraph& graph, int step)
{
    const double start = static_cast<double>(graph.Position) * graph.TimeLength / step;
    const double end =
        (static_cast<double>(graph.Position) + graph.Zoom) * graph.TimeLength / step;
    StepTicks ticks;
    const double first = std::trunc(start);
    const double last = std::trunc(end);
    const double lowest = static_cast<double>(std::numeric_limits<int>::min()) / step;
    const double highest = static_cast<double>(std::numeric_limits<int>::max()) / step;
    if (!(first >= lowest && last <= highest && last > first)) return ticks;
    ticks.first = static_cast<int>(first);
    ticks.last = static_cast<int>(last);
    ticks.spacing = static_cast<int>(graph.GraphWidth /
                                     (static_cast<long long>(ticks.last) - ticks.first));
    ticks.usable = true;
    return ticks;
}

// x of a tick, truncated; may lie far outside the plot, so it is kept in 64 bits.
long long TickX(const TTimeGraph& graph, int tick, int step)
{
    const double offset = static_cast<double>(tick) * step -
                          static_cast<double>(graph.Position) * graph.TimeLength;
    const double x = std::trunc(offset * graph.GraphWidth /
                                (static_cast<double>(graph.Zoom) * graph.TimeLength));
    // Either way far beyond the plot.
    constexpr double kFar = 1e15;
    if (std::isnan(x)) return std::numeric_limits<long long>::min();
    return graph.GraphLeft + static_cast<long long>(std::clamp(x, -kFar, kFar));
}

bool InsidePlot(const TTimeGraph& graph, long long x)
{
    return x >= graph.GraphLeft && x <= graph.GraphRight;
}

}  // namespace

void TTimeGraph::GetTimeAxisLabel(int tick, int step, wxString* hour, wxString* minute,
                                  wxString* ampm, wxColour* hourColour, wxColour* minuteColour)
{
    const int seconds = tick * step;
    const int hours = seconds / 3600;
    const int minutes = (seconds % 3600) / 60;

    *ampm = wxEmptyString;
    int shownHour = hours;
    if (Use12Hour) {
        shownHour = hours % 12;
        if (shownHour == 0) shownHour = 12;
        *ampm = hours <= 11 ? wxS("am") : wxS("pm");
    }
    *hour = wxString::Format(wxS("%d"), shownHour);
    // A label leaves out what repeats the one before; a new hour always shows its minute.
    if (hours == LastHour) {
        hour->clear();
        ampm->clear();
    } else {
        LastMinute = -1;
    }
    *minute = wxString::Format(wxS("%.2d"), minutes);
    if (minutes == LastMinute) {
        minute->clear();
        ampm->clear();
    }
    *hourColour = wxColour(0, 60, 150);
    *minuteColour = wxColour(40, 40, 40);
    LastHour = hours;
    LastMinute = minutes;
}

void TTimeGraph::DrawTimeAxis(wxDC* dc, float scale)
{
    const wxFont hourFont = GraphFont(Scaled(13, scale));
    const wxFont minuteFont = GraphFont(Scaled(7, scale));
    wxString hour, minute, ampm;
    wxColour hourColour, minuteColour;

    // Widths of a label: the hour part, the minute part, and both with their gap.
    struct Widths {
        wxCoord hour = 0, minute = 0, minuteHeight = 0;
        int Label() const { return hour + minute + 2; }
    };
    auto measure = [&]() {
        Widths w;
        wxCoord unused = 0;
        dc->GetTextExtent(hour, &w.hour, &unused, nullptr, nullptr, &hourFont);
        dc->GetTextExtent(minute, &w.minute, &w.minuteHeight, nullptr, nullptr, &minuteFont);
        return w;
    };

    // The finest step whose every label, with 30% to spare, fits its spacing.
    int chosen = -1;
    StepTicks labelTicks;
    for (int i = 0; i < static_cast<int>(std::size(time_scale_list)) && chosen < 0; ++i) {
        const int step = time_scale_list[i];
        const StepTicks ticks = TicksOf(*this, step);
        if (!ticks.usable) continue;
        LastHour = LastMinute = -1;
        bool fits = true;
        for (int k = ticks.first; k <= ticks.last && fits; ++k) {
            GetTimeAxisLabel(k, step, &hour, &minute, &ampm, &hourColour, &minuteColour);
            fits = !(measure().Label() * 1.3 > ticks.spacing);
        }
        if (fits) {
            chosen = step;
            labelTicks = ticks;
        }
    }

    const wxPen tickPen = SolidPen(wxColour(0, 0, 0), 1);
    dc->SetPen(tickPen);

    if (chosen > 0) {
        const int y = GraphBottom + Scaled(6, scale);
        const int gap = Scaled(1, scale);
        LastHour = LastMinute = -1;
        for (int k = labelTicks.first; k <= labelTicks.last; ++k) {
            GetTimeAxisLabel(k, chosen, &hour, &minute, &ampm, &hourColour, &minuteColour);
            const long long tickX = TickX(*this, k, chosen);
            if (!InsidePlot(*this, tickX)) {
                // The next label inside the plot shows its hour again.
                LastHour = LastMinute = -1;
                continue;
            }
            const int x = static_cast<int>(tickX);
            const Widths w = measure();
            // The label as a whole (hour, gap, minute) is centred on its tick.
            const int labelX = x - w.Label() / 2;
            dc->SetFont(hourFont);
            dc->SetTextForeground(hourColour);
            dc->DrawText(hour, labelX, y);
            dc->SetFont(minuteFont);
            dc->SetTextForeground(minuteColour);
            dc->DrawText(minute, labelX + w.hour + gap, y);
            dc->DrawText(ampm, labelX + w.hour + gap, y + w.minuteHeight);
            if (!hour.empty() || !minute.empty()) {
                dc->DrawLine(x, GraphBottom, x, GraphBottom + Scaled(6, scale));
            }
        }
    }

    // Small ticks at the finest step more than 10 units apart, whatever the scale.
    for (int step : time_scale_list) {
        const StepTicks ticks = TicksOf(*this, step);
        if (!ticks.usable || ticks.spacing <= 10) continue;
        const int length = Scaled(3, scale);
        for (int k = ticks.first; k <= ticks.last; ++k) {
            const long long x = TickX(*this, k, step);
            if (InsidePlot(*this, x)) {
                dc->DrawLine(static_cast<int>(x), GraphBottom, static_cast<int>(x),
                             GraphBottom + length);
            }
        }
        break;
    }
}
