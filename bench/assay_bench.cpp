// How fast the assay graph loads and draws a busy day, beside a peer in the same run.
//
// Load: LoadFromDB of one instrument's day (3,000 survey records of 30 samples and 1,000
// assays, then 30,000 records and the same assays) on the open connection to the test
// server, against one pass of isql-fb over the same two joins reading the same values,
// the 30 samples included, with its output thrown away. Neither figure holds a process
// start or an attach: the load runs on a connection that is already open, as the report
// run's load does, and isql-fb's pass is the difference between one process running the
// queries many times and one running them once, shared out over the extra passes, which
// takes out its start-up, attach and detach alike. Timing our side with an attach of its
// own instead would still leave isql-fb's process start in its figure, and that is no part
// of reading a day. The extra passes, more of them for the smaller day, make the
// difference large beside the noise of two processes on a busy machine.
// Draw: CalcScreenData plus DrawGraph of the 3,000-record day on screen (scale 1) against
// a 600-dpi page (the page's pixel scale 600/96).
//
//   scripts/with-test-env.sh build/bench/assay_bench
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "bench/bench_toolkit.h"
#include "graphs/assaygraph.h"
#include "host/sample_database.h"
#include "plugin/globals.h"
#include "tests/support/database_object.h"
#include "tests/support/firebird_env.h"
#include "tests/support/sample_databases.h"

