// Templates made to hurt the host: pages nested past what the HTML parser can follow, pages
// whose bytes are not UTF-8 as it is defined, archives of very many entries. Each goes
// through the real report run in preview and in print mode, and must be refused with the
// run's message or shown as it is; a page that got past the nesting check would end this
// process with SIGSEGV.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>


#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/bitmap.h>
#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/html/m_templ.h>

#include "database/database_action.h"
#include "graphs/assaygraph.h"
#include "plugin/globals.h"
#include "printing/qvprint_limits.h"
#include "printing/qvprint_page_depth.h"
#include "tests/printing/child_memory.h"
#include "tests/printing/offscreen_printout.h"
#include "tests/printing/printing_dialogs.h"
#include "tests/printing/report_run_support.h"
#include "tests/support/files.h"

using namespace reporttest;
using qvtest::ReadFile;

// ---- a probe of the parser's real recursion --------------------------------------------

namespace {

// The stack at the start of a parse, and the deepest point of it that a <QVPROBE> tag saw.
char* probeBase = nullptr;
char* probeDeepest = nullptr;

}  // namespace

TAG_HANDLER_BEGIN(QVPROBE, "QVPROBE")

TAG_HANDLER_PROC(tag)
{
    (void)tag;
    char* here = static_cast<char*>(__builtin_frame_address(0));
    if (probeDeepest == nullptr || here < probeDeepest)
        probeDeepest = here;
    return false;
}

TAG_HANDLER_END(QVPROBE)

TAGS_MODULE_BEGIN(QvProbe)
    TAGS_MODULE_ADD(QVPROBE)
TAGS_MODULE_END(QvProbe)

