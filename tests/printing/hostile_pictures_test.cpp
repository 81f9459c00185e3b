// Pictures that a report page makes the HTML engine decode: real pictures of every format
// the toolkit reads, harmless and hostile, in the template, at absolute paths and file
// URLs, and inside archives; judged on their own, through the real report run in both
// modes, and by the peak memory of a run in a child process.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/gifdecod.h>
#include <wx/html/htmlwin.h>
#include <wx/html/htmprint.h>
#include <wx/mstream.h>

#include "graphs/assaygraph.h"
#include "plugin/globals.h"
#include "printing/qvprint_limits.h"
#include "printing/qvprint_picture_sizes.h"
#include "printing/qvprint_pictures.h"
#include "tests/printing/child_memory.h"
#include "tests/printing/offscreen_printout.h"
#include "tests/printing/picture_files.h"
#include "tests/printing/report_run_support.h"
#include "tests/support/files.h"
#include "tests/support/modal_windows.h"

using namespace reporttest;
using namespace picturetest;
using qvtest::ReadFile;
using qvtest::WriteFile;

namespace {

const int kStart = 9 * 3600;
const int kEnd = 9 * 3600 + 45 * 60;
const wxString kUnopened = wxT("Report template file could not be opened!");

std::string Page(const std::string& body)
{
    return "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
           "charset=utf-8\"></head><body>" + body + "</body></html>\n";
}

// Where a page finds a picture, and the template that puts it there.
enum class Place { Template, AbsolutePath, FileUrl, InnerArchive, OtherArchive, OtherArchiveUrl };

const char* Name(Place place)
{
    switch (place) {
    case Place::Template: return "a file of the template";
    case Place::AbsolutePath: return "an absolute path";
    case Place::FileUrl: return "a file: URL";
    case Place::InnerArchive: return "an archive inside the template";
    case Place::OtherArchive: return "another archive on disk";
    case Place::OtherArchiveUrl: return "another archive by its file: URL";
    }
    return "";
}

const Place kPlaces[] = {Place::Template, Place::AbsolutePath, Place::FileUrl,
                         Place::InnerArchive, Place::OtherArchive, Place::OtherArchiveUrl};

// The source of the picture named `name` put at `place`; the template's entries get what
// the page needs beside it.
std::string PlacePicture(Place place, const std::string& name, const std::string& bytes,
                         std::vector<ZipEntry>* entries)
{
    const std::string outside = NewFolder("shared");
    switch (place) {
    case Place::Template:
        entries->push_back({name, bytes});
        return name;
    case Place::AbsolutePath:
        WriteFile(outside + name, bytes);
        return outside + name;
    case Place::FileUrl:
        WriteFile(outside + name, bytes);
        return Utf8(wxFileSystem::FileNameToURL(wxFileName(Wx(outside + name))));
    case Place::InnerArchive:
        entries->push_back({"inner.zip", ZipBytes({{name, bytes}})});
        return "inner.zip#zip:" + name;
    case Place::OtherArchive:
        WriteZip(outside + "other.zip", {{name, bytes}});
        return outside + "other.zip#zip:" + name;
    case Place::OtherArchiveUrl:
        WriteZip(outside + "other.zip", {{name, bytes}});
        return Utf8(wxFileSystem::FileNameToURL(wxFileName(Wx(outside + "other.zip")))) +
               "#zip:" + name;
    }
    return name;
}

// A template whose page shows the picture at `place` in `tags` image tags.
std::string PictureTemplate(Place place, const std::string& name, const std::string& bytes,
                            int tags = 1)
{
    std::vector<ZipEntry> entries;
    const std::string source = PlacePicture(place, name, bytes, &entries);
    std::string body = "<p>Protocol</p>";
    for (int i = 0; i < tags; i++)
        body += "<img src=\"" + source + "\">";
    entries.push_back({"template.html", Page(body)});
    const std::string archive = NewFolder("zip") + "pictures.zip";
    WriteZip(archive, entries);
    return archive;
}

// Whether the run would let the pictures of the template's page be decoded: the page
// unpacked as the run unpacks it and judged where it lies.
bool Fits(const std::string& archive)
{
    TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(320, 440));
    const std::string folder = NewFolder("work");
    if (!frame.UnpackTemplate(Wx(archive), Wx(folder)))
        throw std::runtime_error("the template did not unpack");
    const std::string page = ReadFile(folder + "template.html");
    return PagePicturesFit(Wx(page), Wx(folder + "template.html"));
}

