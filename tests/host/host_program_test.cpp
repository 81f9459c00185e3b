// The stand-in host as a program: its commands, their arguments and exit codes, run the way
// the main job runs them, against a sample database through the embedded engine.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/firebird_env.h"

namespace {

struct Result {
    int status = -1;
    std::string output;   // standard output and error together
};

// Runs the host with the words given (already quoted for the shell where they need it).
Result RunHost(const std::string& arguments)
{
    const std::string command = std::string(QV_HOST_PATH) + " " + arguments + " 2>&1";
    Result result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return result;
    std::array<char, 4096> buffer;
    size_t count = 0;
    while ((count = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), count);
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class HostProgram : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("QV_PLUGIN", QV_PLUGIN_PATH, 1);
        // The embedded engine checks no password; the host still reads one, never from
        // the command line.
        setenv("QV_PASSWORD", "unused-by-the-embedded-engine", 1);
        folder_ = std::filesystem::path(qvtest::ScratchDir()) /
                  testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::create_directories(folder_);
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

private:
    std::filesystem::path folder_;
};

TEST_F(HostProgram, CommandsWithTheWrongWordsShowTheUsageAndEndWithTwo)
{
    const char* const cases[] = {
        "",
        "unknown",
        "sample \"\" only-two",
        "template",
        "check \"\" db.fdb",
        "describe one.png two.png",
        "about extra",
        "configure \"\" db.fdb",
        "configure \"\" db.fdb SYSDBA extra",
        "print \"\" db.fdb SYSDBA 12345678 2024 6",
        "print \"\" db.fdb SYSDBA 12345678 2024 June 11",
        "--stderr-log print \"\" db.fdb SYSDBA 12345678 2024 6 eleven",
    };
    for (const char* words : cases) {
        SCOPED_TRACE(words);
        const Result result = RunHost(words);
        EXPECT_EQ(result.status, 2);
        EXPECT_NE(result.output.find("usage:"), std::string::npos) << result.output;
    }
}

TEST_F(HostProgram, BuildsASampleConnectsToItAndDescribesThePlugIn)
{
    const std::string sample = Path("sample.fdb");
    Result result = RunHost("sample \"\" " + sample + " SYSDBA");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(sample));

    result = RunHost("check \"\" " + sample + " SYSDBA");
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("connected to:   " + sample), std::string::npos)
        << result.output;
    EXPECT_NE(result.output.find("schema version:"), std::string::npos) << result.output;

    // The log goes to standard error alone with --stderr-log; the command after it still runs.
    const std::string icon = Path("icon.png");
    result = RunHost("--stderr-log describe " + icon);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("toolbar icon:   32 x 32"), std::string::npos) << result.output;
    EXPECT_NE(result.output.find("saved as " + icon), std::string::npos) << result.output;
    EXPECT_TRUE(std::filesystem::exists(icon));

    const std::string archive = Path("template.zip");
    result = RunHost("template " + archive);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_GT(std::filesystem::file_size(archive), 0u);
}

// Unattended, as the main job runs it: without --stderr-log the log would wait in a window.
TEST_F(HostProgram, AMissingDatabaseOrPlugInEndsWithOne)
{
    Result result = RunHost("--stderr-log check \"\" " + Path("missing.fdb") + " SYSDBA");
    EXPECT_EQ(result.status, 1) << result.output;

    setenv("QV_PLUGIN", Path("no-such-plugin.so").c_str(), 1);
    result = RunHost("--stderr-log describe " + Path("icon.png"));
    EXPECT_EQ(result.status, 1) << result.output;
    EXPECT_NE(result.output.find("could not be loaded"), std::string::npos) << result.output;
}

}  // namespace