namespace {

const int kStart = 9 * 3600;
const int kEnd = 9 * 3600 + 45 * 60;

const wxString kUnopened = wxT("Report template file could not be opened!");
const wxString kNotUtf8 = wxT("The page of the report template is not UTF-8 text!");

std::string Repeat(const std::string& text, int times)
{
    std::string out;
    out.reserve(text.size() * static_cast<size_t>(times));
    for (int i = 0; i < times; i++)
        out += text;
    return out;
}

// A page of the kind, `levels` deep where it nests; `probe` marks its deepest point.
struct PageKind {
    const char* label;
    std::function<std::string(int levels, const std::string& probe)> make;
    int perLevel;   // counted levels for each level of the page; 0: it does not nest
};

// Without borders or spacing, so that tables in tables still fit the printed page.
const char* const kTable = "<table border=0 cellpadding=0 cellspacing=0><tr><td>x ";

const std::vector<PageKind>& PageKinds()
{
    static const std::vector<PageKind> kinds = {
        {"unclosed <b>", [](int n, const std::string& p) { return Repeat("<b>x ", n) + p; }, 1},
        {"closed <b>",
         [](int n, const std::string& p) { return Repeat("<b>x ", n) + p + Repeat("</b>", n); },
         1},
        {"<b/>, which the cache never pairs",
         [](int n, const std::string& p) { return Repeat("<b/>x ", n) + p; }, 1},
        {"closed <div>",
         [](int n, const std::string& p) { return Repeat("<div>x ", n) + p + Repeat("</div>", n); },
         1},
        {"unclosed aligned <div>",
         [](int n, const std::string& p) { return Repeat("<div align=center>x ", n) + p; }, 1},
        {"tables in tables",
         [](int n, const std::string& p) {
             return Repeat(kTable, n) + p + Repeat("</td></tr></table>", n);
         },
         3},
        {"unclosed tables",
         [](int n, const std::string& p) { return Repeat(kTable, n) + p; }, 2},
        {"unclosed cells of one table",
         [](int n, const std::string& p) { return "<table>" + Repeat("<tr><td>x ", n) + p + "</table>"; },
         1},
        {"mixed, closed",
         [](int n, const std::string& p) {
             return Repeat("<div><font color=red><i>x ", n) + p + Repeat("</i></font></div>", n);
         },
         3},
        // Each division hands the next one to the handler of its last bold tag.
        {"divisions ending in an unclosed <b>",
         [](int n, const std::string& p) {
             return Repeat("<div><b>x</div>", n) + "<div><b>" + p + "x</div>";
         },
         1},
        // The cache takes "</scriptx>" for the script's end, the tree does not, and the
        // paragraphs inside are tags the cache never saw: each runs to the end of the page.
        {"paragraphs in a script with a loose end",
         [](int n, const std::string& p) { return "<script>" + Repeat("<p>", n) + p + "</scriptx>"; },
         1},
        {"preformatted blocks in preformatted blocks",
         [](int n, const std::string& p) { return Repeat("<pre>x\n", n) + p + Repeat("</pre>", n); },
         2},
        {"unclosed <p>", [](int n, const std::string& p) { return Repeat("<p>x ", n) + p; }, 0},
        {"unclosed <br>", [](int n, const std::string& p) { return Repeat("x<br>", n) + p; }, 0},
        {"unclosed <li>",
         [](int n, const std::string& p) { return "<ul>" + Repeat("<li>x ", n) + p + "</ul>"; }, 0},
        {"closed paragraphs one after another",
         [](int n, const std::string& p) { return Repeat("<p><b>x</b></p>\n", n) + p; }, 0},
        {"tags inside a comment",
         [](int n, const std::string& p) { return "<!--" + Repeat("<b>", n) + "-->" + p; }, 0},
        {"tags inside a script",
         [](int n, const std::string& p) { return "<script>" + Repeat("<b>", n) + "</script>" + p; },
         0},
    };
    return kinds;
}

std::string Document(const std::string& body)
{
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">"
           "</head><body>" + body + "</body></html>\n";
}

TEST(PageNestingDepth, CountsTheLevelsThatTheParserRecursesThrough)
{
    const int levels = 700;
    for (const PageKind& kind : PageKinds()) {
        SCOPED_TRACE(kind.label);
        const wxString page = Wx(Document(kind.make(levels, "")));
        const size_t depth = PageNestingDepth(page, 1000000);
        const size_t expected = static_cast<size_t>(kind.perLevel * levels);
        EXPECT_GE(depth, expected);
        EXPECT_LE(depth, expected + 8);
    }
}

TEST(PageNestingDepth, PreformattedTextReadAgainPastTheLargestPageIsTooDeep)
{
    // An unclosed block reads all that follows it again, and the parser then reads that
    // once more: each block doubles what follows it.
    const std::string text = Repeat("y ", 400000);
    EXPECT_LE(PageNestingDepth(Wx("<pre>" + text + "</pre>"), 2000), 3u);
    EXPECT_LE(PageNestingDepth(Wx(Repeat("<pre>y\n", 2) + text), 2000), 5u);
    EXPECT_GT(PageNestingDepth(Wx(Repeat("<pre>y\n", 3) + text), 2000), 2000u);
    EXPECT_GT(PageNestingDepth(Wx(Repeat("<pre>y\n", 16) + text + text), 2000), 2000u);
}

TEST(PageNestingDepth, StopsCountingAboveTheGivenDepth)
{
    const wxString page = Wx(Repeat("<b>", 200000));
    EXPECT_EQ(PageNestingDepth(page, 50), 51u);
    EXPECT_EQ(PageNestingDepth(wxString(), 50), 0u);
    EXPECT_LE(PageNestingDepth(wxT("just text"), 50), 1u);
}

// Pages that the parser's scans would take minutes over: ending tags that pair with nothing
// step back over every tag before them, unclosed comments and scripts read to the end of
// the page, each of them. `n` is the size at which one is refused.
struct ScanKind {
    const char* label;
    std::function<std::string(int n)> make;
    int refusedFrom;   // the size at which the counted work passes the bound
};

const std::vector<ScanKind>& ScanKinds()
{
    static const std::vector<ScanKind> kinds = {
        {"unpaired endings after open tags",
         [](int n) { return Repeat("<p>", n) + Repeat("</x>", n); }, 20000},
        {"unpaired endings before open tags",
         [](int n) { return Repeat("</x>", n) + Repeat("<p>", n); }, 50000},
        {"unpaired endings of long names",
         [](int n) {
             const std::string name(250, 'a');
             return Repeat("<" + name + "b>", n) + Repeat("</" + name + "c>", n);
         },
         4000},
        {"unclosed comments", [](int n) { return Repeat("<!--", n); }, 20000},
        {"unclosed comments holding tags", [](int n) { return Repeat("<!-- <p> ", n); }, 20000},
        {"unclosed scripts", [](int n) { return Repeat("<script>", n); }, 20000},
        {"unclosed styles", [](int n) { return Repeat("<style>x</", n); }, 50000},
    };
    return kinds;
}

TEST(PageNestingDepth, ScansThatWouldHoldTheParserForLongCountAsTooDeep)
{
    for (const ScanKind& kind : ScanKinds()) {
        SCOPED_TRACE(kind.label);
        for (int n : {kind.refusedFrom / 4, kind.refusedFrom, 300000}) {
            const wxString page = Wx(Document(kind.make(n)));
            if (page.length() > kLargestFilledPage)
                continue;
            const size_t depth = PageNestingDepth(page, kDeepestPageNesting);
            EXPECT_EQ(depth > kDeepestPageNesting, n >= kind.refusedFrom) << n;
        }
    }
}

// The stack that the real parser takes to reach the probe at the page's deepest point.
size_t StackToTheProbe(const std::string& body)
{
    wxBitmap bitmap(800, 600, 24);
    wxMemoryDC dc(bitmap);
    wxHtmlDCRenderer renderer;
    renderer.SetDC(&dc);
    renderer.SetSize(800, 600);
    probeBase = static_cast<char*>(__builtin_frame_address(0));
    probeDeepest = nullptr;
    renderer.SetHtmlText(Wx(Document(body)));
    return probeDeepest == nullptr ? 0 : static_cast<size_t>(probeBase - probeDeepest);
}

TEST(PageNestingDepth, EachCountedLevelCostsTheParserLittleStack)
{
    // The real parser's stack at the deepest point, per level counted there: the bound must
    // leave the 8 MiB stack wide room, however the levels come about. A page the count
    // underrates would show here as a level that costs a lot.
    const size_t stack = size_t(8) << 20;
    const int levels = 800;
    for (const PageKind& kind : PageKinds()) {
        if (kind.perLevel == 0)
            continue;
        SCOPED_TRACE(kind.label);
        const std::string body = kind.make(levels, "<qvprobe>");
        const size_t used = StackToTheProbe(body);
        ASSERT_GT(used, 0u) << "the probe was not reached";
        const size_t counted = PageNestingDepth(Wx(Document(body)), 1000000);
        std::printf("%s: %zu levels counted, %zu bytes of stack each\n", kind.label, counted,
                    used / counted);
        EXPECT_LT(used / counted * kDeepestPageNesting * 4, stack)
            << used << " bytes of stack for " << counted << " levels";
    }
}

// ---- the run -----------------------------------------------------------------------------

// What one run showed: its message boxes, the preview, the printed file.
struct Outcome {
    std::vector<wxString> messages;
    int previews = 0;
    bool printed = false;
    std::string previewText;
    std::string savedPage;
};

class HostileTemplate : public testing::Test {
protected:
    void SetUp() override { TestRecords(); }

