// The assay graph: one day of one instrument's survey records and assay results, with
// one time cell per second of the day, drawn as survey, dose and element curves, assay
// bars and position, note and spectrum markers.
#ifndef QV_GRAPHS_ASSAYGRAPH_H
#define QV_GRAPHS_ASSAYGRAPH_H

#include <wx/bitmap.h>
#include <wx/datetime.h>
#include <wx/string.h>

#include "graphs/timegraph.h"

// Flag bits of one second of the day; a pixel column carries the OR of its seconds'.
enum {
    FLAG_SURVEY = 0x1,          // a survey sample lies in this second
    FLAG_ASSAY = 0x2,           // an assay result lies in this second
    FLAG_GPS = 0x4,             // the sample or assay has a position
    FLAG_SPECTRUM = 0x8,        // the assay has a spectrum
    FLAG_NOTE = 0x10,           // a description column of the measurement is set
    FLAG_SURVEY_GROUP = 0x20,   // first second of a survey record of a new group
    FLAG_ASSAY_GROUP = 0x40,    // an assay of a new group
    FLAG_STABILIZED = 0x80,     // the assay was taken with a stabilised instrument
    FLAG_GROUPED_ASSAY = 0x100, // an assay of a group without spectrum: drawn as a curve
};

// The float series of the time buffers, one cell per second of the day: the survey count,
// the assay results and the position of the sample or assay.
enum {
    SERIES_SURVEY = 0,
    SERIES_K_PPM = 1,
    SERIES_K_CPM = 2,
    SERIES_U_PPM = 3,
    SERIES_U_CPM = 4,
    SERIES_TH_PPM = 5,
    SERIES_TH_CPM = 6,
    SERIES_DOSE = 7,
    SERIES_LATITUDE = 8,
    SERIES_LONGITUDE = 9,
    SERIES_ALTITUDE = 10,
    ASSAY_FLOAT_SERIES = 11,
};

// The int series: the DB_MEAS.ID of the measurement behind a second.
enum {
    SERIES_ASSAY_ID = 0,    // the assay at this second
    SERIES_SURVEY_ID = 1,   // the survey record that produced this sample
    SERIES_NOTE_ID = 2,     // a measurement with a note at this second
    ASSAY_INT_SERIES = 3,
};

// Selection bits: which quantities are drawn, rescaled or shown in counts per minute.
enum {
    GRAPH_DOSE = 0x2,
    GRAPH_SURVEY = 0x4,
    GRAPH_K = 0x8,
    GRAPH_U = 0x10,
    GRAPH_TH = 0x20,
};

// Full-scale values of each quantity's value axis (20 entries, 1 .. 100000).
const int ASSAY_SCALE_COUNT = 20;
extern const int survey_scale_list[ASSAY_SCALE_COUNT];
extern const int dose_scale_list[ASSAY_SCALE_COUNT];
extern const int k_scale_list[ASSAY_SCALE_COUNT];
extern const int u_scale_list[ASSAY_SCALE_COUNT];
extern const int th_scale_list[ASSAY_SCALE_COUNT];

// One quantity's scale: the index into its scale list and the full scale in use.
struct TAssayScale {
    int ScaleIndex;
    float FullScale;
};

class TAssayGraph : public TTimeGraph {
public:
    wxBitmap Bitmaps[5];        // 0 spectrum, 1 spectrum highlighted, 2 assay,
                                // 3 assay highlighted, 4 note; none is loaded
    wxDateTime Day;
    wxString Serial;
    bool AutoScale[5];          // survey, dose, K, U, Th
    int DoseUnit;               // 0 nGy/h, 1 nSv/h, 2 uR/h
    bool ShowCpm[3];            // K, U, Th
    TAssayScale Scales[5];      // survey, dose, K, U, Th
    wxString UnitLabels[4];     // dose, K, U, Th
    int KRow;
    int URow;
    int ThRow;
    int SelectedGraphs;
    int HighlightedId;

    TAssayGraph();
    TAssayGraph(const TAssayGraph&) = delete;
    TAssayGraph& operator=(const TAssayGraph&) = delete;

    void DrawGraph(wxDC* dc, int x1, int y1, int x2, int y2, float scale) override;
    void CalcScreenData(wxDC* dc, int x1, int y1, int x2, int y2, float scale) override;
    void ResetData(bool time, bool screen) override;
    virtual ~TAssayGraph();

    // loading
    void LoadFromDB(wxDateTime day, wxString serial);
    void GetDescFieldList(wxString* list, int* count);

    // selection and scales
    void SelectGraphs(int graphs);
    void ScaleUp(int graphs);
    void ScaleDown(int graphs);
    void ScaleAuto(int graphs);
    void DisplayCPM(int graphs, bool cpm);

    // drawing steps
    void DrawGPSPresence(wxDC* dc, float scale);
    void DrawNotePresence(wxDC* dc, float scale);
    void DrawSpectPresence(wxDC* dc, float scale);
    void DrawAssayHist(wxDC* dc, int minGap, float scale);
};

#endif
