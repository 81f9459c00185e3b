// A value axis: its line, major and medium ticks, full-scale label and unit.
#include "graphs/timegraph.h"

#include <cmath>

#include "graphs/timegraph_drawing.h"

using timegraph_drawing::GraphFont;
using timegraph_drawing::Scaled;
using timegraph_drawing::SolidPen;

namespace {

// Whether 'divisor' goes into 'value' a whole number of times, within 0.01.
bool Divides(float value, float divisor, float* quotient)
{
    *quotient = value / divisor;
    return std::fabs(*quotient - std::trunc(*quotient)) <= 0.01f;
}

}  // namespace

void TTimeGraph::DrawYAxis(wxDC* dc, int axis, wxColour colour, const int* list, int count,
                           int index, wxString unit, float scale)
{
    const int tickLength = Scaled(16, scale);
    dc->SetFont(GraphFont(Scaled(8, scale)));
    wxCoord w = 0, h = 0;
    dc->GetTextExtent(wxS("100000"), &w, &h);

    // The first axis stands left of the plot with its ticks pointing left; the others
    // stand side by side right of it.
    const bool left = axis < 1;
    const int direction = left ? -1 : 1;
    const int x = left ? GraphLeft - 1
                       : GraphRight + Scaled(1, scale) + (axis - 1) * (tickLength + h);

    dc->SetPen(SolidPen(colour, 1));
    DrawLine(dc, x, GraphTop, x, GraphBottom, 0);
    DrawLine(dc, x, GraphTop, x + direction * tickLength, GraphTop, 0);
    DrawLine(dc, x, GraphBottom, x + direction * tickLength, GraphBottom, 0);

    const int fullScale = list[index];
    auto drawTicks = [&](int entry, int length) {
        const int n = fullScale / entry + 1;
        const float spacing = static_cast<float>(GraphHeight) * entry / fullScale;
        float y = GraphTop;
        for (int i = 0; i < n; ++i) {
            const int tickY = static_cast<int>(std::lround(y));
            DrawLine(dc, x, tickY, x + direction * length, tickY, 0);
            y += spacing;
        }
    };

    // Major ticks: the finest entry whose ticks lie more than r(80) apart.
    int major = -1;
    for (int i = 2; i < count && major < 0; ++i) {
        float q = 0;
        if (Divides(fullScale, list[i], &q) &&
            static_cast<int>(GraphHeight / q) > Scaled(80, scale)) {
            major = i;
        }
    }
    if (major >= 0) drawTicks(list[major], tickLength);

    // Medium ticks: the finest entry that also divides the major one and gives more than
    // r(40) units per medium interval of one major interval.
    const int majorEntry = list[major >= 0 ? major : 0];
    for (int i = 1; i < count; ++i) {
        float q = 0;
        float q2 = 0;
        if (Divides(fullScale, list[i], &q) && Divides(majorEntry, list[i], &q2) &&
            static_cast<int>(GraphHeight / q2) > Scaled(40, scale)) {
            drawTicks(list[i], Scaled(8, scale));
            break;
        }
    }

    dc->SetTextForeground(colour);
    const wxString label = wxString::Format(wxS("%d"), fullScale);
    dc->GetTextExtent(label, &w, &h);
    dc->DrawText(label, x - w / 2, GraphTop - h);

    // The unit reads upward, centred on the axis height beside the ticks.
    dc->GetTextExtent(unit, &w, &h);
    const int unitX = left ? x - (tickLength + h) : x + tickLength;
    dc->DrawRotatedText(unit, unitX, (GraphBottom + GraphTop) / 2 + w / 2, 90);
}