    static std::string Archive(const std::vector<ZipEntry>& entries)
    {
        const std::string archive = NewFolder("zip") + "hostile.zip";
        WriteZip(archive, entries);
        return archive;
    }

    static Outcome Run(const std::string& archive, bool preview, int id = TestRecords().full)
    {
        TempFolder tmp;
        TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
        ModalRecorder recorder;
        Outcome outcome;
        recorder.onReport = [&](TQvReportFrame& report) {
            outcome.previewText = Utf8(report.HtmlWindow->ToText());
        };
        const std::string out = NewFolder("printed");
        {
            WorkingFolder cwd(out);
            PrintingDialogsAnswerer answerer;
            frame.Printing->GetPrintData()->SetPrinterName(wxT("Print to File"));
            frame.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, id, DB.Database,
                        Wx(archive), preview);
        }
        for (const ModalRecorder::Box& box : recorder.boxes)
            outcome.messages.push_back(box.message);
        outcome.previews = recorder.reportShown;
        outcome.printed = FileExists(out + "output.pdf");
        if (FileExists(tmp.page()))
            outcome.savedPage = ReadFile(tmp.page());
        EXPECT_EQ(AssayGraph, nullptr);
        return outcome;
    }

    static void ExpectShown(const Outcome& outcome, bool preview)
    {
        EXPECT_TRUE(outcome.messages.empty()) << Utf8(outcome.messages[0]);
        EXPECT_EQ(outcome.previews, preview ? 1 : 0);
        EXPECT_EQ(outcome.printed, !preview);
    }

    static void ExpectRefused(const Outcome& outcome, const wxString& message)
    {
        ASSERT_EQ(outcome.messages.size(), 1u);
        EXPECT_EQ(outcome.messages[0], message);
        EXPECT_EQ(outcome.previews, 0);
        EXPECT_FALSE(outcome.printed);
    }

