// The library shows the host its eight entry points and nothing else of its own.
#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Gathers the symbol names that nm prints for the library into a set, which the test compares
// whole, so a missing entry point fails it just as an extra export does.
std::set<std::string> DefinedDynamicSymbols(const std::string& library)
{
    // Without --defined-only, symbols the library merely imports would be listed too.
    const std::string command = "nm -D --defined-only '" + library + "'";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::set<std::string> names;
    // The empty set differs from the eight expected names, so the test fails here too.
    if (!pipe)
        return names;
    char line[4096];
    while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
        std::istringstream fields(line);
        std::string address, type, name;
        // "0000000000001139 T qv_about" yields qv_about; a line with fewer than three fields is
        // skipped.
        if (fields >> address >> type >> name)
            names.insert(name);
    }
    return names;
}

TEST(PluginSymbols, ExactlyTheEightEntryPointsAreExported)
{
    const std::set<std::string> expected = {
        "qv_get_module_name", "qv_get_module_version", "qv_get_module_info",
        "qv_get_menu_item",   "qv_get_toolbar_item",   "qv_about",
        "qv_configure",       "qv_execute",
    };
    EXPECT_EQ(DefinedDynamicSymbols(QV_PLUGIN_PATH), expected);
}

}  // namespace
