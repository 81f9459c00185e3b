// Test suites whose tests each get a HOME of their own, so that the settings file the
// plug-in writes there is private to the test.
#ifndef QV_TESTS_SUPPORT_PRIVATE_HOME_H
#define QV_TESTS_SUPPORT_PRIVATE_HOME_H

#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/firebird_env.h"

namespace qvtest {

class PrivateHomeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        home_ = std::filesystem::path(ScratchDir()) / test->name();
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_);
        setenv("HOME", home_.c_str(), 1);
    }

    // The settings file that the plug-in writes for this test.
    std::filesystem::path UserFile() const { return home_ / ".vuvuvuvizo"; }

    std::filesystem::path home_;
};

}  // namespace qvtest

#endif
