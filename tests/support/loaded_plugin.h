// Test suites that call the built plug-in the way the host does: the library is loaded once
// per suite with the toolkit's plug-in loader (so that its toolkit modules are registered),
// its exports are looked up by name, and each test gets a HOME of its own, where the
// settings it writes stay apart from every other test's.
//
// The including test program defines QV_PLUGIN_PATH, the built library's file.
#ifndef QV_TESTS_SUPPORT_LOADED_PLUGIN_H
#define QV_TESTS_SUPPORT_LOADED_PLUGIN_H

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/dynload.h>

#include "tests/support/firebird_env.h"

namespace qvtest {

class LoadedPluginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        library_ = wxPluginManager::LoadLibrary(QV_PLUGIN_PATH, wxDL_DEFAULT | wxDL_VERBATIM);
        ASSERT_NE(library_, nullptr);
    }
    static void TearDownTestSuite()
    {
        if (library_ != nullptr)
            library_->UnrefLib();
        library_ = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE(library_, nullptr);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        home_ = std::filesystem::path(ScratchDir()) / test->name();
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
    }

    template <class Fn>
    static Fn Export(const char* name)
    {
        void* symbol = library_->GetSymbol(name);
        EXPECT_NE(symbol, nullptr) << name;
        return reinterpret_cast<Fn>(symbol);
    }

    // The settings file that the plug-in writes for this test.
    std::filesystem::path UserFile() const { return home_ / ".vuvuvuvizo"; }

    inline static wxPluginLibrary* library_ = nullptr;
    std::filesystem::path home_;
};

}  // namespace qvtest

#endif
