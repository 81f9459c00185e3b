// The default sample's busiest day, loaded from the test server and drawn at scale 1 as
// the report does: survey alone, automatic scale. The pictures are kept next to the test
// program for a look (assay_sample_day.png, assay_sample_morning.png).
#include <gtest/gtest.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include "plugin/globals.h"
#include "tests/assay/counting_graph.h"
#include "tests/support/database_object.h"
#include "tests/support/firebird_env.h"
#include "tests/support/sample_databases.h"

namespace {

wxImage DrawToFile(TAssayGraph& graph, const wxString& file)
{
    wxBitmap bitmap(800, 300, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        graph.CalcScreenData(&dc, 0, 0, 800, 300, 1);
        graph.DrawGraph(&dc, 0, 0, 800, 300, 1);
    }
    wxImage image = bitmap.ConvertToImage();
    EXPECT_TRUE(image.SaveFile(file, wxBITMAP_TYPE_PNG));
    return image;
}

int GreenInPlot(const wxImage& image, const TAssayGraph& graph)
{
    int n = 0;
    for (int y = graph.GraphTop + 1; y < graph.GraphBottom; y++)
        for (int x = graph.GraphLeft + 1; x < graph.GraphRight; x++)
            n += image.GetGreen(x, y) > 150 && image.GetRed(x, y) < 100;
    return n;
}

TEST(AssaySampleDay, DrawsALegibleSurveyPlot)
{
    const std::string path = qvtest::NewDatabasePath("assay-sample");
    qvsample::CreateDefaultSample(qvtest::ServerTarget(path));
    ASSERT_EQ(qvtest::ConnectToServer(DB, path), 0);

    TAssayGraph graph;
    testing::internal::CaptureStdout();
    graph.LoadFromDB(assaytest::Day(2024, 6, 11), wxT("12345678"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    graph.SelectGraphs(GRAPH_SURVEY);
    graph.ScaleAuto(GRAPH_SURVEY);

    const wxImage day = DrawToFile(graph, wxT("assay_sample_day.png"));
    EXPECT_GT(GreenInPlot(day, graph), 40);
    EXPECT_GE(graph.Scales[0].FullScale, 200);

    // The span of the morning's walks, as a report of one of its measurements shows it.
    graph.ZoomRect(8 * 3600 + 45 * 60, 11 * 3600 + 30 * 60);
    const wxImage morning = DrawToFile(graph, wxT("assay_sample_morning.png"));
    EXPECT_GT(GreenInPlot(morning, graph), 400);
    DB.DisconnectDatabase();
}

}  // namespace