namespace {

const char kSerial[] = "BUSY-1";
const int kRuns = 7;
const int kAssays = 1000;

// Wall time of one run, in milliseconds.
double RunMs(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// Median wall time of a few runs, in milliseconds.
double MedianMs(const std::function<void()>& run, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; i++)
        times.push_back(RunMs(run));
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

struct Spread {
    double median, min, max;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.front(), values.back()};
}

long MaxRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The elements of every survey record, as isql-fb can select them (it shows an array
// column itself only as the array's id and never reads its contents).
std::string SampleElements()
{
    std::string list;
    for (int i = 1; i <= 30; i++)
        list += ",SAMPLES[" + std::to_string(i) + "]";
    return list;
}

// The two joins of the load, with its description list and the day and serial written
// in, reading the samples as elements; `passes` times over after one attach.
std::string PeerScript(const std::string& database, int passes)
{
    const std::string where =
        " WHERE CAST(DATE_TIME AS DATE)='2024-06-11' AND SERIAL='" + std::string(kSerial) + "';\n";
    const std::string queries =
        "SELECT DB_MEAS.ID,GROUP_ID,DATE_TIME,NUM_SAMPLES,SCAN_PERIOD,SAMPLES,GPS_ID,"
        "LATITUDE,LONGITUDE,ALTITUDE" + SampleElements() +
        " ,NOTE,REMARK FROM DB_MEAS INNER JOIN DB_SURVEY_RESULTS"
        " ON DB_MEAS.ID = DB_SURVEY_RESULTS.MEAS_ID LEFT JOIN DB_GPS_COORDS"
        " ON DB_SURVEY_RESULTS.GPS_ID = DB_GPS_COORDS.ID" + where +
        "SELECT DB_MEAS.ID,GROUP_ID,DATE_TIME,TOTAL_PPM,TOTAL_CPM,K_PPM,K_CPM,U_PPM,U_CPM,"
        "TH_PPM,TH_CPM,DOSE,DOSE_UNITS,GPS_ID,LATITUDE,LONGITUDE,ALTITUDE,SPECT_ID,"
        "STABILIZED ,NOTE,REMARK FROM DB_MEAS INNER JOIN DB_ASSAY_RESULTS"
        " ON DB_MEAS.ID = DB_ASSAY_RESULTS.MEAS_ID LEFT JOIN DB_GPS_COORDS"
        " ON DB_ASSAY_RESULTS.GPS_ID = DB_GPS_COORDS.ID" + where;
    std::string script = "CONNECT '" + database + "';\n";
    for (int i = 0; i < passes; i++)
        script += queries;
    return script;
}

// isql-fb with the script, its output to /dev/null. The password goes through the
// environment, never the command line.
void RunPeer(const std::string& scriptPath)
{
    // The child would write out what this process still holds in its buffer.
    std::fflush(stdout);
    const pid_t pid = fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        execlp("isql-fb", "isql-fb", "-q", "-i", scriptPath.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "isql-fb failed (status %d)\n", status);
        std::exit(1);
    }
}

// Builds a day of `records` survey records in a database of its own, connects DB to it,
// and times the load against isql-fb's pass over the same rows, interleaved round by
// round so that all three see the same state of the machine.
void MeasureLoad(const qvtest::FirebirdServer& server, TAssayGraph& graph, int records)
{
    const std::string name = "assay-bench-" + std::to_string(records);
    const std::string path = qvtest::NewDatabasePath(name);
    {
        qvsample::SampleDatabase db(qvtest::ServerTarget(path));
        db.FillBusyDay(kSerial, IBPP::Date(2024, 6, 11), records, kAssays);
        db.Close();
    }
    DB.DisconnectDatabase();
    if (qvtest::ConnectToServer(DB, path) != DBERR_NONE) {
        std::fprintf(stderr, "cannot connect to the benchmark database\n");
        std::exit(1);
    }

    const std::string scriptBase = server.dataDir + "/" + name + "-" + std::to_string(getpid());
    const std::string oncePath = scriptBase + "-once.sql";
    const std::string manyPath = scriptBase + "-many.sql";
    std::ofstream(oncePath) << PeerScript(server.server + ":" + path, 1);
    // About 60,000 records' worth of extra passes, and never fewer than three.
    const int passCount = 1 + std::max(3, 60000 / records);
    std::ofstream(manyPath) << PeerScript(server.server + ":" + path, passCount);

    const wxDateTime day(11, wxDateTime::Jun, 2024, 12);
    const auto load = [&] { graph.LoadFromDB(day, wxString::FromUTF8(kSerial)); };
    load();   // warm the server's cache
    RunPeer(oncePath);
    RunPeer(manyPath);
    const long rssBefore = MaxRssKb();

    std::vector<double> loads, onces, passes, ratios;
    for (int i = 0; i < kRuns; i++) {
        const double loadMs = RunMs(load);
        const double onceMs = RunMs([&] { RunPeer(oncePath); });
        const double manyMs = RunMs([&] { RunPeer(manyPath); });
        const double passMs = (manyMs - onceMs) / (passCount - 1);
        loads.push_back(loadMs);
        onces.push_back(onceMs);
        passes.push_back(passMs);
        ratios.push_back(loadMs / passMs);
    }
    const long rssAfter = MaxRssKb();
    std::remove(oncePath.c_str());
    std::remove(manyPath.c_str());

    int samples = 0, assays = 0;
    for (int t = 0; t < graph.TimeLength; t++) {
        samples += (graph.TimeFlags[t] & FLAG_SURVEY) != 0;
        assays += (graph.TimeFlags[t] & FLAG_ASSAY) != 0;
    }
    const Spread loadMs = SpreadOf(loads), onceMs = SpreadOf(onces), passMs = SpreadOf(passes);
    const Spread ratio = SpreadOf(ratios);
    std::printf("%d survey records, %d assays: %d seconds with survey samples, %d with assays\n",
                records, kAssays, samples, assays);
    std::printf("  isql-fb's pass: (its process running the queries %d times - once) / %d\n",
                passCount, passCount - 1);
    std::printf("  LoadFromDB, open connection      %8.1f ms (min %.1f, max %.1f)\n",
                loadMs.median, loadMs.min, loadMs.max);
    std::printf("  isql-fb, one pass                %8.1f ms (min %.1f, max %.1f)\n",
                passMs.median, passMs.min, passMs.max);
    std::printf("  isql-fb, whole process, once     %8.1f ms (start-up and attach included)\n",
                onceMs.median);
    std::printf("  ratio load / isql-fb pass        %8.2f (rounds: min %.2f, max %.2f)\n",
                loadMs.median / passMs.median, ratio.min, ratio.max);
    std::printf("  peak memory growth over %d loads: %ld kB\n", kRuns, rssAfter - rssBefore);
}

double DrawMs(TAssayGraph& graph, int width, int height, float scale)
{
    wxBitmap bitmap(width, height, 24);
    wxMemoryDC dc(bitmap);
    return MedianMs([&] {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        graph.CalcScreenData(&dc, 0, 0, width, height, scale);
        graph.DrawGraph(&dc, 0, 0, width, height, scale);
    });
}

// CalcScreenData plus DrawGraph of the loaded day on screen and on a 600-dpi page.
void DrawBusyDay(TAssayGraph& graph)
{
    graph.SelectGraphs(GRAPH_SURVEY);
    graph.ScaleAuto(GRAPH_SURVEY);
    const float pageScale = 600.0f / 96.0f;
    const double screenMs = DrawMs(graph, 800, 300, 1);
    const double pageMs = DrawMs(graph, int(800 * pageScale), int(300 * pageScale), pageScale);
    std::printf("CalcScreenData+DrawGraph, survey, 800x300 at scale 1     %8.2f ms\n", screenMs);
    std::printf("CalcScreenData+DrawGraph, survey, %dx%d at scale %.2f %8.2f ms\n",
                int(800 * pageScale), int(300 * pageScale), pageScale, pageMs);
    std::printf("ratio page / screen   %8.2f\n", pageMs / screenMs);

    graph.SelectGraphs(GRAPH_SURVEY | GRAPH_DOSE | GRAPH_K | GRAPH_U | GRAPH_TH);
    const double allScreenMs = DrawMs(graph, 800, 300, 1);
    const double allPageMs =
        DrawMs(graph, int(800 * pageScale), int(300 * pageScale), pageScale);
    std::printf("all five quantities: scale 1 %8.2f ms, 600 dpi %8.2f ms, ratio %.2f\n",
                allScreenMs, allPageMs, allPageMs / allScreenMs);
}

}  // namespace

int main(int argc, char** argv)
{
    const BenchToolkit toolkit(argc, argv);
    if (!toolkit.Started())
        return 2;

    qvtest::FirebirdServer server;
    try {
        server = qvtest::Server();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    // The password goes to isql-fb through the environment, never the command line.
    setenv("ISC_USER", server.user.c_str(), 1);
    setenv("ISC_PASSWORD", server.password.c_str(), 1);

    TAssayGraph graph;
    std::printf("%d rounds of: the load; isql-fb running the queries once; isql-fb running"
                " them many times.\nMedians, with each figure's range over the rounds.\n",
                kRuns);
    // The drawing shows the busy day, while it is loaded.
    MeasureLoad(server, graph, 3000);
    DrawBusyDay(graph);
    MeasureLoad(server, graph, 30000);

    DB.DisconnectDatabase();
    return 0;
}
