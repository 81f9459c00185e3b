// The filled page on its way to the screen and the paper, through the real report run in
// both modes: its text read as UTF-8 whatever character set it declares, the preview kept
// on the protocol by every link a user can click, its pictures found in a work folder of
// any name, and every sheet of a long page printed when the print dialog is confirmed as
// it opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/html/htmlcell.h>
#include <wx/html/htmprint.h>
#include <wx/stopwatch.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "host/sample_template.h"
#include "plugin/globals.h"
#include "printing/qvprint_location.h"
#include "tests/printing/offscreen_printout.h"
#include "tests/printing/printing_dialogs.h"
#include "tests/printing/report_run_support.h"
#include "tests/support/files.h"
#include "tests/support/log_capture.h"

using namespace reporttest;

namespace {

const int kStart = 9 * 3600;
const int kEnd = 9 * 3600 + 45 * 60;

// What one run showed or printed, made by a report window of its own.
struct Outcome {
    int previews = 0;                 // the report window shown
    size_t messages = 0;              // message boxes
    std::vector<std::string> dialogs; // the printing dialogs, in order
    GtkPrintPages offeredPages = GTK_PRINT_PAGES_ALL;
    std::string offeredRanges;
    std::string text;                 // the preview's text, or the printed PDF's
    wxImage page;                     // the preview's page drawn, or the PDF's first sheet at 96 dpi
    int sheets = 0;                   // sheets printed
};

// Message boxes (the toolkit's own among them) are answered with `answer`.
Outcome RunInMode(const std::string& archive, bool preview, int answer = wxID_OK)
{
    TQvReportFrame report(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
    ModalRecorder recorder;
    recorder.answer = answer;
    Outcome outcome;
    if (preview) {
        recorder.onReport = [&](TQvReportFrame& shown) {
            outcome.text = Utf8(shown.HtmlWindow->ToText());
            outcome.page = DrawnPage(*shown.HtmlWindow);
        };
        report.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, TestRecords().full,
                     DB.Database, Wx(archive), true);
    } else {
        const std::string out = NewFolder("printed");
        WorkingFolder cwd(out);
        PrintingDialogsAnswerer answerer;
        // Without a printer on the machine GTK lists only "Print to File", and selects no row.
        report.Printing->GetPrintData()->SetPrinterName(wxT("Print to File"));
        report.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, TestRecords().full,
                     DB.Database, Wx(archive), false);
        outcome.dialogs = answerer.seen;
        outcome.offeredPages = answerer.offeredPages;
        outcome.offeredRanges = answerer.offeredRanges;
        const std::string pdf = out + "output.pdf";
        if (FileExists(pdf)) {
            outcome.text = PdfText(pdf);
            outcome.sheets = PdfPages(pdf);
            outcome.page = PdfFirstPage(pdf, 96);
        }
    }
    outcome.previews = recorder.reportShown;
    outcome.messages = recorder.boxes.size();
    return outcome;
}

std::string ArchiveOf(const std::vector<ZipEntry>& entries)
{
    const std::string archive = NewFolder("zip") + "template.zip";
    WriteZip(archive, entries);
    return archive;
}

std::string SampleArchive()
{
    const std::string archive = NewFolder("zip") + "sample.zip";
    qvsample::WriteSampleTemplate(archive);
    return archive;
}

const char* ModeName(bool preview) { return preview ? "preview" : "printing"; }

class ReportView : public testing::Test {
protected:
    void SetUp() override { TestRecords(); }
};

TEST_F(ReportView, ThePageIsReadAsUtf8WhateverCharacterSetItDeclares)
{
    // The page's own text and the record's (the operator's name) are both non-ASCII.
    const std::string text = "\xC5\xBD" "lu\xC5\xA5ou\xC4\x8Dk\xC3\xBD k\xC5\xAF\xC5\x88, "
                             "20 \xC2\xB0" "C";   // Žluťoučký kůň, 20 °C
    const std::string meta = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
    struct Case {
        const char* label;
        std::string head;
    };
    const std::vector<Case> cases = {
        {"no declaration", ""},
        {"ISO-8859-1 declared", meta + "ISO-8859-1\">"},
        {"windows-1250 declared", meta + "windows-1250\">"},
        {"UTF-8 declared", meta + "utf-8\">"},
    };
    for (const Case& c : cases) {
        const std::string archive = ArchiveOf(
            {{"template.html", "<html><head>" + c.head + "<title>t</title></head><body>\n<p>" +
                                   text + "</p>\n<p>$(OPERATOR)</p>\n</body></html>\n"}});
        for (bool preview : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + ", " + ModeName(preview));
            TempFolder tmp;
            const Outcome seen = RunInMode(archive, preview);
            EXPECT_EQ(seen.messages, 0u);
            EXPECT_EQ(seen.previews, preview ? 1 : 0);
            EXPECT_NE(seen.text.find(text), std::string::npos) << seen.text;
            EXPECT_NE(seen.text.find(kFullOperator), std::string::npos) << seen.text;
        }
    }
}

