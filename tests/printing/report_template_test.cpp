// The report template and its filling: real zip archives unpacked into real folders, pages
// read and written with every kind of line end, and tokens filled from real records of the
// test server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "host/sample_template.h"
#include "printing/qvprint.h"
#include "printing/qvprint_limits.h"
#include "tests/printing/report_fixture.h"
#include "tests/support/files.h"
#include "tests/support/local_time_zone.h"

using namespace reporttest;
using qvtest::ReadFile;
using qvtest::WriteFile;

namespace {

// Each test gets a frame of its own, because gtest builds a new fixture object per test. The tests
// drive the frame's steps one by one: UnpackTemplate writes an archive's files to a folder,
// LoadTemplate reads the page into TemplateText, SubstituteTemplate turns TemplateText and a
// record into ReportText, and SaveReport writes ReportText out. These two members carry the page
// from step to step, so a step sees what the one before it left. Cases looped over inside one test
// share the frame, and several of them plant old text to show that it is replaced.
class ReportTemplate : public testing::Test {
protected:
    TQvReportFrame frame{nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440)};

    // Fills text from the record and returns the page.
    std::string Fill(const std::string& text, const IBPP::Statement& record)
    {
        // Sets the text directly instead of through LoadTemplate, so line ends stay as the case
        // wrote them and a last line may stay open. ReportText has to start afresh in
        // SubstituteTemplate, or the second case of a loop would also hold the first one's page.
        frame.TemplateText = Wx(text);
        frame.SubstituteTemplate(record);
        return Utf8(frame.ReportText);
    }
};

// ---- unpacking -------------------------------------------------------------------------

struct UnpackCase {
    const char* label;
    std::vector<ZipEntry> entries;
    // The expected result of UnpackTemplate. It is true as soon as a top-level file with a dot was
    // copied, even when the archive has no template.html; a missing page shows up later, in
    // LoadTemplate.
    bool opened;
    // Compared as a whole with FileNames, so the order counts: names are sorted, logo.png before
    // template.html, although the first case packs the page first.
    std::vector<std::string> files;   // what the work folder then holds
};

TEST_F(ReportTemplate, UnpackCopiesOnlyTopLevelFilesWithADot)
{
    // The picture's content is given with its length, 10, because it holds a zero byte at which a
    // plain C string would end. The byte after the zero shows that the copy does not stop there
    // either.
    const std::vector<UnpackCase> cases = {
        {"page, picture, dotless file, folders (one named with a dot) and nested files",
         {{"template.html", "top page"},
          {"logo.png", std::string("\x89PNG\r\n\x1a\n\0\xff", 10)},
          {"README", "not copied"},
          {"pics/", ""},
          {"pics/inner.png", "nested"},
          {"pics.d/", ""},
          {"pics.d/deep.png", "nested"},
          {"sub/template.html", "nested page"}},
         true,
         {"logo.png", "template.html"}},
        {"the page alone", {{"template.html", ""}}, true, {"template.html"}},
        {"no page: the picture is still copied", {{"logo.png", "png"}}, true, {"logo.png"}},
        {"only dotless and nested names", {{"README", "x"}, {"docs/a.txt", "y"}}, false, {}},
        {"an empty archive", {}, false, {}},
    };
    for (const UnpackCase& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string archive = NewFolder("zip") + "template.zip";
        WriteZip(archive, c.entries);
        const std::string folder = NewFolder("work");
        EXPECT_EQ(frame.UnpackTemplate(Wx(archive), Wx(folder)), c.opened);
        // Checked for refused archives too: they must leave the folder empty here.
        EXPECT_EQ(FileNames(folder), c.files);
        // Top-level files arrive byte for byte; a nested page never replaces the top one.
        for (const ZipEntry& entry : c.entries) {
            // Nested entries are skipped, since their bare name could match a top-level file, and
            // README is skipped because it was not copied. What remains is compared with its own
            // entry, so "nested page" landing in template.html instead of "top page" would fail.
            if (entry.name.find('/') == std::string::npos && FileExists(folder + entry.name)) {
                EXPECT_EQ(ReadFile(folder + entry.name), entry.content) << entry.name;
            }
        }
    }
}