struct Kind {
    const char* label;
    std::string name;
    std::string bytes;
    bool fits;
};

// Harmless pictures of each format, pictures that promise too much, and pictures whose
// decoded size no header tells.
const std::vector<Kind>& Kinds()
{
    static const std::vector<Kind> kinds = [] {
        const uint32_t wide = 5000;
        const uint32_t high = static_cast<uint32_t>(kLargestPicturePixels / wide);
        return std::vector<Kind>{
            {"a small PNG", "logo.png", RedPng(), true},
            {"a PNG of exactly the budget", "big.png", BlackPng(wide, high), true},
            {"a PNG of one row more", "big.png", BlackPng(wide, high + 1), false},
            {"a PNG bomb", "bomb.png", BlackPng(kBombSide, kBombSide), false},
            {"a PNG bomb under a name of no picture", "bomb.dat",
             BlackPng(kBombSide, kBombSide), false},
            {"a small PCX", "logo.pcx", Pcx(100, 100), true},
            {"a PCX of 20000 x 20000", "bomb.pcx", Pcx(20000, 20000), false},
            {"a small icon", "logo.ico", Saved(wxBITMAP_TYPE_ICO, 32, 32, 0, 128, 0), true},
            {"an icon whose bitmap says 20000 x 40000", "bomb.ico",
             Icon(1, DibHeader(20000, 40000)), false},
            {"a cursor whose bitmap says 20000 x 40000", "bomb.cur",
             Icon(2, DibHeader(20000, 40000)), false},
            {"an icon whose entry is a PNG bomb", "png.ico",
             Icon(1, BlackPng(kBombSide, kBombSide)), false},
            {"a small BMP", "logo.bmp", Bmp(50, 50), true},
            {"a BMP of 20000 x 20000", "bomb.bmp", Bmp(20000, 20000), false},
            {"a small TGA", "logo.tga", Tga(50, 50), true},
            {"a TGA of 20000 x 20000", "bomb.tga", Tga(20000, 20000), false},
            {"a small PPM", "logo.ppm", Ppm(50, 50), true},
            {"a PPM of 20000 x 20000", "bomb.ppm", Ppm(20000, 20000), false},
            {"a small JPEG", "logo.jpg", Jpeg(8, 8), true},
            {"a JPEG whose frame says 20000 x 20000", "bomb.jpg", Jpeg(20000, 20000), false},
            {"a small GIF", "logo.gif", Gif(32, 32, 1), true},
            {"a GIF of two frames of 5000 x 5000", "frames.gif", Gif(5000, 5000, 2), false},
            {"a GIF of one such frame", "frame.gif", Gif(5000, 5000, 1), true},
            {"a GIF hiding a frame of 10000 x 10000 in its data", "hidden.gif",
             GifWithHiddenFrame(10000, 10000), false},
            {"the same under a name of no GIF", "hidden.dat",
             GifWithHiddenFrame(10000, 10000), false},
            // No header of these tells what decoding them takes.
            {"a small TIFF", "logo.tif", Saved(wxBITMAP_TYPE_TIFF, 8, 8, 0, 0, 0), false},
            {"a small XPM", "logo.xpm", Saved(wxBITMAP_TYPE_XPM, 8, 8, 0, 0, 0), false},
            {"no picture at all", "notes.txt", "plain words, no picture", true},
        };
    }();
    return kinds;
}

TEST(HostilePictures, EachKindOfPictureIsJudgedAsTheToolkitDecodesItWhereverItLies)
{
    for (const Kind& kind : Kinds()) {
        for (Place place : kPlaces) {
            SCOPED_TRACE(std::string(kind.label) + " at " + Name(place));
            EXPECT_EQ(Fits(PictureTemplate(place, kind.name, kind.bytes)), kind.fits);
        }
    }
}

