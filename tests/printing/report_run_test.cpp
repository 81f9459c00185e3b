// The report run from end to end on the test server's records: the preview as a real,
// maximised window closed with alt+F4, the run's real message boxes answered with OK, the
// page saved as far as a failing database let it be filled, and the page rendered
// offscreen at printer resolution with the run's graph.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <new>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/filefn.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/image.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>

#include "graphs/assaygraph.h"
#include "host/sample_template.h"
#include "plugin/globals.h"
#include "printing/qvprint_limits.h"
#include "tests/printing/offscreen_printout.h"
#include "tests/printing/report_run_support.h"
#include "tests/support/client_database.h"
#include "tests/support/files.h"
#include "tests/support/firebird_env.h"
#include "tests/support/log_capture.h"

using namespace reporttest;
using qvtest::ReadFile;
using qvtest::WriteFile;

namespace {

// The sample's walk of instrument 12345678 on 11 June 2024, 09:00:00 to 09:45:00.
const int kStart = 9 * 3600;
const int kEnd = 9 * 3600 + 45 * 60;

class ReportRun : public testing::Test {
protected:
    TQvReportFrame frame{nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440)};

    void SetUp() override { TestRecords(); }

    // Its path holds characters that mean something in a location of the toolkit's file
    // system, which a user's file name may hold all the same.
    static std::string SampleArchive()
    {
        const std::string archive = NewFolder("zip") + "sample #1 100%.zip";
        qvsample::WriteSampleTemplate(archive);
        return archive;
    }

    static std::string ArchiveOfPage(const std::string& page)
    {
        const std::string archive = NewFolder("zip") + "page.zip";
        WriteZip(archive, {{"template.html", page}});
        return archive;
    }

    void Run(const std::string& archive, bool preview, int id = TestRecords().full,
             IBPP::Database database = DB.Database)
    {
        frame.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, id, database, Wx(archive),
                    preview);
    }
};

TEST_F(ReportRun, PreviewShowsTheFilledPageMaximisedUntilClosed)
{
    // A temporary folder whose path means something else as a location of the toolkit's
    // file system.
    TempFolder tmp(NewFolder("tmp #1 100%"));
    ModalRecorder recorder;
    recorder.showReport = true;

    struct Seen {
        bool maximised = false;
        wxSize size;
        wxRect area;
        wxString text;
        bool graph = false;
        bool timedOut = false;
    } seen;
    wxStopWatch clock;
    long shownAt = -1;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (frame.IsModal() && shownAt < 0 && frame.IsShown() && frame.IsMaximized()) {
            const wxRect area = wxDisplay(&frame).GetClientArea();
            if (frame.GetSize().x * 10 >= area.width * 9)
                shownAt = clock.Time();
        }
        // Half a second more for the page and the graph to be painted.
        if (frame.IsModal() && shownAt >= 0 && clock.Time() > shownAt + 500 &&
            seen.text.empty()) {
            seen.maximised = frame.IsMaximized();
            seen.size = frame.GetSize();
            seen.area = wxDisplay(&frame).GetClientArea();
            seen.text = frame.HtmlWindow->ToText();
            seen.graph = AssayGraph != nullptr && AssayGraph->Serial == Wx(kFullSerial) &&
                         AssayGraph->SelectedGraphs == GRAPH_SURVEY;
            std::system("import -window root " QV_TEST_OUTPUT_DIR "/report-preview.png");
            CloseWindowLater("Report", "alt+F4");
        }
        if (clock.Time() > 30000 && frame.IsModal()) {
            seen.timedOut = true;
            frame.EndModal(wxID_CANCEL);
        }
    });
    watch.Start(100);
    Run(SampleArchive(), true);
    watch.Stop();

    ASSERT_FALSE(seen.timedOut) << "the preview was not closed by alt+F4";
    EXPECT_EQ(recorder.reportShown, 1);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_TRUE(seen.maximised);
    EXPECT_GE(seen.size.x * 10, seen.area.width * 9);
    EXPECT_GE(seen.size.y * 10, seen.area.height * 9);
    EXPECT_TRUE(seen.graph) << "the run's graph was not published while the page was shown";
    const std::string text = Utf8(seen.text);
    for (const std::string& value : {std::string("Measurement protocol"), std::string("12345678"),
                                     std::string(kFullOperator), std::string("2.50"),
                                     std::string("Outcrop granite boulder")})
        EXPECT_NE(text.find(value), std::string::npos) << value << " not in:\n" << text;
    EXPECT_EQ(text.find("$("), text.find("$(SERIAL) vec_graph"));   // only the remark's own

    EXPECT_FALSE(frame.IsShown());
    EXPECT_EQ(AssayGraph, nullptr);
    // The work folder keeps the run's files: one empty temporary file, the page and the
    // template's other top-level files.
    // One work folder of the run's own, which no other user can enter or list.
    ASSERT_FALSE(tmp.work().empty());
    struct stat folder {};
    ASSERT_EQ(lstat(tmp.work().c_str(), &folder), 0);
    EXPECT_TRUE(S_ISDIR(folder.st_mode));
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
    EXPECT_EQ(folder.st_uid, geteuid());
    EXPECT_EQ(tmp.TemporaryFiles(), 1);
    for (const std::string& name : FileNames(tmp.work())) {
        if (name.rfind("filename", 0) == 0) {
            EXPECT_EQ(ReadFile(tmp.work() + name), "");
        }
    }
    EXPECT_TRUE(FileExists(tmp.work() + "logo.png"));
    EXPECT_FALSE(FileExists(tmp.work() + "README"));
    const std::string page = ReadFile(tmp.page());
    EXPECT_NE(page.find("<td>12345678</td>"), std::string::npos);
    EXPECT_NE(page.find("<VEC src=\"VEC_GRAPH\""), std::string::npos);
    EXPECT_EQ(page.substr(page.size() - 3), "\n\r\n");
}