TEST_F(ReportTemplate, UnpackRefusesWhatIsNoArchive)
{
    const std::string dir = NewFolder("bad");
    WriteFile(dir + "text.zip", "<html>not an archive</html>\n");
    // The length 8 keeps the three zero bytes in the string. The file then begins as a zip entry
    // does but ends before the entry is complete, so looking at the first bytes alone would not be
    // enough to refuse it.
    WriteFile(dir + "cut.zip", std::string("PK\x03\x04\x14\0\0\0", 8) + "cut short");
    WriteFile(dir + "empty.zip", "");
    // The file missing.zip is not written above; it stands for a path that cannot be opened.
    for (const char* name : {"text.zip", "cut.zip", "empty.zip", "missing.zip"}) {
        SCOPED_TRACE(name);
        const std::string folder = NewFolder("work");
        EXPECT_FALSE(frame.UnpackTemplate(Wx(dir + name), Wx(folder)));
        EXPECT_TRUE(FileNames(folder).empty());
    }
}

// Adds up the sizes of the files that FileNames lists in the folder, to measure what an unpacking
// left on the disk whether it succeeded or not.
uintmax_t BytesIn(const std::string& folder)
{
    uintmax_t total = 0;
    for (const std::string& name : FileNames(folder))
        total += std::filesystem::file_size(folder + name);
    return total;
}

TEST_F(ReportTemplate, UnpackRefusesDamagedEntriesAndMoreThanTheLargestTemplate)
{
    std::string page;
    for (int i = 0; i < 2000; i++)
        page += "<p>line " + std::to_string(i) + "</p>\n";
    // The order matters to the cases below, which break a stream by its index: with entry 0 broken
    // the very first file fails, with entry 1 broken logo.png has already been read in full.
    const std::vector<ZipEntry> good = {{"logo.png", "a picture"}, {"template.html", page}};
    // Splitting the limit over two entries shows that the sum counts, not the size of one file.
    // The second entry takes the limit minus half, so the two add up exactly even if the limit is
    // odd; one byte more is then refused although both files are far below the limit.
    const size_t half = kLargestUnpackedTemplate / 2;
    const std::string bomb = BlackPng(kBombSide, kBombSide);
    struct Case {
        const char* label;
        std::string zip;
        bool opened;
    };
    const std::vector<Case> cases = {
        {"a good template", ZipBytes(good), true},
        {"bad checksums", WithBadChecksums(ZipBytes(good)), false},
        {"a broken compressed stream in the first entry", WithBrokenStream(ZipBytes(good), 0),
         false},
        {"a broken compressed stream after a good entry", WithBrokenStream(ZipBytes(good), 1),
         false},
        {"exactly the largest template",
         ZipBytes({{"template.html", std::string(half, ' ')},
                   {"logo.png", std::string(kLargestUnpackedTemplate - half, '\0')}}),
         true},
        {"one byte more, in two entries",
         ZipBytes({{"template.html", std::string(half, ' ')},
                   {"logo.png", std::string(kLargestUnpackedTemplate - half + 1, '\0')}}),
         false},
        {"a page of 64 MiB", ZipBytes({{"template.html", std::string(size_t(64) << 20, ' ')}}),
         false},
        // What a picture costs to show is judged where the page shows it, with the toolkit's
        // decoders in mind, not here: a picture bomb that no page shows harms nobody.
        {"a picture bomb", ZipBytes({{"template.html", page}, {"bomb.png", bomb}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string dir = NewFolder("zip");
        WriteFile(dir + "template.zip", c.zip);
        const std::string folder = NewFolder("work");
        // A refused archive may leave some files behind, for instance the good entry before a
        // broken one. Only the result and the number of bytes are fixed here, so a caller has to
        // go by the result and not by what lies in the folder.
        EXPECT_EQ(frame.UnpackTemplate(Wx(dir + "template.zip"), Wx(folder)), c.opened);
        // Never more on the disk than the largest template.
        EXPECT_LE(BytesIn(folder), kLargestUnpackedTemplate);
    }
}

TEST_F(ReportTemplate, UnpackOpensAPathHoldingHashAndPercent)
{
    // In a location of the toolkit's file system # starts an inner part, as in a.zip#zip:page, a
    // colon ends a protocol, and %41 stands for the letter A. A path passed on unescaped would
    // look for bA.zip instead of b%41.zip, or for an entry inside a file named "d ".
    for (const char* name : {"a#1.zip", "b%41.zip", "c%.zip", "d #zip:x.zip", "e:f.zip"}) {
        SCOPED_TRACE(name);
        // The folder's name has the same characters, so escaping just the file name would not do.
        const std::string dir = NewFolder("zip") + "in #2%25 folder/";
        std::filesystem::create_directories(dir);
        WriteZip(dir + name, {{"template.html", "page"}, {"logo.png", "png"}});
        const std::string folder = NewFolder("work");
        EXPECT_TRUE(frame.UnpackTemplate(Wx(dir + name), Wx(folder)));
        EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"logo.png", "template.html"}));
        EXPECT_EQ(ReadFile(folder + "template.html"), "page");
    }
}

