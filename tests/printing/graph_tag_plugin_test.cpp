// The VEC tag as the shipped plug-in brings it: this program contains none of the tag's code,
// so the tag is known only once the built library has been loaded through the toolkit's
// plug-in manager, as the host loads it, and then in every HTML window made afterwards.
#include <gtest/gtest.h>

#include <climits>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dynload.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>

#include "tests/printing/graph_tag_support.h"

using namespace graphtag;

namespace {

const char* const kPage =
    "<html><body><p>Protocol</p>"
    "<vec src=\"VEC_GRAPH\" width=\"600\" height=\"300\" align=\"center\">"
    "<p>end</p></body></html>";

// The cells of the size and descent that the tag asks for.
std::vector<wxHtmlCell*> GraphSizedCells(wxHtmlWindow* window)
{
    return CellsWhere(window->GetInternalRepresentation(), [](wxHtmlCell* cell) {
        return cell->GetWidth() == 600 && cell->GetHeight() == 300 && cell->GetDescent() == 150;
    });
}

}  // namespace

TEST(GraphTagPlugin, LoadedLibraryInstallsTheTagForNewWindows)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "pages");
    wxHtmlWindow* before = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(900, 700));
    before->SetPage(kPage);
    EXPECT_TRUE(GraphSizedCells(before).empty());
    EXPECT_EQ(wxClassInfo::FindClass("wxHTML_ModuleMyBind"), nullptr);

    wxPluginLibrary* library =
        wxPluginManager::LoadLibrary(QV_PLUGIN_PATH, wxDL_DEFAULT | wxDL_VERBATIM);
    ASSERT_NE(library, nullptr);
    EXPECT_NE(wxClassInfo::FindClass("wxHTML_ModuleMyBind"), nullptr);

    wxHtmlWindow* after = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(900, 700));
    after->SetPage(kPage);
    const auto cells = GraphSizedCells(after);
    ASSERT_EQ(cells.size(), 1u);
    const wxPoint pos = cells[0]->GetAbsPos();

    // Outside a report run the library's graph pointer is null: the page shows the empty frame.
    wxBitmap bitmap(900, pos.y + 400, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxHtmlRenderingInfo info;
        after->GetInternalRepresentation()->Draw(dc, 0, 0, 0, INT_MAX, info);
    }
    const wxImage image = bitmap.ConvertToImage();
    EXPECT_TRUE(FrameIsDark(image, pos.x, pos.y, 600, 300));
    EXPECT_EQ(Count(image, pos.x + 1, pos.y + 1, pos.x + 599, pos.y + 299, IsNearlyWhite),
              Area(pos.x + 1, pos.y + 1, pos.x + 599, pos.y + 299));

    // The windows' cells and tag handlers are the library's code: gone before it is.
    delete frame;
    wxPluginManager::UnloadLibrary(QV_PLUGIN_PATH);
}