TEST_F(ReportRun, TemplateProblemsShowOneRealMessageOrNone)
{
    const std::string dir = NewFolder("templates");
    WriteFile(dir + "text.zip", "<html>not an archive</html>\n");
    WriteZip(dir + "dotless.zip", {{"README", "x"}, {"docs/a.txt", "y"}});
    WriteZip(dir + "nopage.zip", {{"logo.png", "png"}});
    const std::vector<ZipEntry> good = {{"logo.png", "png"}, {"template.html", "<p>page</p>\n"}};
    WriteFile(dir + "badcrc.zip", WithBadChecksums(ZipBytes(good)));
    WriteFile(dir + "badstream.zip", WithBrokenStream(ZipBytes(good), 1));
    WriteZip(dir + "toobig.zip", {{"template.html", "<p>page</p>\n"},
                                  {"logo.png", std::string(kLargestUnpackedTemplate, '\0')}});
    std::string tokens;
    while (tokens.size() < kLargestFilledPage / 2)
        tokens += "$(NOTE) ";
    WriteZip(dir + "tokens.zip", {{"template.html", tokens + "\n"}});
    WriteZip(dir + "latin1.zip", {{"template.html", "<p>20 \xB0" "C</p>\n"}});
    WriteZip(dir + "bomb.zip", {{"template.html", "<p><img src=\"bomb.png\"></p>\n"},
                                {"bomb.png", BlackPng(kBombSide, kBombSide)}});
    const wxString undefined = wxT("Report template file is not defined!");
    const wxString unopened = wxT("Report template file could not be opened!");
    const wxString notUtf8 = wxT("The page of the report template is not UTF-8 text!");
    struct Case {
        std::string archive;
        std::vector<wxString> messages;
    };
    const std::vector<Case> cases = {
        {"", {undefined}},
        {dir + "missing.zip", {unopened}},
        {dir + "text.zip", {unopened}},
        {dir + "dotless.zip", {unopened}},
        {dir + "nopage.zip", {}},
        {dir + "badcrc.zip", {unopened}},
        {dir + "badstream.zip", {unopened}},
        {dir + "toobig.zip", {unopened}},
        {dir + "tokens.zip", {unopened}},
        {dir + "latin1.zip", {notUtf8}},
        {dir + "bomb.zip", {unopened}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("template \"" + c.archive + "\"");
        TempFolder tmp;
        ModalRecorder recorder;
        recorder.realMessageBoxes = static_cast<int>(c.messages.size());
        Run(c.archive, true);

        ASSERT_EQ(recorder.boxes.size(), c.messages.size());
        for (size_t i = 0; i < c.messages.size(); i++) {
            EXPECT_TRUE(recorder.boxes[i].shown) << "a message box was not shown";
            EXPECT_EQ(recorder.boxes[i].message, c.messages[i]);
            EXPECT_EQ(recorder.boxes[i].caption, wxT("Error"));
            EXPECT_EQ(recorder.boxes[i].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
        }
        EXPECT_EQ(recorder.reportShown, 0);
        EXPECT_EQ(AssayGraph, nullptr);
        EXPECT_EQ(tmp.TemporaryFiles(), 1);
        // No page was filled and saved (a saved page ends with CR LF).
        const std::string page = FileExists(tmp.page()) ? ReadFile(tmp.page()) : "";
        EXPECT_FALSE(page.size() >= 2 && page.compare(page.size() - 2, 2, "\r\n") == 0);
    }
}

TEST_F(ReportRun, DatabaseFailuresLeaveThePageAsFarAsItWasFilled)
{
    const IBPP::Database detached = qvtest::ServerDatabase(TestRecords().path);
    const std::string text = "<p>$(SERIAL)</p>\n<p>$(CHECKED)</p><p>$(NOTE)</p>\n";
    struct Case {
        const char* label;
        IBPP::Database database;
        int id;
        std::string page;       // the saved page
        bool message;           // the library's message on standard output
    };
    const std::vector<Case> cases = {
        {"a column the layer cannot read", DB.Database, TestRecords().unreadable,
         "<p>12345678</p>\n<p>\r\n", true},
        {"the record query fails", detached, TestRecords().full, "\r\n", true},
        {"the record is gone", DB.Database, 999999, text + "\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder tmp;
        ModalRecorder recorder;
        std::string shownPage;
        bool graphWhileShown = false;
        recorder.onReport = [&](TQvReportFrame&) {
            shownPage = ReadFile(tmp.page());
            graphWhileShown = AssayGraph != nullptr;
        };
        testing::internal::CaptureStdout();
        Run(ArchiveOfPage(text), true, c.id, c.database);
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(recorder.reportShown, 1);
        EXPECT_EQ(shownPage, c.page);
        EXPECT_TRUE(graphWhileShown);
        EXPECT_EQ(AssayGraph, nullptr);
        EXPECT_EQ(!out.empty(), c.message) << out;
        if (c.message) {
            EXPECT_EQ(out.back(), '\n');
        }
    }
}

// No file can be opened while it lives: the process's descriptor limit is 0.
class NoFileDescriptors {
public:
    NoFileDescriptors()
    {
        getrlimit(RLIMIT_NOFILE, &previous_);
        rlimit none = previous_;
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NOFILE, &none);
    }
    ~NoFileDescriptors() { setrlimit(RLIMIT_NOFILE, &previous_); }

private:
    rlimit previous_{};
};

TEST_F(ReportRun, WithoutATemporaryFileTheRunGivesUpAndLogsWhy)
{
#ifdef __SANITIZE_ADDRESS__
    // The sanitizers' checks of dynamic types need file descriptors of their own.
    GTEST_SKIP() << "no file descriptors is a state the sanitizers cannot run in";
#endif
    const std::string archive = SampleArchive();
    TempFolder tmp;
    const bool rootPageBefore = FileExists("/template.html");
    const bool localPageBefore = FileExists("template.html");
    ModalRecorder recorder;
    qvtest::LogCapture log;
    {
        NoFileDescriptors none;
        Run(archive, true);
    }

    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(recorder.reportShown, 0);
    EXPECT_EQ(AssayGraph, nullptr);
    EXPECT_EQ(FileExists("/template.html"), rootPageBefore);
    EXPECT_EQ(FileExists("template.html"), localPageBefore);
    EXPECT_EQ(tmp.TemporaryFiles(), 0);
    EXPECT_TRUE(tmp.WorkFolders().empty());
    bool logged = false;
    for (const auto& line : log.lines)
        logged = logged || (line.level == wxLOG_Error && line.text.Contains(wxT("temporary file")));
    EXPECT_TRUE(logged);
}

// Writes beyond `bytes` fail while it lives, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous_);
        signalBefore_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, signalBefore_);
    }

