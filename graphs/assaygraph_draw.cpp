// Fitting the assay graph to a rectangle and drawing its curves, bars and markers.
#include "graphs/assaygraph.h"

#include <cmath>

#include <wx/dc.h>
#include <wx/pen.h>

#include "graphs/timegraph_drawing.h"

namespace {

// r(v): the drawing's sizes are the scaled values rounded half away from zero.
int r(double v)
{
    return int(std::lround(v));
}

// The four assay quantities in drawing order, with their selection bits and colours.
struct AssayQuantity {
    int bit;
    // Differs from the position in the table below: K is entry 1 there but slot 2 here, because
    // the survey holds slot 0.
    int index;      // into AutoScale and Scales
    wxColour dark;
    wxColour light;
};

const AssayQuantity& Quantity(int i)
{
    // The order must match UnitLabels and the four-entry series list in DrawAssayHist, which are
    // read with the same i.
    static const AssayQuantity quantities[4] = {
        { GRAPH_DOSE, 1, wxColour(230, 100, 30), wxColour(255, 180, 152) },
        { GRAPH_K, 2, wxColour(223, 30, 10), wxColour(255, 190, 190) },
        { GRAPH_U, 3, wxColour(5, 100, 223), wxColour(200, 255, 255) },
        { GRAPH_TH, 4, wxColour(223, 190, 55), wxColour(230, 210, 110) },
    };
    return quantities[i];
}

const wxColour survey_colour(0, 200, 0);
const wxColour survey_border_colour(200, 255, 200);
const wxColour assay_border_colour(200, 200, 200);
const wxColour gps_fill_colour(216, 50, 216);
const wxColour gps_border_colour(116, 34, 216);

}  // namespace

// ---------------------------------------------------------------------------------------
// layout

void TAssayGraph::CalcScreenData(wxDC* dc, int x1, int y1, int x2, int y2, float scale)
{
    NumYAxes = 0;
    for (int bit : { GRAPH_SURVEY, GRAPH_DOSE, GRAPH_K, GRAPH_U, GRAPH_TH })
        if (SelectedGraphs & bit)
            NumYAxes++;

    TTimeGraph::CalcScreenData(dc, x1, y1, x2, y2, scale);

    UnitLabels[1] = ShowCpm[0] ? wxT("cpm") : wxT("%");
    KRow = ShowCpm[0] ? SERIES_K_CPM : SERIES_K_PPM;
    UnitLabels[2] = ShowCpm[1] ? wxT("cpm") : wxT("ppm");
    URow = ShowCpm[1] ? SERIES_U_CPM : SERIES_U_PPM;
    UnitLabels[3] = ShowCpm[2] ? wxT("cpm") : wxT("ppm");
    ThRow = ShowCpm[2] ? SERIES_TH_CPM : SERIES_TH_PPM;
    switch (DoseUnit) {
    case 0: UnitLabels[0] = wxT("nGy/h"); break;
    case 1: UnitLabels[0] = wxT("nSv/h"); break;
    case 2: UnitLabels[0] = wxT("uR/h"); break;
    default: break;  // an unknown unit keeps the label it had
    }

    // Every series is resampled whatever the selection, in this order.
    TimeDataToScreen(SERIES_SURVEY, FLAG_SURVEY);
    for (int series : { SERIES_DOSE, SERIES_K_CPM, SERIES_K_PPM, SERIES_U_CPM, SERIES_U_PPM,
                        SERIES_TH_CPM, SERIES_TH_PPM })
        TimeDataToScreen(series, FLAG_ASSAY);
    for (int series : { SERIES_LATITUDE, SERIES_LONGITUDE, SERIES_ALTITUDE })
        TimeDataToScreen(series, FLAG_GPS);
    TimeDataToScreenInt(SERIES_ASSAY_ID, FLAG_ASSAY);
    TimeDataToScreenInt(SERIES_SURVEY_ID, FLAG_SURVEY);
    TimeDataToScreenInt(SERIES_NOTE_ID, FLAG_NOTE);
    TimeFlagsToScreen();

    const int* lists[5] = { survey_scale_list, dose_scale_list, k_scale_list, u_scale_list,
                            th_scale_list };
    const int series[5] = { SERIES_SURVEY, SERIES_DOSE, KRow, URow, ThRow };
    for (int q = 0; q < 5; q++) {
        const int m = FindMaximum(series[q], lists[q], ASSAY_SCALE_COUNT, AutoScaleStart,
                                  AutoScaleEnd);
        if (AutoScale[q])
            Scales[q].ScaleIndex = m;
        Scales[q].FullScale = float(lists[q][Scales[q].ScaleIndex]);
    }
}

// ---------------------------------------------------------------------------------------
// drawing

