// Test suites that call the built plug-in the way the host does: the library is loaded once
// per suite with the toolkit's plug-in loader (so that its toolkit modules are registered),
// its exports are looked up by name, and each test gets a HOME of its own, where the
// settings it writes stay apart from every other test's.
//
// The including test program defines QV_PLUGIN_PATH, the built library's file.
#ifndef QV_TESTS_SUPPORT_LOADED_PLUGIN_H
#define QV_TESTS_SUPPORT_LOADED_PLUGIN_H

#include <gtest/gtest.h>
#include <wx/dynload.h>

#include "tests/support/private_home.h"

namespace qvtest {

class LoadedPluginTest : public PrivateHomeTest {
protected:
    static void SetUpTestSuite()
    {
        library_ = wxPluginManager::LoadLibrary(QV_PLUGIN_PATH, wxDL_DEFAULT | wxDL_VERBATIM);
        ASSERT_NE(library_, nullptr);
    }
    static void TearDownTestSuite()
    {
        // Through the manager, which forgets the library too: UnrefLib() would leave a
        // freed entry in its table for the next suite's load to use.
        if (library_ != nullptr)
            wxPluginManager::UnloadLibrary(QV_PLUGIN_PATH);
        library_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(library_, nullptr);
        PrivateHomeTest::SetUp();
    }

    template <class Fn>
    static Fn Export(const char* name)
    {
        void* symbol = library_->GetSymbol(name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }

    inline static wxPluginLibrary* library_ = nullptr;
};

}  // namespace qvtest

#endif
