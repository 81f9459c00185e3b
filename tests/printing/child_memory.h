// The peak memory of one case of a test program, run in a new process of the program under
// a cap on its address space: a case that would take gigabytes fails its test instead of the
// machine. The parent names the case; the child, one test of the same program, shows it.
#ifndef QV_TESTS_PRINTING_CHILD_MEMORY_H
#define QV_TESTS_PRINTING_CHILD_MEMORY_H

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace reporttest {

// What the child is to show: a case by name, how ("run" by the report run, "engine" by
// the toolkit unchecked), and in which mode.
struct ChildCase {
    std::string name;
    std::string how;
    bool preview = false;
};

struct Peak {
    long kib = 0;
    bool finished = false;   // ended normally, within the cap
};

// The case this process was started to show, or none when it was not started as a child.
inline std::optional<ChildCase> ThisChildCase()
{
    const char* name = std::getenv("QV_CHILD_CASE");
    const char* how = std::getenv("QV_CHILD_HOW");
    const char* mode = std::getenv("QV_CHILD_MODE");
    if (name == nullptr || how == nullptr || mode == nullptr)
        return std::nullopt;
    return ChildCase{name, how, std::string(mode) == "preview"};
}

// Runs the test `childTest` of this program in a new process of it, showing `shown`, with at
// most `cap` bytes of address space and two minutes, and returns its peak resident memory.
inline Peak RunChild(const std::string& childTest, const ChildCase& shown, rlim_t cap)
{
    std::fflush(stdout);   // or the child writes what this process has not yet written
    const pid_t pid = fork();
    if (pid == 0) {
        rlimit limit{cap, cap};
        setrlimit(RLIMIT_AS, &limit);
        alarm(120);   // a child that waits for something nobody answers ends all the same
        setenv("QV_CHILD_CASE", shown.name.c_str(), 1);
        setenv("QV_CHILD_HOW", shown.how.c_str(), 1);
        setenv("QV_CHILD_MODE", shown.preview ? "preview" : "print", 1);
        // The child's own report of its one test is of no interest here.
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const std::string filter = "--gtest_filter=" + childTest;
        execl("/proc/self/exe", "child", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return {usage.ru_maxrss, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

// In both modes, each named case shown by the toolkit unchecked and by the report run, each
// in a child under a 3 GiB cap: the run must finish within 64 MiB of what a harmless page's
// run ("harmless") takes. The figures are printed for a person to compare.
inline void ExpectRunsPeakNearAHarmlessPage(const std::string& childTest,
                                            std::initializer_list<const char*> cases)
{
    const rlim_t cap = rlim_t(3) << 30;
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "printing");
        const Peak harmless = RunChild(childTest, {"harmless", "run", preview}, cap);
        ASSERT_TRUE(harmless.finished);
        std::printf("%s: a harmless page's run peaks at %ld MiB\n",
                    preview ? "preview" : "printing", harmless.kib / 1024);
        for (const char* name : cases) {
            SCOPED_TRACE(name);
            const Peak engine = RunChild(childTest, {name, "engine", preview}, cap);
            const Peak run = RunChild(childTest, {name, "run", preview}, cap);
            std::printf("  %-10s the toolkit unchecked: %5ld MiB%s; the run: %4ld MiB\n", name,
                        engine.kib / 1024, engine.finished ? "" : " (stopped at the cap)",
                        run.kib / 1024);
            EXPECT_TRUE(run.finished);
            EXPECT_LT(run.kib, harmless.kib + 64 * 1024);
        }
    }
}

}  // namespace reporttest

#endif