void TAssayGraph::DrawGraph(wxDC* dc, int x1, int y1, int x2, int y2, float scale)
{
    const float s = scale;
    TTimeGraph::DrawGraph(dc, x1, y1, x2, y2, scale);
    DrawGPSPresence(dc, s);
    DrawNotePresence(dc, s);
    const int minGap = r(4 * 5 * s + 14);

    const int assayMask = FLAG_ASSAY | FLAG_GROUPED_ASSAY;
    const int stabilizedMask = FLAG_ASSAY | FLAG_STABILIZED | FLAG_GROUPED_ASSAY;
    const int series[5] = { SERIES_SURVEY, SERIES_DOSE, KRow, URow, ThRow };

    if (SelectedGraphs & GRAPH_SURVEY)
        DrawDataBorders(dc, survey_border_colour, FLAG_SURVEY, FLAG_SURVEY_GROUP,
                        Scales[0].FullScale, SERIES_SURVEY, s);
    for (int i = 0; i < 4; i++) {
        const AssayQuantity& q = Quantity(i);
        if (SelectedGraphs & q.bit)
            DrawDataBorders(dc, assay_border_colour, assayMask, FLAG_ASSAY_GROUP,
                            Scales[q.index].FullScale, series[q.index], s);
    }

    if (SelectedGraphs & GRAPH_SURVEY)
        DrawData(dc, survey_colour, FLAG_SURVEY, FLAG_SURVEY_GROUP, Scales[0].FullScale,
                 SERIES_SURVEY, s);
    for (int i = 0; i < 4; i++) {
        const AssayQuantity& q = Quantity(i);
        if (!(SelectedGraphs & q.bit))
            continue;
        // The dark curve joins only the stabilised grouped assays, over the light one.
        DrawData(dc, q.light, assayMask, FLAG_ASSAY_GROUP, Scales[q.index].FullScale,
                 series[q.index], s);
        DrawData(dc, q.dark, stabilizedMask, FLAG_ASSAY_GROUP, Scales[q.index].FullScale,
                 series[q.index], s);
    }

    if (SelectedGraphs & (GRAPH_DOSE | GRAPH_K | GRAPH_U | GRAPH_TH))
        DrawAssayHist(dc, minGap, s);
    DrawGraphFrame(dc, s);
    DrawTimeAxis(dc, s);
    DrawSpectPresence(dc, s);

    const int* lists[5] = { survey_scale_list, dose_scale_list, k_scale_list, u_scale_list,
                            th_scale_list };
    int axis = 0;
    if (SelectedGraphs & GRAPH_SURVEY) {
        DrawYAxis(dc, axis++, survey_colour, lists[0], ASSAY_SCALE_COUNT, Scales[0].ScaleIndex,
                  wxT("cnts"), s);
    }
    for (int i = 0; i < 4; i++) {
        const AssayQuantity& q = Quantity(i);
        if (SelectedGraphs & q.bit)
            DrawYAxis(dc, axis++, q.dark, lists[q.index], ASSAY_SCALE_COUNT,
                      Scales[q.index].ScaleIndex, UnitLabels[i], s);
    }
}

void TAssayGraph::DrawGPSPresence(wxDC* dc, float scale)
{
    // The strip lies above the graph and y grows downwards, so top is its lower edge: at scale 1
    // it runs from GraphTop - 2 up to GraphTop - 10.
    const int top = GraphTop - r(2 * scale);
    const int bottom = GraphTop - r(10 * scale);
    int c = 0;
    while (c < GraphWidth) {
        if (!(ScreenFlags[c] & FLAG_GPS)) {
            c++;
            continue;
        }
        const int a = c;
        // Extends the run so that one rectangle covers neighbouring columns: flags in columns 4 to
        // 7 give a = 4 and e = 7, with edges at GraphLeft + 4 and GraphLeft + 8.
        int e = a;
        while (e + 1 < GraphWidth && (ScreenFlags[e + 1] & FLAG_GPS))
            e++;
        int left = GraphLeft + a;
        int right = GraphLeft + e + 1;
        // A lone column would be hard to see: widen it, unless it is the last column.
        if (a == e && e < GraphWidth - 1) {
            // Column 5 alone gets the edges 4 and 7 instead of 5 and 6.
            left = GraphLeft + a - 1;
            right = GraphLeft + a + 2;
        }
        DrawRect(dc, left, top, right, bottom, 0, gps_fill_colour, gps_border_colour);
        c = e + 1;
    }
}

void TAssayGraph::DrawNotePresence(wxDC* dc, float scale)
{
    const wxBitmap& image = Bitmaps[4];
    if (!image.IsOk())
        return;
    // Centres the image on its column: one 16 wide at column 100 starts at GraphLeft + 92.
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    for (int c = 0; c < GraphWidth; c++)
        if (ScreenFlags[c] & FLAG_NOTE)
            dc->DrawBitmap(image, GraphLeft + c - w / 2, GraphTop - h - r(2 * scale), false);
}

