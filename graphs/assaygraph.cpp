// The assay graph's life cycle and its selection and scale settings.
#include "graphs/assaygraph.h"

// ---------------------------------------------------------------------------------------
// scale lists

#define QV_ASSAY_SCALES \
    { 1, 2, 5, 10, 20, 25, 50, 100, 200, 250, 500, 1000, 2000, 2500, 5000, 10000, 20000, \
      25000, 50000, 100000 }

const int survey_scale_list[ASSAY_SCALE_COUNT] = QV_ASSAY_SCALES;
const int dose_scale_list[ASSAY_SCALE_COUNT] = QV_ASSAY_SCALES;
const int k_scale_list[ASSAY_SCALE_COUNT] = QV_ASSAY_SCALES;
const int u_scale_list[ASSAY_SCALE_COUNT] = QV_ASSAY_SCALES;
const int th_scale_list[ASSAY_SCALE_COUNT] = QV_ASSAY_SCALES;

#undef QV_ASSAY_SCALES

namespace {

// The selection bit of each quantity, in the order of AutoScale and Scales.
const int quantity_bits[5] = { GRAPH_SURVEY, GRAPH_DOSE, GRAPH_K, GRAPH_U, GRAPH_TH };

}  // namespace

// ---------------------------------------------------------------------------------------
// construction

TAssayGraph::TAssayGraph() : TTimeGraph(ASSAY_FLOAT_SERIES, ASSAY_INT_SERIES, 86400)
{
    Position = 0;
    Zoom = 1;
    Day = wxDateTime::Now();
    for (bool& autoScale : AutoScale)
        autoScale = true;
    SelectedGraphs = 0;
    for (TAssayScale& scale : Scales) {
        scale.ScaleIndex = 0;
        scale.FullScale = 0;
    }
    DoseUnit = 0;
    for (bool& cpm : ShowCpm)
        cpm = false;
    // Set again by every layout before anything reads them.
    KRow = SERIES_K_PPM;
    URow = SERIES_U_PPM;
    ThRow = SERIES_TH_PPM;
    HighlightedId = -1;
}

TAssayGraph::~TAssayGraph() = default;

void TAssayGraph::ResetData(bool time, bool screen)
{
    HighlightedId = -1;
    TTimeGraph::ResetData(time, screen);
}

// ---------------------------------------------------------------------------------------
// selection and scales

void TAssayGraph::SelectGraphs(int graphs)
{
    SelectedGraphs = graphs;
    Refresh();
}

void TAssayGraph::ScaleUp(int graphs)
{
    for (int q = 0; q < 5; q++) {
        if (!(graphs & quantity_bits[q]))
            continue;
        AutoScale[q] = false;
        // Entries 0 and 1 are too fine for any axis: automatic scaling never picks them.
        if (Scales[q].ScaleIndex > 2)
            Scales[q].ScaleIndex--;
    }
    Refresh();
}

void TAssayGraph::ScaleDown(int graphs)
{
    for (int q = 0; q < 5; q++) {
        if (!(graphs & quantity_bits[q]))
            continue;
        AutoScale[q] = false;
        if (Scales[q].ScaleIndex <= ASSAY_SCALE_COUNT - 2)
            Scales[q].ScaleIndex++;
    }
    Refresh();
}

void TAssayGraph::ScaleAuto(int graphs)
{
    for (int q = 0; q < 5; q++)
        if (graphs & quantity_bits[q])
            AutoScale[q] = true;
    // Look at the whole day again until a later ZoomRect narrows the range.
    AutoScaleStart = -1;
    AutoScaleEnd = -1;
    Refresh();
}

void TAssayGraph::DisplayCPM(int graphs, bool cpm)
{
    if (graphs & GRAPH_K)
        ShowCpm[0] = cpm;
    if (graphs & GRAPH_U)
        ShowCpm[1] = cpm;
    if (graphs & GRAPH_TH)
        ShowCpm[2] = cpm;
    Refresh();
}