TEST_F(ReportTemplate, UnpackReplacesTheFilesOfAnEarlierRun)
{
    const std::string archive = NewFolder("zip") + "template.zip";
    WriteZip(archive, {{"template.html", "new"}, {"style.css", "p{}"}});
    const std::string folder = NewFolder("work");
    // The old page is longer than the new one on purpose: writing over it without cutting the file
    // first would leave "newolder and longer page".
    WriteFile(folder + "template.html", "an older and longer page");
    // This name is not in the archive, so its survival shows that unpacking replaces files by name
    // and does not clear the folder.
    WriteFile(folder + "other.txt", "kept");
    ASSERT_TRUE(frame.UnpackTemplate(Wx(archive), Wx(folder)));
    EXPECT_EQ(ReadFile(folder + "template.html"), "new");
    EXPECT_EQ(ReadFile(folder + "style.css"), "p{}");
    EXPECT_EQ(ReadFile(folder + "other.txt"), "kept");
}

TEST_F(ReportTemplate, SampleTemplateHoldsThePageTheLogoAndEntriesThatStayBehind)
{
    const std::string archive = NewFolder("zip") + "sample.zip";
    qvsample::WriteSampleTemplate(archive);
    const std::string folder = NewFolder("work");
    ASSERT_TRUE(frame.UnpackTemplate(Wx(archive), Wx(folder)));
    EXPECT_EQ(FileNames(folder), (std::vector<std::string>{"logo.png", "template.html"}));
    // Compares the unpacked files with the sample's source folder, so the packing and the
    // unpacking together must not change a byte.
    for (const char* name : qvsample::kSampleTemplateFiles)
        EXPECT_EQ(ReadFile(folder + name),
                  ReadFile(std::string(QV_SAMPLE_TEMPLATE_DIR "/") + name)) << name;

    // Every token of the sample names a column of the sample's DB_MEAS (the record's values
    // hold no token themselves), and its graph placeholder becomes the graph tag.
    ASSERT_TRUE(frame.LoadTemplate(Wx(folder + "template.html")));
    // The record named empty is used because a full record's REMARK holds "$(SERIAL) vec_graph" as
    // plain text, which would trip the search for "$(" below. A token without a matching column
    // stays as written, and that search finds it.
    frame.SubstituteTemplate(FetchRecord("DB_MEAS", TestRecords().empty));
    const std::string page = Utf8(frame.ReportText);
    EXPECT_EQ(page.find("$("), std::string::npos) << page;
    EXPECT_NE(page.find("<td>A17</td>"), std::string::npos);
    EXPECT_NE(page.find("<VEC src=\"VEC_GRAPH\" width=\"600\" height=\"300\" align=\"center\">"),
              std::string::npos);
    EXPECT_NE(page.find("<img src=\"logo.png\""), std::string::npos);
}

// ---- reading and writing the page ------------------------------------------------------