private:
    rlimit previous_{};
    void (*signalBefore_)(int) = nullptr;
};

TEST_F(ReportRun, APageThatCannotBeWrittenIsNeitherShownNorPrinted)
{
    // The template fits under the limit, the filled page does not: the unpacked, unfilled
    // page would otherwise be shown as if it were the filled one.
    std::string text = "<p>";
    for (int i = 0; i < 300; i++)
        text += "$(NOTE) ";
    text += "</p>\n";
    const std::string archive = ArchiveOfPage(text);
    TempFolder tmp;
    ModalRecorder recorder;
    qvtest::LogCapture log;
    {
        FileSizeLimit limit(8192);
        Run(archive, true);
    }
    EXPECT_EQ(ReadFile(tmp.page()).substr(0, 20), text.substr(0, 20));
    EXPECT_EQ(recorder.reportShown, 0);
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(AssayGraph, nullptr);
    bool logged = false;
    for (const auto& line : log.lines)
        logged = logged || (line.level == wxLOG_Error && line.text.Contains(Wx(tmp.page())));
    EXPECT_TRUE(logged);
}

// Answers GTK's page setup dialog with Apply and its print dialog with Print, as soon as
// the print dialog has a printer selected; records the order in which they came.
class PrintingDialogsAnswerer {
public:
    PrintingDialogsAnswerer() : source_(g_timeout_add(100, &PrintingDialogsAnswerer::Poll, this)) {}
    ~PrintingDialogsAnswerer() { g_source_remove(source_); }
    PrintingDialogsAnswerer(const PrintingDialogsAnswerer&) = delete;
    PrintingDialogsAnswerer& operator=(const PrintingDialogsAnswerer&) = delete;