TEST(HostilePictures, EveryTagThatShowsAPictureCountsAgainstOneBudget)
{
    // 36 million pixels: one is within the budget, two of any kind are not.
    const std::string pcx = Pcx(6000, 6000);
    const std::string tga = Tga(6000, 6000);
    struct Case {
        const char* label;
        std::string body;
        bool fits;
    };
    const std::vector<Case> cases = {
        {"one tag", "<img src=\"a.pcx\">", true},
        {"three tags of one picture", "<img src=\"a.pcx\"><img src=\"a.pcx\"><img src=a.pcx>",
         false},
        {"two pictures of different formats", "<img src=\"a.pcx\"><img src=\"b.tga\">", false},
        {"a picture and a page background", "<body background=\"b.tga\"><img src=\"a.pcx\">",
         false},
        {"upper case, single quotes and an entity",
         "<IMG SRC='a.pcx'><img src=\"&#97;.pcx\">", false},
        {"a tag without a source and a graph tag", "<img alt=x><img src=\"a.pcx\">"
                                                   "<VEC src=\"VEC_GRAPH\">", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string archive = NewFolder("zip") + "tags.zip";
        WriteZip(archive, {{"a.pcx", pcx}, {"b.tga", tga}, {"template.html", Page(c.body)}});
        EXPECT_EQ(Fits(archive), c.fits);
    }
    // The engine copies an archive entry aside for every tag that shows it: 5 MiB of a
    // small picture's entry in six tags is within what a template may hold, in seven not.
    std::string padded = RedPng(8);
    padded.resize(size_t(5) << 20, '\0');
    for (int tags : {6, 7}) {
        SCOPED_TRACE(std::to_string(tags) + " tags of an archived picture");
        EXPECT_EQ(Fits(PictureTemplate(Place::InnerArchive, "padded.png", padded, tags)),
                  tags == 6);
    }
    // Sources that are no regular files are never opened, by the engine or here: a pipe
    // nobody writes would hang the run, a device would never end.
    const std::string pipe = NewFolder("pipe") + "logo.png";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string devices = NewFolder("zip") + "devices.zip";
    WriteZip(devices, {{"template.html",
                        Page("<img src=\"/dev/zero\"><img src=\"" + pipe + "\">")}});
    EXPECT_TRUE(Fits(devices));
    // A page background alone is judged like a picture.
    const std::string archive = NewFolder("zip") + "background.zip";
    WriteZip(archive, {{"bomb.pcx", Pcx(20000, 20000)},
                       {"template.html", Page("<body BACKGROUND=\"bomb.pcx\"><p>x</p>")}});
    EXPECT_FALSE(Fits(archive));
}

// The pixels of every frame that the toolkit's own GIF decoder keeps for the bytes.
int64_t DecoderFramePixels(const std::string& gif)
{
    wxMemoryInputStream in(gif.data(), gif.size());
    wxGIFDecoder decoder;
    if (decoder.LoadGIF(in) != wxGIF_OK)
        return -1;
    int64_t pixels = 0;
    for (unsigned frame = 0; frame < decoder.GetFrameCount(); frame++)
        pixels += int64_t(decoder.GetFrameSize(frame).x) * decoder.GetFrameSize(frame).y;
    return pixels;
}

TEST(HostilePictures, GifFramesAreCountedAsTheToolkitsDecoderReadsThem)
{
    // Real encoders' files, whose LZW codes fill and clear their tables, beside the
    // hand-made ones: the frames counted are the frames the decoder keeps.
    const std::string dir = NewFolder("gif");
    const std::string make =
        "cd " + dir + " && convert -size 300x200 xc: +noise Random -colors 200"
        " \\( +clone -resize 150x100 \\) \\( +clone \\) -loop 0 animated.gif &&"
        " convert -size 120x90 xc: +noise Random -interlace GIF interlaced.gif &&"
        " convert -size 64x64 xc:red plain.gif";
    ASSERT_EQ(std::system(make.c_str()), 0);
    const std::vector<std::pair<std::string, std::string>> gifs = {
        {"animated", ReadFile(dir + "animated.gif")},
        {"interlaced", ReadFile(dir + "interlaced.gif")},
        {"one colour", ReadFile(dir + "plain.gif")},
        {"frames of no data", Gif(300, 200, 4)},
        {"a frame hidden in another's data", GifWithHiddenFrame(3000, 2000)},
    };
    for (const auto& [label, gif] : gifs) {
        SCOPED_TRACE(label);
        wxMemoryInputStream in(gif.data(), gif.size());
        const std::optional<int64_t> counted = GifFramePixels(in);
        ASSERT_TRUE(counted.has_value());
        EXPECT_EQ(*counted, DecoderFramePixels(gif));
        EXPECT_EQ(in.TellI(), 0);
    }
    EXPECT_EQ(DecoderFramePixels(ReadFile(dir + "animated.gif")), 300 * 200 + 2 * 150 * 100);
    EXPECT_EQ(DecoderFramePixels(GifWithHiddenFrame(3000, 2000)), 1 + 3000 * 2000);
}

// ---- through the report run ------------------------------------------------------------

// Answers GTK's page setup and print dialogs with OK once a printer is selected, and
// records which came.
class PrintingDialogs {
public:
    PrintingDialogs() : source_(g_timeout_add(100, &PrintingDialogs::Poll, this)) {}
    ~PrintingDialogs() { g_source_remove(source_); }
    PrintingDialogs(const PrintingDialogs&) = delete;
    PrintingDialogs& operator=(const PrintingDialogs&) = delete;
    int shown = 0;

private:
    static gboolean Poll(gpointer data)
    {
        auto* self = static_cast<PrintingDialogs*>(data);
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item != nullptr; item = item->next) {
            GtkWidget* window = GTK_WIDGET(item->data);
            if (!gtk_widget_get_visible(window))
                continue;
            const bool ready =
                GTK_IS_PAGE_SETUP_UNIX_DIALOG(window) ||
                (GTK_IS_PRINT_UNIX_DIALOG(window) &&
                 gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(window)));
            if (ready) {
                self->shown++;
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
            }
        }
        g_list_free(windows);
        return G_SOURCE_CONTINUE;
    }
    guint source_ = 0;
};