void TAssayGraph::DrawSpectPresence(wxDC* dc, float /*scale*/)
{
    if (!Bitmaps[0].IsOk() || !Bitmaps[1].IsOk())
        return;
    // Image 0 also sets the offsets for the highlighted image, so the two sit alike only if their
    // sizes agree.
    const int w = Bitmaps[0].GetWidth();
    const int h = Bitmaps[0].GetHeight();
    for (int c = 0; c < GraphWidth; c++) {
        if (!(ScreenFlags[c] & FLAG_SPECTRUM))
            continue;
        const bool highlighted = ScreenInt[SERIES_ASSAY_ID][c] == HighlightedId;
        const wxBitmap& image = highlighted ? Bitmaps[1] : Bitmaps[0];
        dc->DrawBitmap(image, GraphLeft + c - w / 2, GraphBottom - h, false);
    }
}

// Walks the columns from left to right and compares each ungrouped assay with the one before it,
// held in p and previousY. An assay more than minGap columns after its predecessor gets bars.
// Closer ones stay bare until a new group or the last column causes a plus to be drawn at p.
void TAssayGraph::DrawAssayHist(wxDC* dc, int minGap, float scale)
{
    const int series[4] = { SERIES_DOSE, KRow, URow, ThRow };
    // Pixels per unit: a height of 400 and a full scale of 50 give 8, so a value of 25 takes 200
    // pixels. CalcScreenData must have run first, as the constructor leaves FullScale at 0.
    float f[4];
    for (int i = 0; i < 4; i++)
        f[i] = GraphHeight / Scales[Quantity(i).index].FullScale;

    int p = 0;
    int previousY[4] = { 0, 0, 0, 0 };
    bool previousHadBars = false;
    const int r2 = r(2 * scale), r3 = r(3 * scale), r5 = r(5 * scale), r10 = r(10 * scale);

    for (int c = 0; c < GraphWidth; c++) {
        const int flags = ScreenFlags[c];
        if (!(flags & FLAG_ASSAY) || (flags & FLAG_GROUPED_ASSAY))
            continue;

        // Assays too close together for bars get a plus at the end of their run.
        if (!previousHadBars && ((flags & FLAG_ASSAY_GROUP) || c == GraphWidth - 1)) {
            for (int i = 0; i < 4; i++) {
                const AssayQuantity& q = Quantity(i);
                if (!(SelectedGraphs & q.bit))
                    continue;
                // The colour follows the assay at p, which the plus marks, not the one in column
                // c.
                const wxColour& colour = (ScreenFlags[p] & FLAG_STABILIZED) ? q.dark : q.light;
                dc->SetPen(wxPen(colour, r(scale), wxPENSTYLE_SOLID));
                const int x = GraphLeft + p, y = previousY[i];
                DrawLine(dc, x - r2, y, x + r3, y, GraphTop);
                DrawLine(dc, x, y - r2, x, y + r3, GraphTop);
            }
        }

        // A value far off the scale is held where the clipping still copes with it.
        int y[4];
        for (int i = 0; i < 4; i++)
            y[i] = timegraph_drawing::ValueY(GraphBottom, ScreenFloat[series[i]][c], f[i]);
        previousHadBars = false;

        // The gap counts from the preceding ungrouped assay, with or without bars. With minGap 34,
        // assays at columns 50, 80 and 110 give bars at 50 only, as 110 - 80 is 30. The first
        // assay is measured from column 0.
        if (c - p > minGap) {
            const int x0 = GraphLeft + c;
            // Each quantity keeps its slot whatever is selected: at scale 1 dose spans x0 - 10 to
            // x0 - 5, K ends at x0, U at x0 + 5 and Th at x0 + 10.
            const int lefts[4] = { x0 - r10, x0 - r5, x0, x0 + r5 };
            const int rights[4] = { x0 - r5, x0, x0 + r5, x0 + r10 };
            for (int i = 0; i < 4; i++) {
                const AssayQuantity& q = Quantity(i);
                if (!(SelectedGraphs & q.bit))
                    continue;
                const wxColour& fill = (flags & FLAG_STABILIZED) ? q.dark : q.light;
                DrawRect(dc, lefts[i], GraphBottom, rights[i], y[i], GraphTop, fill,
                         assay_border_colour);
            }
            // One loaded image is enough to enter, so the chosen one is tested again before it is
            // drawn.
            if (Bitmaps[3].IsOk() || Bitmaps[2].IsOk()) {
                const wxBitmap& image =
                    ScreenInt[SERIES_ASSAY_ID][c] == HighlightedId ? Bitmaps[3] : Bitmaps[2];
                if (image.IsOk())
                    dc->DrawBitmap(image, x0 - image.GetWidth() / 2,
                                   GraphBottom - image.GetHeight(), false);
            }
            // Keeps the next group start from adding a plus to an assay that already has bars.
            previousHadBars = true;
        }
        // p and previousY describe the same assay, so they move together, and only after the plus
        // and the gap test have used the old values.
        p = c;
        for (int i = 0; i < 4; i++)
            previousY[i] = y[i];
    }
}