    std::vector<std::string> seen;   // "page setup", "print"

private:
    static gboolean Poll(gpointer data)
    {
        auto* self = static_cast<PrintingDialogsAnswerer*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item != nullptr; item = item->next) {
            GtkWidget* window = GTK_WIDGET(item->data);
            if (!gtk_widget_get_visible(window))
                continue;
            if (GTK_IS_PAGE_SETUP_UNIX_DIALOG(window)) {
                self->Answer("page setup", window);
            } else if (GTK_IS_PRINT_UNIX_DIALOG(window) &&
                       gtk_print_unix_dialog_get_selected_printer(
                           GTK_PRINT_UNIX_DIALOG(window)) != nullptr) {
                self->Answer("print", window);
            }
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }
    void Answer(const std::string& name, GtkWidget* dialog)
    {
        if (seen.empty() || seen.back() != name)
            seen.push_back(name);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    }

    guint source_ = 0;
};

// The process's working folder moved to a new folder while it lives: GTK's "Print to File"
// writes output.pdf there.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) : previous_(wxGetCwd()) { wxSetWorkingDirectory(Wx(path)); }
    ~WorkingFolder() { wxSetWorkingDirectory(previous_); }

private:
    wxString previous_;
};

TEST_F(ReportRun, PrintingGoesThroughPageSetupAndThePrintDialogToTheFile)
{
    TempFolder tmp(NewFolder("tmp #1 100%"));
    const std::string out = NewFolder("printed");
    WorkingFolder cwd(out);
    ModalRecorder recorder;
    PrintingDialogsAnswerer answerer;
    // Without a printer on the machine GTK lists only "Print to File", and selects no row.
    frame.Printing->GetPrintData()->SetPrinterName(wxT("Print to File"));
    Run(SampleArchive(), false);

    EXPECT_EQ(recorder.reportShown, 0);
    EXPECT_FALSE(frame.IsShown());
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(answerer.seen, (std::vector<std::string>{"page setup", "print"}));
    EXPECT_EQ(AssayGraph, nullptr);
    ASSERT_TRUE(FileExists(out + "output.pdf"));
    const std::string textFile = out + "output.txt";
    ASSERT_EQ(std::system(("pdftotext -layout " + out + "output.pdf " + textFile).c_str()), 0);
    const std::string text = ReadFile(textFile);
    for (const std::string& value : {std::string("Measurement protocol"), std::string("12345678"),
                                     std::string(kFullOperator), std::string("Outcrop granite boulder")})
        EXPECT_NE(text.find(value), std::string::npos) << value << " not in:\n" << text;
    // The graph's time axis: minute labels of the span 09:00 to 09:45.
    EXPECT_NE(text.find("40"), std::string::npos);
    std::system(("pdftoppm -png -r 60 -singlefile " + out + "output.pdf " QV_TEST_OUTPUT_DIR
                 "/report-printed").c_str());
}