bool IsRed(const wxImage& image, int x, int y)
{
    return image.GetRed(x, y) > 200 && image.GetGreen(x, y) < 80 && image.GetBlue(x, y) < 80;
}

long RedPixels(const wxImage& image)
{
    long red = 0;
    for (int y = 0; y < image.GetHeight(); y++)
        for (int x = 0; x < image.GetWidth(); x++)
            red += IsRed(image, x, y) ? 1 : 0;
    return red;
}

// What the preview window shows: its laid-out page drawn onto a bitmap.
wxImage DrawnPreview(wxHtmlWindow& window)
{
    wxHtmlContainerCell* cells = window.GetInternalRepresentation();
    if (cells == nullptr)
        return wxImage();
    wxBitmap bitmap(std::max(cells->GetWidth(), 1), std::clamp(cells->GetHeight(), 1, 4000));
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    wxHtmlRenderingInfo info;
    cells->Draw(dc, 0, 0, 0, INT_MAX, info);
    dc.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The process's working folder, where GTK's "Print to File" writes output.pdf, moved to a
// folder while it lives.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) : previous_(wxGetCwd())
    {
        wxSetWorkingDirectory(Wx(path));
    }
    ~WorkingFolder() { wxSetWorkingDirectory(previous_); }

private:
    wxString previous_;
};

struct RunOutcome {
    std::vector<wxString> messages;
    int previews = 0;
    int printingDialogs = 0;
    long redShown = 0;    // red pixels of the picture in the preview, or on the printed page
};

