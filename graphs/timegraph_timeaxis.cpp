// The time axis below the plot: labels at the finest step that fits, and small ticks.
#include "graphs/timegraph.h"

#include <cmath>
#include <iterator>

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
    int spacing = 0;  // integer spacing in device units; valid only when last > first

    // A step whose window holds no full interval has no spacing and never fits.
    bool HasSpacing() const { return last > first; }
};

StepTicks TicksOf(const TTimeGraph& graph, int step)
{
    const double start = static_cast<double>(graph.Position) * graph.TimeLength / step;
    const double end =
        (static_cast<double>(graph.Position) + graph.Zoom) * graph.TimeLength / step;
    StepTicks ticks;
    ticks.first = static_cast<int>(std::trunc(start));
    ticks.last = static_cast<int>(std::trunc(end));
    if (ticks.HasSpacing()) ticks.spacing = graph.GraphWidth / (ticks.last - ticks.first);
    return ticks;
}

// x of a tick, truncated; may lie outside the plot.
int TickX(const TTimeGraph& graph, int tick, int step)
{
    const double offset = static_cast<double>(tick) * step -
                          static_cast<double>(graph.Position) * graph.TimeLength;
    return graph.GraphLeft +
           static_cast<int>(std::trunc(offset * graph.GraphWidth /
                                       (static_cast<double>(graph.Zoom) * graph.TimeLength)));
}

bool InsidePlot(const TTimeGraph& graph, int x)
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
        if (!ticks.HasSpacing()) continue;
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
            const int x = TickX(*this, k, chosen);
            if (!InsidePlot(*this, x)) {
                // The next label inside the plot shows its hour again.
                LastHour = LastMinute = -1;
                continue;
            }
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
        if (!ticks.HasSpacing() || ticks.spacing <= 10) continue;
        const int length = Scaled(3, scale);
        for (int k = ticks.first; k <= ticks.last; ++k) {
            const int x = TickX(*this, k, step);
            if (InsidePlot(*this, x)) dc->DrawLine(x, GraphBottom, x, GraphBottom + length);
        }
        break;
    }
}