    // The template of this one page, run in the mode: refused as a template that cannot be
    // opened, or shown.
    static void ExpectPage(const std::string& page, bool refused, bool preview)
    {
        SCOPED_TRACE(preview ? "preview" : "printing");
        const Outcome outcome = Run(Archive({{"template.html", page}}), preview);
        if (refused)
            ExpectRefused(outcome, kUnopened);
        else
            ExpectShown(outcome, preview);
    }
};

// The same, for tests that run their pages in each mode as a test of its own.
class HostileTemplateInMode : public HostileTemplate, public testing::WithParamInterface<bool> {};

TEST_P(HostileTemplateInMode, PagesNestedTooDeeplyAreRefusedAndTheRestAreShown)
{
    struct Case {
        std::string label;
        std::string page;
        bool refused;
    };
    std::vector<Case> cases;
    for (const PageKind& kind : PageKinds()) {
        // Far beyond where the parser overflows, for the kinds that nest.
        cases.push_back({std::string(kind.label) + ", 20,000", Document(kind.make(20000, "")),
                         kind.perLevel > 0});
        // A thousand levels deep, as counted, is a page to show.
        if (kind.perLevel > 0)
            cases.push_back({std::string(kind.label) + ", 1,000 levels",
                             Document(kind.make(1000 / kind.perLevel, "")), false});
    }
    // A long real page: hundreds of paragraphs, breaks and items, and tables in tables.
    std::string longPage;
    for (int i = 0; i < 300; i++)
        longPage += "<p>Line " + std::to_string(i) + "<br>$(SERIAL)<ul><li>a<li>b</ul>\n"
                    "<table border=1><tr><td><table><tr><td>" + std::to_string(i) +
                    "</td><td>x</td></tr></table></td></tr></table>\n";
    cases.push_back({"a long real page", Document(longPage), false});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ExpectPage(c.page, c.refused, GetParam());
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, HostileTemplateInMode, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& mode) {
                             return mode.param ? "Preview" : "Printing";
                         });

TEST_F(HostileTemplate, PagesThatWouldHoldTheParserForLongAreRefusedAndLongRealPagesShown)
{
    struct Case {
        std::string label;
        std::string page;
        bool refused;
    };
    std::vector<Case> cases;
    for (const ScanKind& kind : ScanKinds())
        cases.push_back({kind.label, Document(kind.make(kind.refusedFrom)), true});
    // A quarter of the largest page, in paragraphs, cells and comments as protocols hold them.
    std::string rows;
    while (rows.size() < kLargestFilledPage / 4)
        rows += "<tr><td><b>Dose rate</b></td><td>$(SERIAL)</td><td><!-- measured -->0.12 "
                "&micro;Sv/h</td></tr>\n";
    cases.push_back({"a quarter of the largest page, a table of rows",
                     Document("<p>Protocol<br><table border=1>" + rows + "</table><hr>"), false});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool preview : {true, false})
            ExpectPage(c.page, c.refused, preview);
    }
}