RunOutcome RunTemplate(const std::string& archive, bool preview)
{
    TestRecords();
    TempFolder tmp;
    TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(640, 480));
    ModalRecorder recorder;
    recorder.realMessageBoxes = 1;
    RunOutcome outcome;
    if (preview) {
        recorder.onReport = [&](TQvReportFrame& report) {
            outcome.redShown = RedPixels(DrawnPreview(*report.HtmlWindow));
        };
        frame.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, TestRecords().full, DB.Database,
                    Wx(archive), true);
    } else {
        const std::string out = NewFolder("printed");
        WorkingFolder cwd(out);
        PrintingDialogs dialogs;
        frame.Printing->GetPrintData()->SetPrinterName(wxT("Print to File"));
        frame.Print(GraphDay(), Wx(kFullSerial), kStart, kEnd, TestRecords().full, DB.Database,
                    Wx(archive), false);
        outcome.printingDialogs = dialogs.shown;
        if (FileExists(out + "output.pdf")) {
            const std::string command = "pdftoppm -png -r 50 -singlefile " + out +
                                        "output.pdf " + out + "page";
            wxImage page;
            if (std::system(command.c_str()) == 0 && page.LoadFile(Wx(out + "page.png")))
                outcome.redShown = RedPixels(page);
        }
    }
    for (const auto& box : recorder.boxes) {
        outcome.messages.push_back(box.message);
        EXPECT_TRUE(box.shown) << "a message box was not put on the screen";
    }
    outcome.previews = recorder.reportShown;
    EXPECT_EQ(AssayGraph, nullptr);
    return outcome;
}

TEST(HostilePictures, TheRunRefusesTooManyPixelsAndShowsHarmlessPicturesWhereverTheyLie)
{
    for (bool preview : {true, false}) {
        for (Place place : kPlaces) {
            SCOPED_TRACE(std::string(preview ? "preview, " : "printing, ") + Name(place));
            {
                SCOPED_TRACE("a PCX of 20000 x 20000");
                const RunOutcome refused =
                    RunTemplate(PictureTemplate(place, "bomb.pcx", Pcx(20000, 20000)), preview);
                EXPECT_EQ(refused.messages, std::vector<wxString>{kUnopened});
                EXPECT_EQ(refused.previews, 0);
                EXPECT_EQ(refused.printingDialogs, 0);
            }
            {
                SCOPED_TRACE("a small red PNG");
                const RunOutcome shown =
                    RunTemplate(PictureTemplate(place, "logo.png", RedPng(64)), preview);
                EXPECT_TRUE(shown.messages.empty());
                EXPECT_EQ(shown.previews, preview ? 1 : 0);
                EXPECT_EQ(shown.printingDialogs, preview ? 0 : 2);
                // 64 x 64 HTML units: all of it on screen, at 50 dpi about 33 x 33 pixels.
                EXPECT_GT(shown.redShown, preview ? 64 * 64 * 9 / 10 : 25 * 25)
                    << "the picture was not drawn";
            }
        }
    }
}

TEST(HostilePictures, TheRunRefusesOnePictureShownByManyTags)
{
    for (bool preview : {true, false}) {
        SCOPED_TRACE(preview ? "preview" : "printing");
        const RunOutcome outcome =
            RunTemplate(PictureTemplate(Place::Template, "a.pcx", Pcx(6000, 6000), 3), preview);
        EXPECT_EQ(outcome.messages, std::vector<wxString>{kUnopened});
        EXPECT_EQ(outcome.previews + outcome.printingDialogs, 0);
    }
}

// An archive entry with a bad checksum or a broken stream, inside the template or in an
// archive on disk: the engine's copy of it stops short, and decoding what was copied ended
// the host. Such a picture is damaged like an entry of the template itself.
TEST(HostilePictures, TheRunRefusesADamagedPictureInsideAnArchive)
{
    const std::string picture = RedPng(64);
    const std::string badChecksum = WithBadChecksums(ZipBytes({{"a.png", picture}}));
    const std::string brokenStream = WithBrokenStream(ZipBytes({{"a.png", picture}}), 0);
    for (bool preview : {true, false}) {
        for (const std::string* inner : {&badChecksum, &brokenStream}) {
            SCOPED_TRACE(std::string(preview ? "preview, " : "printing, ") +
                         (inner == &badChecksum ? "a bad checksum" : "a broken stream"));
            const std::string outside = NewFolder("shared");
            WriteFile(outside + "other.zip", *inner);
            for (const std::string& source :
                 {std::string("inner.zip#zip:a.png"), outside + "other.zip#zip:a.png"}) {
                SCOPED_TRACE(source);
                const std::string archive = NewFolder("zip") + "damaged.zip";
                WriteZip(archive, {{"inner.zip", *inner},
                                   {"template.html", Page("<img src=\"" + source + "\">")}});
                const RunOutcome outcome = RunTemplate(archive, preview);
                EXPECT_EQ(outcome.messages, std::vector<wxString>{kUnopened});
                EXPECT_EQ(outcome.previews + outcome.printingDialogs, 0);
            }
        }
    }
}