// The first point of the window's page, in page coordinates, where a click would follow a
// link to `href`; (-1, -1) when there is none. Scanned the way the window finds the cell
// under the pointer, so image-map areas count too.
wxPoint FindLink(wxHtmlWindow& window, const wxString& href)
{
    wxHtmlContainerCell* root = window.GetInternalRepresentation();
    for (int y = 0; y < root->GetHeight(); y += 3) {
        for (int x = 0; x < root->GetWidth(); x += 3) {
            wxHtmlCell* cell = root->FindCellByPos(x, y);
            if (cell == nullptr)
                continue;
            const wxPoint at = cell->GetAbsPos(root);
            const wxHtmlLinkInfo* link = cell->GetLink(x - at.x, y - at.y);
            if (link != nullptr && link->GetHref() == href)
                return wxPoint(x, y);
        }
    }
    return wxPoint(-1, -1);
}

// A page with a link to another page of the template, to a file of the machine, an
// image-map area, and a link to an anchor further down the page.
std::string LinkedArchive()
{
    std::string page =
        "<html><body>\n"
        "<p><font size=\"+3\"><a href=\"other.html\">ANOTHER PAGE</a></font></p>\n"
        "<p><font size=\"+3\"><a href=\"file:///etc/passwd\">A FILE</a></font></p>\n"
        "<p><img src=\"logo.png\" width=\"96\" height=\"96\" usemap=\"#areas\"></p>\n"
        "<map name=\"areas\"><area shape=\"rect\" coords=\"0,0,96,96\" href=\"/etc/passwd\">"
        "</map>\n"
        "<p><font size=\"+3\"><a href=\"#end\">TO THE END</a></font></p>\n"
        "<p>Protocol of $(SERIAL)</p>\n";
    for (int i = 0; i < 200; i++)
        page += "<p>line " + std::to_string(i) + "</p>\n";
    page += "<p><a name=\"end\">THE END</a></p>\n</body></html>\n";
    return ArchiveOf({{"template.html", page},
                      {"other.html", "<html><body><p>NOT THE PROTOCOL</p></body></html>\n"},
                      {"logo.png", BlackPng(96, 96)}});
}

bool ShowsTheProtocol(const std::string& text)
{
    return text.find("Protocol of 12345678") != std::string::npos &&
           text.find("NOT THE PROTOCOL") == std::string::npos &&
           text.find("root:") == std::string::npos;
}

TEST_F(ReportView, ALinkFollowedInThePreviewLeavesItOnTheProtocol)
{
    const std::vector<wxString> hrefs = {
        wxT("other.html"),          wxT("other.html#top"), wxT("file:///etc/passwd"),
        wxT("/etc/passwd"),         wxT("template.html"),  wxT("#missing"),
        wxT("http://127.0.0.1:1/"),
    };
    TempFolder tmp;
    ModalRecorder recorder;
    qvtest::LogCapture log;
    std::vector<std::string> after;
    std::string before;
    recorder.onReport = [&](TQvReportFrame& shown) {
        before = Utf8(shown.HtmlWindow->ToText());
        for (const wxString& href : hrefs) {
            shown.HtmlWindow->OnLinkClicked(wxHtmlLinkInfo(href));
            after.push_back(Utf8(shown.HtmlWindow->ToText()));
        }
    };
    TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
    frame.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, TestRecords().full, DB.Database,
                Wx(LinkedArchive()), true);

    ASSERT_EQ(recorder.reportShown, 1);
    EXPECT_TRUE(ShowsTheProtocol(before)) << before;
    ASSERT_EQ(after.size(), hrefs.size());
    for (size_t i = 0; i < hrefs.size(); i++) {
        SCOPED_TRACE(Utf8(hrefs[i]));
        EXPECT_EQ(after[i], before);
    }
    // Nothing was tried and reported: no page was opened, no anchor looked for in vain.
    EXPECT_TRUE(log.lines.empty()) << Utf8(log.lines.front().text);
}

