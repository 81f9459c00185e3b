// The stand-in host's loader of the plug-in, through the built library: a host that closes
// the plug-in and opens it again in the same process finds it whole the second time, its
// entry points and the toolkit module that brings the page's graph tag included.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/html/htmlwin.h>
#include <wx/object.h>

#include "host/plugin_library.h"
#include "tests/printing/graph_tag_support.h"

namespace {

// The class of the plug-in's tag module, known to the toolkit while the library is loaded.
const char* const kTagModule = "wxHTML_ModuleMyBind";

bool TagModuleIsRegistered()
{
    return wxClassInfo::FindClass(kTagModule) != nullptr;
}

std::wstring ModuleName(const PluginLibrary& library)
{
    std::vector<wchar_t> buffer(32, L'#');
    EXPECT_EQ(library.Exports().get_module_name(buffer.data(), static_cast<int>(buffer.size())),
              0);
    return buffer.data();
}

// How many cells of the graph tag's size a new HTML window makes of a page with the tag:
// one while the tag module is initialised, none otherwise.
size_t GraphCellsOfANewWindow()
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "page");
    wxHtmlWindow* window = new wxHtmlWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(900, 700));
    window->SetPage("<html><body><p>Protocol</p>"
                    "<vec src=\"VEC_GRAPH\" width=\"600\" height=\"300\"><p>end</p></body></html>");
    const size_t cells =
        graphtag::CellsWhere(window->GetInternalRepresentation(), [](wxHtmlCell* cell) {
            return cell->GetWidth() == 600 && cell->GetHeight() == 300;
        }).size();
    // The window's cells are the library's code: gone before the library is.
    delete frame;
    return cells;
}

TEST(PluginLibrary, LoadsCallsUnloadsAndLoadsAgainInOneProcess)
{
    ASSERT_FALSE(TagModuleIsRegistered());
    for (int round = 1; round <= 2; ++round) {
        SCOPED_TRACE("load " + std::to_string(round));
        {
            PluginLibrary library(QV_PLUGIN_PATH);
            ASSERT_TRUE(library.IsLoaded());
            EXPECT_EQ(ModuleName(library), L"VuVuvuvizo");
            int version = 0;
            EXPECT_EQ(library.Exports().get_module_version(&version), 0);
            EXPECT_EQ(version, 0x101);
            EXPECT_TRUE(TagModuleIsRegistered());
            EXPECT_EQ(GraphCellsOfANewWindow(), 1u);
        }
        EXPECT_FALSE(TagModuleIsRegistered());
        EXPECT_EQ(GraphCellsOfANewWindow(), 0u);
    }
}

TEST(PluginLibrary, TwoLoadsShareTheLibraryUntilTheLastIsReleased)
{
    {
        PluginLibrary second(QV_PLUGIN_PATH);
        {
            PluginLibrary first(QV_PLUGIN_PATH);
            ASSERT_TRUE(first.IsLoaded());
            ASSERT_TRUE(second.IsLoaded());
            EXPECT_EQ(first.Exports().get_module_name, second.Exports().get_module_name);
        }
        EXPECT_TRUE(TagModuleIsRegistered());
        EXPECT_EQ(ModuleName(second), L"VuVuvuvizo");
        EXPECT_EQ(GraphCellsOfANewWindow(), 1u);
    }
    EXPECT_FALSE(TagModuleIsRegistered());
}

}  // namespace