TEST_F(HostileTemplate, TablesWhoseSpansReachPastTheBoundsAreRefusedInBothModes)
{
    struct Case {
        const char* label;
        std::string body;
        bool refused;
    };
    const auto cell = [](const std::string& attributes) {
        return "<tr><td " + attributes + ">x</td></tr>";
    };
    const std::string most = std::to_string(kMostTableColumns);
    const std::string rows = std::to_string(kLargestTableCells / kMostTableColumns);
    std::string manyTables;
    for (int i = 0; i < 200; i++)
        manyTables += "<table>" + cell("colspan=5000") + "</table>";
    std::string longTable;
    for (int i = 0; i < 1000; i++)
        longTable += "<tr><th colspan=2>Point " + std::to_string(i) +
                     "</th><td rowspan=2>$(SERIAL)</td></tr><tr><td>a</td><td>b</td></tr>";
    const std::vector<Case> cases = {
        {"a column span of a million", "<table>" + cell("colspan=1000000") + "</table>", true},
        // No spacing between the columns, so that the printout fits on the sheet.
        {"a column span of the most columns",
         "<table cellspacing=0>" + cell("colspan=" + most) + "</table>", false},
        {"one column more", "<table>" + cell("colspan=" + std::to_string(kMostTableColumns + 1)) +
                                "</table>", true},
        {"ten cells of a row span of a million",
         "<table>" + Repeat(cell("rowspan=1000000"), 10) + "</table>", true},
        {"a grid of the most cells",
         "<table cellspacing=0>" + cell("colspan=" + most + " rowspan=" + rows) + "</table>", false},
        {"one row more",
         "<table>" + cell("colspan=" + most + " rowspan=" +
                          std::to_string(kLargestTableCells / kMostTableColumns + 1)) +
             "</table>",
         true},
        {"a span in hexadecimal, which the engine reads as one",
         "<table>" + cell("colspan=0x100000") + "</table>", false},
        {"the cells of an unclosed table in a division",
         "<div><table>" + cell("colspan=1000000") + "</div>", true},
        {"many tables, each within the bounds", manyTables, true},
        {"spans of none or less, taken as one",
         "<table>" + cell("colspan=0 rowspan=-5") + "</table>", false},
        {"cells outside a table", Repeat("<td colspan=1000000>x", 10), false},
        {"a long table of spanned cells", "<table border=1>" + longTable + "</table>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        for (bool preview : {true, false})
            ExpectPage(Document(c.body), c.refused, preview);
    }
}

// The pages whose run's peak of memory is measured, by name.
std::string MemoryPage(const std::string& name)
{
    const auto table = [](const std::string& cells) {
        return Document("<table cellspacing=0>" + cells + "</table>");
    };
    if (name == "harmless")
        return Document("<p>Protocol $(SERIAL)</p>");
    if (name == "row spans")
        return table(Repeat("<tr><td rowspan=1000000>x</td></tr>", 10));
    if (name == "most cells")
        return table("<tr><td colspan=" + std::to_string(kMostTableColumns) + " rowspan=" +
                     std::to_string(kLargestTableCells / kMostTableColumns) + ">x</td></tr>");
    throw std::runtime_error("no memory page " + name);
}

// Run by a child process only: shows one page in either mode, by the report run ("run") or
// by the toolkit straight from the page, with no check ("engine"): the preview window, or
// the printout at 300 dpi.
TEST_F(HostileTemplate, ChildShowsOnePage)
{
    const std::optional<ChildCase> shown = ThisChildCase();
    if (!shown)
        GTEST_SKIP() << "run by HostileTemplate.APeakOfMemory... in a child process";
    const std::string name = shown->name;
    const std::string how = shown->how;
    const bool preview = shown->preview;
    const wxString page = Wx(MemoryPage(name));
    if (how == "run") {
        Run(Archive({{"template.html", Utf8(page)}}), preview);
    } else if (preview) {
        TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(640, 480));
        frame.HtmlWindow->SetPage(page);
    } else {
        wxHtmlPrintout printout;
        printout.SetHtmlText(page);
        qvtest::PrintPagesOffscreen(printout, 300, [](int, const wxImage&) {});
    }
}

TEST_F(HostileTemplate, APeakOfMemoryOfARunOfTablesStaysThatOfAHarmlessPage)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer reserves more address space than any cap allows";
#endif
    ExpectRunsPeakNearAHarmlessPage("HostileTemplate.ChildShowsOnePage",
                                    {"row spans", "most cells"});
}

TEST_F(HostileTemplate, ARecordValueThatNestsThePageDeeperIsRefused)
{
    // The filled page is the one measured: a note of one unclosed bold tag nests the page
    // one level more for each of its tokens.
    const int id = TestRecords().springForward;
    ASSERT_TRUE(qvdb::RunAction(DB.Database, qvdb::Ending::Commit, [&](IBPP::Statement& update) {
        update->Execute("UPDATE DB_MEAS SET NOTE = '<b>' WHERE ID = " + std::to_string(id));
    }));
    const std::string page = Document("<p>" + Repeat("$(NOTE) ", 25000) + "</p>");
    ASSERT_LT(PageNestingDepth(Wx(page), kDeepestPageNesting), 10u);
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "printing");
        ExpectRefused(Run(Archive({{"template.html", page}}), preview, id), kUnopened);
    }
}

// ---- encodings ---------------------------------------------------------------------------