TEST_F(ReportView, ClicksOnLinksAndImageMapAreasLeaveTheShownPreviewOnTheProtocol)
{
    TempFolder tmp;
    ModalRecorder recorder;
    recorder.showReport = true;
    TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));

    // Each click in turn, on a real pointer, once the window is shown and painted.
    const std::vector<wxString> targets = {wxT("other.html"), wxT("file:///etc/passwd"),
                                           wxT("/etc/passwd"), wxT("#end")};
    struct Seen {
        std::vector<bool> found;
        std::vector<std::string> texts;   // after each click
        int scrolledTo = 0;               // the view's top after the last click
        bool timedOut = false;
    } seen;
    wxUIActionSimulator pointer;
    wxStopWatch clock;
    long next = -1;
    size_t clicked = 0;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (!frame.IsModal())
            return;
        if (clock.Time() > 30000) {
            seen.timedOut = true;
            frame.EndModal(wxID_CANCEL);
            return;
        }
        if (next < 0) {
            if (frame.IsShown())
                next = clock.Time() + 800;
            return;
        }
        if (clock.Time() < next)
            return;
        wxHtmlWindow& view = *frame.HtmlWindow;
        if (clicked > 0)
            seen.texts.push_back(Utf8(view.ToText()));
        if (clicked == targets.size()) {
            int x = 0;
            view.GetViewStart(&x, &seen.scrolledTo);
            frame.EndModal(wxID_CANCEL);
            return;
        }
        const wxPoint at = FindLink(view, targets[clicked]);
        seen.found.push_back(at.x >= 0);
        if (at.x >= 0) {
            pointer.MouseMove(view.ClientToScreen(view.CalcScrolledPosition(at)));
            pointer.MouseClick();
        }
        clicked++;
        next = clock.Time() + 700;
    });
    watch.Start(100);
    frame.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, TestRecords().full, DB.Database,
                Wx(LinkedArchive()), true);
    watch.Stop();

    ASSERT_FALSE(seen.timedOut);
    ASSERT_EQ(seen.found, std::vector<bool>(targets.size(), true));
    ASSERT_EQ(seen.texts.size(), targets.size());
    for (size_t i = 0; i < targets.size(); i++) {
        SCOPED_TRACE(Utf8(targets[i]));
        EXPECT_TRUE(ShowsTheProtocol(seen.texts[i])) << seen.texts[i];
    }
    // The link to the page's own anchor scrolled down to it.
    EXPECT_GT(seen.scrolledTo, 0);
}

TEST_F(ReportView, PicturesShowFromAWorkFolderOfAnyName)
{
    const std::string archive = SampleArchive();
    for (const std::string stem :
         {"tmp:colon", "tmp #hash", "tmp 100%", "tmp:#1 100%25", "tmp \xC5\xBElut\xC3\xBD"}) {
        for (bool preview : {true, false}) {
            SCOPED_TRACE("temporary folder \"" + stem + "\", " + ModeName(preview));
            TempFolder tmp(NewFolder(stem));
            const Outcome seen = RunInMode(archive, preview);
            EXPECT_EQ(seen.messages, 0u);
            EXPECT_NE(seen.text.find("Measurement protocol"), std::string::npos) << seen.text;
            ASSERT_TRUE(seen.page.IsOk());
            // The logo's cell at the top left of the page, at scale 1 in both.
            EXPECT_GT(SampleLogoPixels(seen.page, wxRect(0, 0, 130, 170)), 2000);
        }
    }
}

TEST_F(ReportView, APageOfSeveralSheetsPrintsEverySheet)
{
    std::string page = "<html><body>\n";
    const int lines = 150;
    for (int i = 1; i <= lines; i++)
        page += "<p>Line " + std::to_string(i) + " of $(SERIAL)</p>\n";
    page += "</body></html>\n";
    TempFolder tmp;
    const Outcome seen = RunInMode(ArchiveOf({{"template.html", page}}), false);

    EXPECT_EQ(seen.dialogs, (std::vector<std::string>{"page setup", "print"}));
    EXPECT_EQ(seen.offeredPages, GTK_PRINT_PAGES_ALL) << "ranges \"" << seen.offeredRanges << "\"";
    EXPECT_GE(seen.sheets, 3);
    std::vector<int> missing;
    for (int i = 1; i <= lines; i++)
        if (seen.text.find("Line " + std::to_string(i) + " of 12345678") == std::string::npos)
            missing.push_back(i);
    EXPECT_TRUE(missing.empty()) << missing.size() << " lines missing, the first line "
                                 << missing.front();
}