// ---- peak memory -----------------------------------------------------------------------

// The cases whose memory is measured, each made by the child that runs it.
std::string MemoryCase(const std::string& name)
{
    if (name == "harmless")
        return PictureTemplate(Place::Template, "logo.png", RedPng(64));
    if (name == "pcx")
        return PictureTemplate(Place::Template, "bomb.pcx", Pcx(20000, 20000));
    if (name == "icon") {
        // 8000 x 8000 with its colours and the bits of the picture and of its mask, so that
        // the decoder has pixels to decode: 64 million of them under a directory of 16 x 16.
        const std::string bits(size_t(8000) / 8 * 8000 * 2, '\0');
        return PictureTemplate(Place::Template, "bomb.ico",
                               Icon(1, DibHeader(8000, 16000) + std::string(8, '\xff') + bits));
    }
    if (name == "tags")
        return PictureTemplate(Place::Template, "a.pcx", Pcx(6000, 6000), 3);
    if (name == "background") {
        const std::string archive = NewFolder("zip") + "background.zip";
        WriteZip(archive, {{"bomb.pcx", Pcx(20000, 20000)},
                           {"template.html", Page("<body background=\"bomb.pcx\"><p>x</p>")}});
        return archive;
    }
    if (name == "inner")
        return PictureTemplate(Place::InnerArchive, "bomb.png", BlackPng(kBombSide, kBombSide));
    throw std::runtime_error("no memory case " + name);
}

// Run by a child process only: shows one case's page in either mode, by the report run
// ("run") or by the toolkit straight from the unpacked page, with no check of its pictures
// ("engine", what the run did before it judged them): the preview window, or the printout
// at 300 dpi.
TEST(HostilePicturesChild, ShowsOneCase)
{
    const std::optional<ChildCase> shown = ThisChildCase();
    if (!shown)
        GTEST_SKIP() << "run by HostilePictures.APeakOfMemory... in a child process";
    const std::string name = shown->name;
    const std::string how = shown->how;
    const bool preview = shown->preview;
    const std::string archive = MemoryCase(name);
    if (how == "run") {
        RunTemplate(archive, preview);
        return;
    }
    TQvReportFrame frame(nullptr, wxT("Report"), wxDefaultPosition, wxSize(640, 480));
    const std::string folder = NewFolder("work");
    ASSERT_TRUE(frame.UnpackTemplate(Wx(archive), Wx(folder)));
    const wxString page = wxFileSystem::FileNameToURL(wxFileName(Wx(folder + "template.html")));
    if (preview) {
        // The toolkit's own window: the report's view opens no page by its location.
        wxHtmlWindow view(&frame);
        view.LoadPage(page);
    } else {
        // A picture wider than the sheet makes the printout ask whether to print it cut.
        qvtest::ModalWindows answered;
        wxHtmlPrintout printout;
        printout.SetHtmlFile(page);
        qvtest::PrintPagesOffscreen(printout, 300, [](int, const wxImage&) {});
    }
}

TEST(HostilePictures, APeakOfMemoryOfARunStaysThatOfAHarmlessPage)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the address sanitizer reserves more address space than any cap allows";
#endif
    TestRecords();   // the child finds the test database made
    ExpectRunsPeakNearAHarmlessPage("HostilePicturesChild.ShowsOneCase",
                                    {"pcx", "icon", "tags", "background", "inner"});
}

}  // namespace
