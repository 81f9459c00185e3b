// libFuzzer harness of the graph tag: any page, laid out at a printer's or a screen's
// scale and drawn onto a small bitmap while a graph with an hour of survey data is
// published, as a report run's page is.
//
// Input: one byte choosing the pixel scale, then the page (read as Latin-1, so that every
// input is a page).
#include <climits>
#include <cstdint>
#include <memory>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>
#include <wx/html/winpars.h>

#include "graphs/assaygraph.h"
#include "printing/qvprint.h"
#include "tests/fuzz/fuzz_app.h"

namespace {

TAssayGraph* graph = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    qvfuzz::StartToolkit((*argv)[0]);
    graph = new TAssayGraph;
    for (int second = 10 * 3600; second < 11 * 3600; second++) {
        graph->TimeFlags[second] |= FLAG_SURVEY;
        graph->TimeFloat[0][second] = static_cast<float>(30 + second % 17);
    }
    graph->SelectGraphs(GRAPH_SURVEY);
    graph->ScaleAuto(GRAPH_SURVEY);
    graph->ZoomRect(10 * 3600, 11 * 3600);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const double scales[] = {0.5, 1, 2, 6.25};
    const double scale = scales[data[0] % 4];
    const wxString page(reinterpret_cast<const char*>(data + 1), wxConvISO8859_1, size - 1);

    wxBitmap bitmap(256, 256, 24);
    wxMemoryDC dc(bitmap);
    wxHtmlWinParser parser;
    parser.SetDC(&dc, scale);
    std::unique_ptr<wxHtmlContainerCell> root(
        static_cast<wxHtmlContainerCell*>(parser.Parse(page)));
    root->Layout(static_cast<int>(800 * scale));
    AssayGraph = graph;
    wxHtmlRenderingInfo info;
    root->Draw(dc, 0, 0, 0, INT_MAX, info);
    AssayGraph = nullptr;
    return 0;
}