TEST_F(ReportView, APageWiderThanTheSheetIsPrintedOnlyWhenTheUserAgrees)
{
    // The toolkit asks whether to print a page that a sheet cannot hold across; declined,
    // the page is not laid out into sheets at all.
    std::string page = "<html><body><table width=\"3000\" border=\"1\"><tr><td>";
    for (int i = 1; i <= 60; i++)
        page += "<p>Wide line " + std::to_string(i) + " of $(SERIAL)</p>";
    page += "</td></tr></table></body></html>\n";
    const std::string archive = ArchiveOf({{"template.html", page}});
    for (int answer : {wxID_OK, wxID_CANCEL}) {
        SCOPED_TRACE(answer == wxID_OK ? "printed nevertheless" : "declined");
        TempFolder tmp;
        const Outcome seen = RunInMode(archive, false, answer);
        EXPECT_EQ(seen.messages, 1u);
        EXPECT_EQ(seen.dialogs, (std::vector<std::string>{"page setup", "print"}));
        if (answer == wxID_OK) {
            EXPECT_GE(seen.sheets, 2);
            EXPECT_NE(seen.text.find("Wide line 60 of 12345678"), std::string::npos);
        } else {
            // At most the one empty sheet that GTK's job makes of no page.
            EXPECT_LE(seen.sheets, 1);
            EXPECT_EQ(seen.text.find("Wide line"), std::string::npos);
        }
    }
}

TEST_F(ReportView, APageFileThatCannotBeReadIsNeitherShownNorPrinted)
{
    // A folder, or a file larger than any filled page, are not read at all.
    const std::string folder = NewFolder("pages");
    std::filesystem::create_directory(folder + "folder.html");
    qvtest::WriteFile(folder + "huge.html", "");
    std::filesystem::resize_file(folder + "huge.html", size_t(64) << 20);
    for (const std::string& name : {std::string("missing.html"), std::string("folder.html"),
                                    std::string("huge.html")}) {
        for (bool preview : {true, false}) {
            SCOPED_TRACE(name + ", " + ModeName(preview));
            TQvReportFrame report(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
            ModalRecorder recorder;
            PrintingDialogsAnswerer answerer;
            qvtest::LogCapture log;
            report.DoPrint(Wx(folder + name), preview);
            EXPECT_EQ(recorder.reportShown, 0);
            EXPECT_TRUE(answerer.seen.empty());
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].level, wxLOG_Error);
            EXPECT_TRUE(log.lines[0].text.Contains(Wx(folder + name)));
        }
    }
}

// The toolkit's own printing and the report's, with their printouts in reach.
struct ToolkitPrinting : wxHtmlEasyPrinting {
    using wxHtmlEasyPrinting::CreatePrintout;
};
struct ReportPrinting : TQvReportPrinting {
    ReportPrinting() : TQvReportPrinting(wxT("Report"), nullptr) {}
    using TQvReportPrinting::CreatePrintout;
};

TEST_F(ReportView, ThePrintoutLaysThePageOutAsTheToolkitsOwnWould)
{
    // Fonts of several sizes, a picture and several sheets: the report's printout keeps the
    // toolkit's fonts and takes the page setup's margins.
    const std::string folder = NewFolder("page");
    qvtest::WriteFile(folder + "logo.png", BlackPng(96, 96));
    std::string page = "<html><body><p><img src=\"logo.png\"><font size=\"+3\">Title</font></p>";
    for (int i = 0; i < 80; i++)
        page += "<p><font size=\"" + std::to_string(i % 7 - 2) + "\">line " +
                std::to_string(i) + "</font> <tt>fixed</tt></p>";
    page += "</body></html>";
    const wxString location = FileLocation(Wx(folder + "template.html"));

    ToolkitPrinting toolkit;
    ReportPrinting report;
    std::vector<std::vector<wxImage>> sheets(2);
    int index = 0;
    for (wxHtmlEasyPrinting* printing : {static_cast<wxHtmlEasyPrinting*>(&toolkit),
                                         static_cast<wxHtmlEasyPrinting*>(&report)}) {
        printing->GetPageSetupData()->SetMarginTopLeft(wxPoint(7, 11));
        printing->GetPageSetupData()->SetMarginBottomRight(wxPoint(13, 17));
        std::unique_ptr<wxHtmlPrintout> printout(
            index == 0 ? toolkit.CreatePrintout() : report.CreatePrintout());
        printout->SetHtmlText(Wx(page), location, false);
        qvtest::PrintPagesOffscreen(*printout, 100, [&](int, const wxImage& image) {
            sheets[index].push_back(image);
        }, true);
        index++;
    }
    ASSERT_GE(sheets[0].size(), 2u);
    ASSERT_EQ(sheets[1].size(), sheets[0].size());
    for (size_t i = 0; i < sheets[0].size(); i++) {
        SCOPED_TRACE("sheet " + std::to_string(i + 1));
        ASSERT_EQ(sheets[1][i].GetSize(), sheets[0][i].GetSize());
        EXPECT_EQ(memcmp(sheets[1][i].GetData(), sheets[0][i].GetData(),
                         sheets[0][i].GetWidth() * sheets[0][i].GetHeight() * 3), 0);
    }
}

}  // namespace
