// An assay graph holding one hour of survey counts, filled directly, that records the
// rectangles and scales it is asked to fit and draw itself into.
#ifndef QV_TESTS_PRINTING_SURVEY_GRAPH_H
#define QV_TESTS_PRINTING_SURVEY_GRAPH_H

#include <vector>

#include "graphs/assaygraph.h"
#include "printing/qvprint.h"

namespace graphtag {

struct GraphCall {
    int x1, y1, x2, y2;
    float scale;
};

class SurveyGraph : public TAssayGraph {
public:
    static const int kStart = 10 * 3600;  // 10:00
    static const int kEnd = 11 * 3600;    // 11:00

    // A constant count keeps the curve flat, so that its drawn thickness is the pen's.
    explicit SurveyGraph(float count = 40)
    {
        for (int second = kStart; second < kEnd; second++) {
            TimeFlags[second] |= FLAG_SURVEY;
            TimeFloat[0][second] = count;
        }
        TimeFlags[kStart] |= FLAG_SURVEY_GROUP;
        // As the report run prepares its graph.
        SelectGraphs(GRAPH_SURVEY);
        ScaleAuto(GRAPH_SURVEY);
        ZoomRect(kStart, kEnd);
    }

    void CalcScreenData(wxDC* dc, int x1, int y1, int x2, int y2, float scale) override
    {
        CalcCalls.push_back({x1, y1, x2, y2, scale});
        TAssayGraph::CalcScreenData(dc, x1, y1, x2, y2, scale);
    }

    void DrawGraph(wxDC* dc, int x1, int y1, int x2, int y2, float scale) override
    {
        DrawCalls.push_back({x1, y1, x2, y2, scale});
        TAssayGraph::DrawGraph(dc, x1, y1, x2, y2, scale);
    }

    std::vector<GraphCall> CalcCalls;
    std::vector<GraphCall> DrawCalls;
};

// Publishes a graph in AssayGraph for one scope, as a report run does for its page.
class PublishedGraph {
public:
    explicit PublishedGraph(TAssayGraph* graph) { AssayGraph = graph; }
    ~PublishedGraph() { AssayGraph = nullptr; }
    PublishedGraph(const PublishedGraph&) = delete;
    PublishedGraph& operator=(const PublishedGraph&) = delete;
};

}  // namespace graphtag

#endif