// What a run in one mode showed or printed, made by a report window of its own.
struct Outcome {
    int previews = 0;                        // the report window shown
    std::vector<std::string> printingDialogs;
    bool printed = false;                    // output.pdf written
    size_t messages = 0;
};

Outcome RunInMode(const std::string& archive, bool preview)
{
    TQvReportFrame report(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
    ModalRecorder recorder;
    Outcome outcome;
    if (preview) {
        report.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, TestRecords().full, DB.Database,
                     Wx(archive), true);
    } else {
        const std::string out = NewFolder("printed");
        WorkingFolder cwd(out);
        PrintingDialogsAnswerer answerer;
        report.Printing->GetPrintData()->SetPrinterName(wxT("Print to File"));
        report.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, TestRecords().full, DB.Database,
                     Wx(archive), false);
        outcome.printingDialogs = answerer.seen;
        outcome.printed = FileExists(out + "output.pdf");
    }
    outcome.previews = recorder.reportShown;
    outcome.messages = recorder.boxes.size();
    return outcome;
}

void ExpectShownOrPrinted(const Outcome& outcome, bool preview)
{
    EXPECT_EQ(outcome.messages, 0u);
    EXPECT_EQ(outcome.previews, preview ? 1 : 0);
    EXPECT_EQ(outcome.printed, !preview);
}

bool IsLink(const std::string& path)
{
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

bool IsPipe(const std::string& path)
{
    return std::filesystem::is_fifo(std::filesystem::symlink_status(path));
}

TEST_F(ReportRun, LinksAndPipesPlantedInTheTemporaryFolderAreLeftAlone)
{
    // Another local user can create any name in the shared temporary folder: links to
    // files of ours under the names of the template's files, or pipes that nobody writes.
    const std::string archive = SampleArchive();
    for (bool preview : {true, false}) {
        for (bool links : {true, false}) {
            SCOPED_TRACE(std::string(preview ? "preview, " : "printing, ") +
                         (links ? "links" : "pipes"));
            TempFolder tmp;
            const std::string victims = NewFolder("victims");
            const std::vector<std::string> names = {"template.html", "logo.png", "filename"};
            for (const std::string& name : names) {
                const std::string planted = tmp.path() + name;
                if (links) {
                    WriteFile(victims + name, "not the run's " + name);
                    std::filesystem::create_symlink(victims + name, planted);
                } else {
                    ASSERT_EQ(mkfifo(planted.c_str(), 0666), 0);
                }
            }
            ExpectShownOrPrinted(RunInMode(archive, preview), preview);
            for (const std::string& name : names) {
                const std::string planted = tmp.path() + name;
                if (links) {
                    EXPECT_TRUE(IsLink(planted)) << name;
                    EXPECT_EQ(ReadFile(victims + name), "not the run's " + name);
                } else {
                    EXPECT_TRUE(IsPipe(planted)) << name;
                }
            }
            // The run's page lies in its own folder.
            EXPECT_NE(ReadFile(tmp.page()).find("<td>12345678</td>"), std::string::npos);
        }
    }
}

TEST_F(ReportRun, ATemplateWithoutAPageAfterAGoodRunShowsNoPage)
{
    const std::string archive = SampleArchive();
    const std::string noPage = NewFolder("zip") + "nopage.zip";
    WriteZip(noPage, {{"logo.png", "png"}});
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "printing");
        TempFolder tmp;
        ExpectShownOrPrinted(RunInMode(archive, preview), preview);
        // The first run's page stays where it was made, but no other run reads it.
        const Outcome second = RunInMode(noPage, preview);
        EXPECT_EQ(second.previews, 0);
        EXPECT_TRUE(second.printingDialogs.empty());
        EXPECT_FALSE(second.printed);
        EXPECT_EQ(second.messages, 0u);
        EXPECT_EQ(tmp.WorkFolders().size(), 2u);
        EXPECT_EQ(tmp.TemporaryFiles(), 2);
    }
}

