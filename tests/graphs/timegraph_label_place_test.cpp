// Where the time axis puts a label: hour, gap and minute centred on the tick as a whole,
// compared pixel for pixel with the same texts drawn where they belong.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "graphs/timegraph.h"
#include "tests/graphs/graph_canvas.h"

namespace {

constexpr int kDay = 86400;

wxFont Arial(int size)
{
    return wxFont(size, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  "Arial");
}

bool SamePixels(const wxImage& a, const wxImage& b, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (PixelAt(a, x, y) != PixelAt(b, x, y)) return false;
        }
    }
    return true;
}

TEST(TimeAxisLabelPlace, HourGapAndMinuteAreCentredOnTheTick)
{
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        // A full day on a plot at (20, 10), 1200 wide and 100 high: labels every hour at 1,
        // every two hours at 2, so 12:00 is labelled either way.
        TTimeGraph g(0, 0, kDay);
        g.ZoomFull();
        GraphCanvas axis(1260, 200);
        SetPlot(g, 20, 10, 1200, 100);
        g.DrawTimeAxis(axis.dc(), scale);

        const int r1 = static_cast<int>(std::lround(scale));
        const int x = 20 + 600;  // the tick of 12:00
        const int y = 110 + static_cast<int>(std::lround(6 * scale));
        GraphCanvas expected(1260, 200);
        wxDC& dc = *expected.dc();
        const wxFont hourFont = Arial(static_cast<int>(std::lround(13 * scale)));
        const wxFont minuteFont = Arial(static_cast<int>(std::lround(7 * scale)));
        wxCoord hw = 0, mw = 0, h = 0;
        dc.GetTextExtent("12", &hw, &h, nullptr, nullptr, &hourFont);
        dc.GetTextExtent("00", &mw, &h, nullptr, nullptr, &minuteFont);
        const int labelX = x - (hw + mw + 2) / 2;
        dc.SetFont(hourFont);
        dc.SetTextForeground(wxColour(0, 60, 150));
        dc.DrawText("12", labelX, y);
        dc.SetFont(minuteFont);
        dc.SetTextForeground(wxColour(40, 40, 40));
        dc.DrawText("00", labelX + hw + r1, y);

        // Below the tick line, within the 12:00 label's reach and clear of its neighbours
        // (50 units away at scale 1, 100 at scale 2).
        const int reach = static_cast<int>(25 * scale);
        EXPECT_TRUE(SamePixels(axis.Image(), expected.Image(), x - reach, y + 1, x + reach, 199));
    }
}

}  // namespace
