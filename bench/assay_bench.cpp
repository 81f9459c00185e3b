// How fast the assay graph loads and draws a busy day, beside a peer in the same run.
//
// Load: LoadFromDB of one instrument's busy day (3000 survey records of 30 samples and
// 1000 assays) from the test server, against isql-fb running the same two joins for the
// same rows with its output thrown away. Draw: CalcScreenData plus DrawGraph of that day
// on screen (scale 1) against a 600-dpi page (the page's pixel scale 600/96).
//
//   scripts/with-test-env.sh build-assay/bench/assay_bench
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

// Median wall time of a few runs, in milliseconds.
double MedianMs(const std::function<void()>& run, int runs = kRuns)
{
    std::vector<double> times;
    for (int i = 0; i < runs; i++) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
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

// The two joins of the load, with its description list and the day and serial written in;
// with elements, the survey query reads the samples too.
std::string PeerScript(const std::string& database, bool elements)
{
    const std::string where =
        " WHERE CAST(DATE_TIME AS DATE)='2024-06-11' AND SERIAL='" + std::string(kSerial) + "';\n";
    return "CONNECT '" + database + "';\n"
           "SELECT DB_MEAS.ID,GROUP_ID,DATE_TIME,NUM_SAMPLES,SCAN_PERIOD,SAMPLES,GPS_ID,"
           "LATITUDE,LONGITUDE,ALTITUDE" + (elements ? SampleElements() : std::string()) +
           " ,NOTE,REMARK FROM DB_MEAS INNER JOIN DB_SURVEY_RESULTS"
           " ON DB_MEAS.ID = DB_SURVEY_RESULTS.MEAS_ID LEFT JOIN DB_GPS_COORDS"
           " ON DB_SURVEY_RESULTS.GPS_ID = DB_GPS_COORDS.ID" + where +
           "SELECT DB_MEAS.ID,GROUP_ID,DATE_TIME,TOTAL_PPM,TOTAL_CPM,K_PPM,K_CPM,U_PPM,U_CPM,"
           "TH_PPM,TH_CPM,DOSE,DOSE_UNITS,GPS_ID,LATITUDE,LONGITUDE,ALTITUDE,SPECT_ID,"
           "STABILIZED ,NOTE,REMARK FROM DB_MEAS INNER JOIN DB_ASSAY_RESULTS"
           " ON DB_MEAS.ID = DB_ASSAY_RESULTS.MEAS_ID LEFT JOIN DB_GPS_COORDS"
           " ON DB_ASSAY_RESULTS.GPS_ID = DB_GPS_COORDS.ID" + where;
}

// isql-fb with the script, its output to /dev/null. The password goes through the
// environment, never the command line.
void RunPeer(const std::string& scriptPath)
{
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
    const std::string path = qvtest::NewDatabasePath("assay-bench");
    {
        qvsample::SampleDatabase db(qvtest::ServerTarget(path));
        db.FillBusyDay(kSerial, IBPP::Date(2024, 6, 11), 3000, 1000);
        db.Close();
    }

    if (qvtest::ConnectToServer(DB, path) != DBERR_NONE) {
        std::fprintf(stderr, "cannot connect to the benchmark database\n");
        return 1;
    }

    const std::string scriptBase = server.dataDir + "/assay-bench-" + std::to_string(getpid());
    const std::string scriptPath = scriptBase + ".sql";
    const std::string elementsScriptPath = scriptBase + "-elements.sql";
    std::ofstream(scriptPath) << PeerScript(server.server + ":" + path, false);
    std::ofstream(elementsScriptPath) << PeerScript(server.server + ":" + path, true);
    setenv("ISC_USER", server.user.c_str(), 1);
    setenv("ISC_PASSWORD", server.password.c_str(), 1);

    TAssayGraph graph;
    const wxDateTime day(11, wxDateTime::Jun, 2024, 12);
    graph.LoadFromDB(day, wxString::FromUTF8(kSerial));   // warm the server's cache
    RunPeer(scriptPath);
    RunPeer(elementsScriptPath);
    const long rssBefore = MaxRssKb();

    // Interleaved, so all three see the same state of the machine.
    std::vector<double> load, peer, elementsPeer;
    for (int i = 0; i < kRuns; i++) {
        load.push_back(MedianMs([&] { graph.LoadFromDB(day, wxString::FromUTF8(kSerial)); }, 1));
        peer.push_back(MedianMs([&] { RunPeer(scriptPath); }, 1));
        elementsPeer.push_back(MedianMs([&] { RunPeer(elementsScriptPath); }, 1));
    }
    std::sort(load.begin(), load.end());
    std::sort(peer.begin(), peer.end());
    std::sort(elementsPeer.begin(), elementsPeer.end());
    const double loadMs = load[kRuns / 2], peerMs = peer[kRuns / 2];
    const double elementsPeerMs = elementsPeer[kRuns / 2];
    const long rssAfter = MaxRssKb();

    int samples = 0, assays = 0;
    for (int t = 0; t < graph.TimeLength; t++) {
        samples += (graph.TimeFlags[t] & FLAG_SURVEY) != 0;
        assays += (graph.TimeFlags[t] & FLAG_ASSAY) != 0;
    }
    std::printf("busy day: %d seconds with survey samples, %d with assays\n", samples, assays);
    std::printf("LoadFromDB            %8.1f ms (median of %d)\n", loadMs, kRuns);
    std::printf("isql-fb, same queries %8.1f ms (median of %d, process start included)\n",
                peerMs, kRuns);
    std::printf("ratio load / isql-fb  %8.2f\n", loadMs / peerMs);
    std::printf("isql-fb, survey query also selecting SAMPLES[1..30] %8.1f ms\n",
                elementsPeerMs);
    std::printf("ratio load / isql-fb with elements  %8.2f\n", loadMs / elementsPeerMs);
    std::printf("peak memory growth over %d loads: %ld kB\n", kRuns, rssAfter - rssBefore);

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

    DB.DisconnectDatabase();
    std::remove(scriptPath.c_str());
    std::remove(elementsScriptPath.c_str());
    return 0;
}