TEST_F(ReportRun, AnythingThrownInsideTheRunEndsItWithAMessage)
{
    struct Case {
        const char* label;
        std::function<void()> raise;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"memory running out", [] { throw std::bad_alloc(); }, "std::bad_alloc"},
        {"an exception of no class of the library", [] { throw 42; }, "unknown failure"},
    };
    const std::string archive = SampleArchive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempFolder tmp;
        ModalRecorder recorder;
        recorder.realMessageBoxes = 1;
        // While the page is shown.
        recorder.onReport = [&](TQvReportFrame&) { c.raise(); };
        EXPECT_NO_THROW(Run(archive, true));
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_TRUE(recorder.boxes[0].shown);
        EXPECT_EQ(recorder.boxes[0].caption, wxT("Error"));
        EXPECT_EQ(recorder.boxes[0].style & (wxOK | wxICON_ERROR), wxOK | wxICON_ERROR);
        EXPECT_TRUE(recorder.boxes[0].message.Contains(wxT("could not be made")));
        EXPECT_TRUE(recorder.boxes[0].message.Contains(c.said)) << recorder.boxes[0].message;
        EXPECT_EQ(AssayGraph, nullptr);
    }
}

// The first page of the file as the printout lays it out on an A4 sheet at `ppi`.
wxImage RenderFirstPage(const wxString& file, int ppi)
{
    wxHtmlPrintout printout;
    printout.SetHtmlFile(file);
    wxImage first;
    qvtest::PrintPagesOffscreen(printout, ppi, [&](int page, const wxImage& image) {
        if (page == 1)
            first = image;
    });
    return first;
}

TEST_F(ReportRun, ThePageRendersAtPrinterResolutionWithTheRunsGraph)
{
    TempFolder tmp;
    ModalRecorder recorder;
    wxImage page;
    recorder.onReport = [&](TQvReportFrame&) {
        page = RenderFirstPage(Wx(tmp.page()), 300);
    };
    Run(SampleArchive(), true);
    ASSERT_TRUE(page.IsOk());
    EXPECT_TRUE(page.SaveFile(QV_TEST_OUTPUT_DIR "/report-page.png", wxBITMAP_TYPE_PNG));

    // The graph's cell lies below the table, centred: 600 x 300 HTML units at the
    // printout's scale leave a frame with curves inside it; count the inked pixels of the
    // page's lower half as a coarse check that it was drawn at all.
    long inked = 0;
    for (int y = page.GetHeight() / 2; y < page.GetHeight(); y += 2)
        for (int x = 0; x < page.GetWidth(); x += 2)
            inked += page.GetRed(x, y) < 128 ? 1 : 0;
    EXPECT_GT(inked, 1000);
}

}  // namespace