TEST_F(ReportTemplate, PageLineEndsBecomeLfAndTheSavedPageEndsWithCrLf)
{
    struct Case {
        const char* label;
        std::string file;
        std::string text;    // TemplateText
    };
    // CR LF counts as one line end, a lone CR or LF as one each. In the mixed case "a", CR LF, LF
    // gives a and a blank line, then "b", CR, CR gives b and a blank line. An open last line gets
    // its LF, while an empty file stays empty and gets none.
    const std::vector<Case> cases = {
        {"CR LF", "<p>a</p>\r\n<p>b</p>\r\n", "<p>a</p>\n<p>b</p>\n"},
        {"LF, last line open", "a\nb", "a\nb\n"},
        {"CR", "a\rb\r", "a\nb\n"},
        {"mixed, with blank lines", "a\r\n\nb\r\rc\n", "a\n\nb\n\nc\n"},
        {"UTF-8", "Ji\xC5\x99\xC3\xAD \xC2\xB0" "C\r\n", "Ji\xC5\x99\xC3\xAD \xC2\xB0" "C\n"},
        {"empty", "", ""},
        // The byte-order mark is no part of the page, and it is not saved.
        {"a byte-order mark", "\xEF\xBB\xBF<p>a</p>\r\n", "<p>a</p>\n"},
        {"a byte-order mark alone", "\xEF\xBB\xBF", ""},
        {"a zero byte", std::string("a\0b\n", 4), std::string("a\0b\n", 4)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string path = NewFolder("page") + "template.html";
        WriteFile(path, c.file);
        // Old text in the member shows that loading replaces it, also when the file is empty and
        // there is nothing to put in its place.
        frame.TemplateText = wxT("left over");
        ASSERT_TRUE(frame.LoadTemplate(Wx(path)));
        EXPECT_EQ(Utf8(frame.TemplateText), c.text);

        // The page as one line: UTF-8 without a byte-order mark, inner LFs kept, CR LF last.
        frame.ReportText = frame.TemplateText;
        ASSERT_TRUE(frame.SaveReport(Wx(path)));
        // The final CR LF comes on top of the page's own last LF, so "a\nb\n" is saved as a, LF,
        // b, LF, CR, LF, and an empty page as just CR LF.
        EXPECT_EQ(ReadFile(path), c.text + "\r\n");
    }
}

TEST_F(ReportTemplate, OnlyARegularFileOfUtf8TextIsReadAsThePage)
{
    const std::string dir = NewFolder("page");
    WriteFile(dir + "page.html", "<p>page</p>\n");
    // The literal is split before C because C is a hex digit: unsplit, the escape would run on and
    // take it in.
    WriteFile(dir + "latin1.html", "<p>20 \xB0" "C</p>\n");
    // The byte C5 opens a two-byte character, but "<" follows, which cannot continue it.
    WriteFile(dir + "cut.html", "<p>Ji\xC5</p>\n");
    // The link leads to a page that would load without trouble, so it can be refused only for
    // being a link.
    std::filesystem::create_symlink(dir + "page.html", dir + "link.html");
    // Opening a pipe for reading normally waits for a writer, and none comes here. LoadTemplate
    // has to return false instead of hanging the test.
    ASSERT_EQ(mkfifo((dir + "pipe.html").c_str(), 0600), 0);
    std::filesystem::create_directory(dir + "folder.html");
    struct Case {
        const char* name;
        bool notUtf8;
    };
    for (const Case& c : {Case{"latin1.html", true}, Case{"cut.html", true},
                          Case{"link.html", false}, Case{"pipe.html", false},
                          Case{"folder.html", false}, Case{"missing.html", false}}) {
        SCOPED_TRACE(c.name);
        frame.TemplateText = wxT("left over");
        // Starts as the opposite of the expected value, so a flag that LoadTemplate leaves unset
        // fails the check in both directions.
        bool notUtf8 = !c.notUtf8;
        EXPECT_FALSE(frame.LoadTemplate(Wx(dir + c.name), &notUtf8));
        EXPECT_EQ(notUtf8, c.notUtf8);
        EXPECT_TRUE(frame.TemplateText.empty());
    }
    EXPECT_EQ(ReadFile(dir + "page.html"), "<p>page</p>\n");
}

TEST_F(ReportTemplate, MissingPageAndUnwritablePageAreReported)
{
    const std::string folder = NewFolder("page");
    frame.TemplateText = wxT("left over");
    EXPECT_FALSE(frame.LoadTemplate(Wx(folder + "template.html")));
    EXPECT_TRUE(frame.TemplateText.empty());

    frame.ReportText = wxT("<p>filled</p>\n");
    EXPECT_FALSE(frame.SaveReport(Wx(folder + "no such folder/template.html")));
    // The path exists but is a folder, a different failure from the missing parent folder above.
    EXPECT_FALSE(frame.SaveReport(Wx(folder)));   // a folder, not a file
}

// ---- filling ---------------------------------------------------------------------------

struct FillCase {
    std::string text;
    std::string page;
};

TEST_F(ReportTemplate, TokensAreWholeWordsBetweenTheEightDelimiters)
{
    // A token counts only if it is a whole word: in "$(SERIAL)," the comma belongs to the word, so
    // it matches no column. The case that drops the last word needs text set directly, since
    // LoadTemplate ends a non-empty page with LF.
    std::vector<FillCase> cases = {
        {"<td>$(serial)</td>\n", "<td>12345678</td>\n"},
        {"<td>$(Serial)</td><td>$(SERIAL)</td>\n", "<td>12345678</td><td>12345678</td>\n"},
        {"Serial: $(SERIAL).\n", "Serial: $(SERIAL).\n"},
        {"$(SERIAL), $(NOSUCH) $() (SERIAL) $SERIAL $(SERIAL $ (SERIAL)\n",
         "$(SERIAL), $(NOSUCH) $() (SERIAL) $SERIAL $(SERIAL $ (SERIAL)\n"},
        // A word at the very end without a delimiter after it is dropped.
        {"abc $(SERIAL)", "abc "},
        {"", ""},
    };
    // The std::string leaves out the literal's closing zero; looping over the literal itself would
    // add it as a ninth delimiter.
    for (char d : std::string(" \n\r\t><=\""))
        cases.push_back({std::string("a") + d + "$(SERIAL)" + d + "\n",
                         std::string("a") + d + "12345678" + d + "\n"});
    // These characters do not part words. For the comma the text has the words "$(SERIAL),", ","
    // and ",$(SERIAL)", and all three stay as they are.
    for (char c : std::string("'/&;,.:"))
        cases.push_back({std::string(" $(SERIAL)") + c + " " + c + "$(SERIAL)\n",
                         std::string(" $(SERIAL)") + c + " " + c + "$(SERIAL)\n"});
    const IBPP::Statement record = FetchRecord("DB_MEAS", TestRecords().full);
    for (const FillCase& c : cases)
        EXPECT_EQ(Fill(c.text, record), c.page) << "template: " << c.text;
}

TEST_F(ReportTemplate, GraphPlaceholderBecomesTheGraphTag)
{
    // Whether an img word belongs to the graph shows only when vec_graph is read after it, so the
    // expected pages have a word changed that was already passed. In the last case "img/" and
    // "vec_graph." are words of their own, as neither the slash nor the dot is a delimiter.
    const std::vector<FillCase> cases = {
        {"<img src=\"vec_graph\" width=\"600\" height=\"300\" align=\"center\">\n",
         "<VEC src=\"VEC_GRAPH\" width=\"600\" height=\"300\" align=\"center\">\n"},
        {"<img src=\"vec_graph\" width=400 height=200>\n",
         "<VEC src=\"VEC_GRAPH\" width=400 height=200>\n"},
        // Upper-case IMG is no img word: only the source changes.
        {"<IMG SRC=\"vec_graph\">\n", "<IMG SRC=\"VEC_GRAPH\">\n"},
        // The most recent img word is rewritten, even that of an earlier tag.
        {"<img src=\"logo.png\"> the vec_graph word\n",
         "<VEC src=\"logo.png\"> the VEC_GRAPH word\n"},
        {"<img src=\"a.png\"><img src=\"vec_graph\">\n",
         "<img src=\"a.png\"><VEC src=\"VEC_GRAPH\">\n"},
        {"<p>vec_graph</p>\n", "<p>VEC_GRAPH</p>\n"},
        {"<p>vec_graph.</p> <img/ src=vec_graph>\n", "<p>vec_graph.</p> <img/ src=VEC_GRAPH>\n"},
    };
    const IBPP::Statement record = FetchRecord("DB_MEAS", TestRecords().full);
    for (const FillCase& c : cases)
        EXPECT_EQ(Fill(c.text, record), c.page) << "template: " << c.text;
}

TEST_F(ReportTemplate, ValuesAreInsertedAsTheyAreAndNeverScannedAgain)
{
    // The REMARK case puts an img tag before a value that reads "$(SERIAL) vec_graph". If the
    // inserted value were scanned again, the serial number would appear in it and the earlier img
    // would turn into VEC.
    const std::vector<FillCase> cases = {
        {"<p>$(NOTE)</p>\n", std::string("<p>") + kFullNote + "</p>\n"},
        {"<img src=x> <p>$(REMARK)</p>\n", "<img src=x> <p>$(SERIAL) vec_graph</p>\n"},
        {"<td>$(OPERATOR)</td>\n", std::string("<td>") + kFullOperator + "</td>\n"},
        {"<td>$(ID)</td><td>$(GROUP_ID)</td><td>$(MEAS_MODE)</td><td>$(TEMPERATURE)</td>\n",
         "<td>" + std::to_string(TestRecords().full) + "</td><td>1</td><td>3</td><td>2.50</td>\n"},
    };
    const IBPP::Statement record = FetchRecord("DB_MEAS", TestRecords().full);
    for (const FillCase& c : cases)
        EXPECT_EQ(Fill(c.text, record), c.page) << "template: " << c.text;
}

TEST_F(ReportTemplate, NullColumnsGiveZeroOrNothingAndTheFillingGoesOn)
{
    const IBPP::Statement record = FetchRecord("DB_MEAS", TestRecords().empty);
    // The serial number at the end is not null; finding A17 there shows that the nulls before it
    // did not end the filling.
    EXPECT_EQ(Fill("<i>$(MEAS_MODE)</i><i>$(TEMPERATURE)</i><i>$(OPERATOR)</i>"
                   "<i>$(DOWNLOADED)</i><i>$(NOTE)</i> $(SERIAL)\n",
                   record),
              "<i>0</i><i>0.00</i><i></i><i></i><i></i> A17\n");
}

TEST_F(ReportTemplate, WithoutARecordTheTokensStayAsWritten)
{
    // A default statement belongs to no database and has no columns to ask for. The filling must
    // cope with it, and the graph placeholder is still replaced because it needs no record.
    EXPECT_EQ(Fill("<td>$(SERIAL)</td> vec_graph\n", IBPP::Statement()),
              "<td>$(SERIAL)</td> VEC_GRAPH\n");
}

TEST_F(ReportTemplate, ADatabaseFailureCutsThePageBeforeTheTokenBeingFilled)
{
    const IBPP::Statement record = FetchRecord("DB_MEAS", TestRecords().unreadable);
    // SERIAL is filled, then reading CHECKED throws. The page keeps the text up to that token,
    // "<p>" included, and NOTE is not reached although it could be read.
    frame.TemplateText = wxT("<p>$(SERIAL)</p>\n<p>$(CHECKED)</p><p>$(NOTE)</p>\n");
    // The exception reaches the caller, but ReportText keeps the part already filled, so the
    // caller can still save it.
    EXPECT_THROW(frame.SubstituteTemplate(record), IBPP::Exception);
    EXPECT_EQ(Utf8(frame.ReportText), "<p>12345678</p>\n<p>");
}

TEST_F(ReportTemplate, FillingStopsOnceThePageOutgrowsTheLargestPage)
{
    const IBPP::Statement record = FetchRecord("DB_MEAS", TestRecords().full);
    // Exactly the largest page: filled whole.
    const std::string largest = std::string(kLargestFilledPage - 1, 'a') + "\n";
    EXPECT_EQ(Fill(largest, record).size(), kLargestFilledPage);

    // A short template whose tokens would make it far longer: the filling stops within
    // one value of the largest page.
    std::string tokens;
    // The token and its space take 8 characters, so the template ends just past half the limit and
    // is itself well under it. It passes the limit only if the note is some 16 characters or
    // longer, at least doubling each token.
    while (tokens.size() < kLargestFilledPage / 2)
        tokens += "$(NOTE) ";
    tokens += "\n";
    const size_t filled = Fill(tokens, record).size();
    // The page may pass the limit by one value and the delimiter after it, because the filling
    // stops between words and does not cut a value. Being longer than the limit also tells a
    // stopped page from one that fits exactly.
    EXPECT_GT(filled, kLargestFilledPage);
    EXPECT_LE(filled, kLargestFilledPage + std::string(kFullNote).size() + 1);
}

TEST_F(ReportTemplate, TimesInTheHourThatTheLocalClocksSkipAreFilledAsStored)
{
    // Declared first so that the zone is in force while the record is fetched and its times are
    // turned into text. On the last Sunday of March the clocks there jump from 02:00 to 03:00, so
    // 02:30 does not exist as a local time.
    qvtest::LocalTimeZone prague("Europe/Prague");
    const IBPP::Statement record = FetchRecord("DB_MEAS", TestRecords().springForward);
    // The first pair names its type so that the list's element type can be deduced; the second
    // then converts to it.
    for (const auto& [column, time] : {std::pair<const char*, const char*>{"DATE_TIME", "02:30"},
                                       {"DOWNLOADED", "02:59"}}) {
        SCOPED_TRACE(column);
        wxString value;
        ASSERT_TRUE(frame.FindTokenCol(record, Wx(column), &value));
        const std::string text = Utf8(value);
        EXPECT_NE(text.find(time), std::string::npos) << text;
        // A conversion through local time would typically turn 02:30 into 03:30. Parts of the text
        // are searched instead of the whole, because the date's format depends on the locale.
        EXPECT_EQ(text.find("03:"), std::string::npos) << text;
        EXPECT_NE(text.find("31"), std::string::npos) << text;
    }
}

// ---- value texts by column type ----------------------------------------------------------

TEST_F(ReportTemplate, ValueTextsByColumnType)
{
    const wxDateTime day(11, wxDateTime::Jun, 2024);
    // Built from hour, minute, second and millisecond, so its date is today's. That does no harm,
    // as only FormatTime is taken from it.
    const wxDateTime time(7, 8, 9, 0);
    struct Case {
        const char* table;
        int id;
        const char* column;
        wxString value;
    };
    const Records& r = TestRecords();
    // Expected dates and times go through the same wxDateTime formatting, so they hold in any
    // locale. The B value is 2 to the power of 53 plus 1, which a double cannot hold: going
    // through one would give a last digit of 2. Column names match in any case, and the BL and AR
    // columns are found but give no text.
    const std::vector<Case> cases = {
        {"DB_MEAS", r.full, "meas_mode", wxT("3")},
        {"DB_MEAS", r.empty, "MEAS_MODE", wxT("0")},
        {"DB_MEAS", r.full, "TEMPERATURE", wxT("2.50")},
        {"DB_MEAS", r.empty, "TEMPERATURE", wxT("0.00")},
        {"DB_MEAS", r.full, "OPERATOR", Wx(kFullOperator)},
        {"DB_MEAS", r.empty, "OPERATOR", wxString()},
        {"DB_MEAS", r.full, "DATE_TIME",
         FullDateTime().FormatDate() + wxT(" ") + FullDateTime().FormatTime()},
        {"DB_MEAS", r.full, "Downloaded",
         FullDownloaded().FormatDate() + wxT(" ") + FullDownloaded().FormatTime()},
        {"DB_MEAS", r.empty, "DOWNLOADED", wxString()},
        {"VALUE_TYPES", r.types, "S", wxT("-7")},
        {"VALUE_TYPES", r.types + 1, "S", wxT("0")},
        {"VALUE_TYPES", r.types, "B", wxT("9007199254740993")},
        {"VALUE_TYPES", r.types + 1, "B", wxT("0")},
        {"VALUE_TYPES", r.types, "D", wxT("3.14")},
        {"VALUE_TYPES", r.types + 1, "D", wxT("0.00")},
        {"VALUE_TYPES", r.types, "DT", day.FormatDate()},
        {"VALUE_TYPES", r.types + 1, "DT", wxString()},
        {"VALUE_TYPES", r.types, "TM", time.FormatTime()},
        {"VALUE_TYPES", r.types + 1, "TM", wxString()},
        {"VALUE_TYPES", r.types, "BL", wxString()},
        {"VALUE_TYPES", r.types, "AR", wxString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column + " of " + std::to_string(c.id));
        // The old value must be overwritten even when the column gives an empty text.
        wxString value = wxT("before");
        // True means that the column exists, not that it holds something: null columns give true
        // as well.
        EXPECT_TRUE(frame.FindTokenCol(FetchRecord(c.table, c.id), Wx(c.column), &value));
        EXPECT_EQ(Utf8(value), Utf8(c.value));
    }

    wxString value = wxT("kept");
    // An unknown or empty name gives false and leaves the value alone, which is how a caller tells
    // it from a null column.
    EXPECT_FALSE(frame.FindTokenCol(FetchRecord("DB_MEAS", r.full), wxT("NO_SUCH"), &value));
    EXPECT_FALSE(frame.FindTokenCol(FetchRecord("DB_MEAS", r.full), wxT(""), &value));
    EXPECT_EQ(value, wxT("kept"));
}

}  // namespace