TEST_F(HostileTemplate, OnlyUtf8AsDefinedIsReadAsThePage)
{
    struct Case {
        const char* label;
        std::string bytes;
        bool utf8;
    };
    const std::vector<Case> cases = {
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"the largest lead byte", "\xF7\xBF\xBF\xBF", false},
        {"a lead byte of five", "\xF8\x88\x80\x80\x80", false},
        {"a high surrogate", "\xED\xA0\x80", false},
        {"a low surrogate", "\xED\xBF\xBF", false},
        {"overlong in two bytes", "\xC0\xAF", false},
        {"overlong in two bytes, C1", "\xC1\xBF", false},
        {"overlong in three bytes", "\xE0\x80\xAF", false},
        {"overlong in four bytes", "\xF0\x80\x80\xAF", false},
        {"overlong U+FFFF in four bytes", "\xF0\x8F\xBF\xBF", false},
        {"a continuation byte alone", "\x80", false},
        {"a sequence cut short", "\xF0\x9F\x98", false},
        {"a sequence cut by ASCII", "\xE2\x82" "A", false},
        {"0xFF", "\xFF", false},
        {"an emoji", "\xF0\x9F\x98\x80", true},
        {"U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"U+D7FF, below the surrogates", "\xED\x9F\xBF", true},
        {"U+E000, above them", "\xEE\x80\x80", true},
        {"U+0800", "\xE0\xA0\x80", true},
        {"U+0080", "\xC2\x80", true},
        {"U+10000", "\xF0\x90\x80\x80", true},
    };
    TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = NewFolder("page") + "template.html";
        const std::string text = "<p>a " + c.bytes + " b</p>\n";
        qvtest::WriteFile(path, text);
        bool notUtf8 = c.utf8;
        EXPECT_EQ(frame.LoadTemplate(Wx(path), &notUtf8), c.utf8);
        EXPECT_EQ(notUtf8, !c.utf8);
        if (c.utf8) {
            // Written back as it was read.
            frame.ReportText = frame.TemplateText;
            ASSERT_TRUE(frame.SaveReport(Wx(path)));
            EXPECT_EQ(ReadFile(path), text + "\r\n");
        } else {
            EXPECT_TRUE(frame.TemplateText.empty());
        }
    }
}

TEST_F(HostileTemplate, TextThatIsNotUtf8IsRefusedByTheRunAndEmojiAreShown)
{
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "printing");
        for (const char* bytes : {"\xF4\x90\x80\x80", "\xED\xA0\x80", "\xE0\x80\xAF"})
            ExpectRefused(Run(Archive({{"template.html", std::string("<p>") + bytes + "</p>\n"}}),
                              preview),
                          kNotUtf8);
        const std::string emoji = "\xF0\x9F\x98\x80";
        const Outcome shown =
            Run(Archive({{"template.html", Document("<p>" + emoji + " $(SERIAL)</p>")}}), preview);
        ExpectShown(shown, preview);
        EXPECT_NE(shown.savedPage.find("<p>" + emoji + " 12345678</p>"), std::string::npos)
            << shown.savedPage;
        if (preview) {
            EXPECT_NE(shown.previewText.find(emoji), std::string::npos) << shown.previewText;
        }
    }
}

// ---- entries -----------------------------------------------------------------------------

std::vector<ZipEntry> ManyEntries(size_t count, bool oneName, size_t folders = 0)
{
    std::vector<ZipEntry> entries = {{"template.html", "<p>page</p>\n"}};
    for (size_t i = 0; i < folders; i++)
        entries.push_back({"folder" + std::to_string(i) + ".d/", ""});
    while (entries.size() < count)
        entries.push_back({oneName ? std::string("a.txt") : "a" + std::to_string(entries.size()) + ".txt",
                           "x"});
    return entries;
}

TEST_F(HostileTemplate, ArchivesOfMoreEntriesThanATemplateNeedsAreRefused)
{
    struct Case {
        const char* label;
        std::vector<ZipEntry> entries;
        bool opened;
    };
    const size_t most = kMostTemplateEntries;
    const std::vector<Case> cases = {
        {"as many as a template may have", ManyEntries(most, false), true},
        {"as many, all of one name", ManyEntries(most, true), true},
        {"one more", ManyEntries(most + 1, false), false},
        {"one more, all of one name", ManyEntries(most + 1, true), false},
        {"one more, two of them folders", ManyEntries(most + 1, false, 2), false},
        {"a hundred thousand", ManyEntries(100000, true), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
        const std::string archive = Archive(c.entries);
        EXPECT_EQ(frame.UnpackTemplate(Wx(archive), Wx(NewFolder("work"))), c.opened);
    }
    // The run says so, in both modes.
    const std::string tooMany = Archive(ManyEntries(most + 1, true));
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "printing");
        ExpectRefused(Run(tooMany, preview), kUnopened);
    }
    ExpectShown(Run(Archive(ManyEntries(most, false)), true), true);
}

}  // namespace
