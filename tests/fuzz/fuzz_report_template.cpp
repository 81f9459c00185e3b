// libFuzzer harness of the whole report run: any input becomes a zipped report template,
// which TQvReportFrame::Print unpacks, checks, fills from a measurement of a real database
// and shows in preview. The preview ends as soon as it opens, after its first screen has
// been drawn as the window would paint it; every message box is answered at once.
//
// Input: one byte of flags, then the template.
//   bit 0 set    the rest is the archive's bytes, as they are
//   bit 0 clear  the rest is the page ("template.html"), followed by any number of files,
//                each introduced by the line "\n#entry NAME\n" (a NAME ending in "/" is a
//                folder); the archive is written with the toolkit's zip writer
//   bit 1        the entries are stored rather than deflated
//   bit 2        the measurement has no row (its tokens stay as written)
//
// Archives with two entries of one name are left out (see HasRepeatedNames). The database is
// a sample made by the host's sample builder at start-up and opened through the embedded
// engine (scripts/fuzz.sh gives it a lock folder of its own).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <stdlib.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "host/sample_database.h"
#include "plugin/globals.h"
#include "printing/qvprint.h"
#include "tests/fuzz/fuzz_app.h"

namespace {

const std::string_view kEntryMark = "\n#entry ";

// The sample's first measurement (instrument 12345678, 11 June 2024), and the span of that
// instrument's survey walk that morning (09:00 to 09:45), whose graph the page shows.
const int kMeasurement = 1;
const int kMissingMeasurement = 999999;
const int kStart = 9 * 3600;
const int kEnd = 9 * 3600 + 45 * 60;

// The display the preview would fill: the size of the fuzzing script's screen.
const int kScreenWidth = 1280;
const int kScreenHeight = 1024;

std::filesystem::path scratch;   // the harness's own files: database and archive
std::filesystem::path tmp;       // TMPDIR, where each run makes its work folder
std::string archive;

// Answers every modal window of a run at once: a message box with OK, the preview by
// drawing its first screen and closing it.
class InstantAnswers : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override
    {
        if (dynamic_cast<wxMessageDialogBase*>(dialog) != nullptr)
            return wxID_OK;
        if (auto* report = dynamic_cast<TQvReportFrame*>(dialog)) {
            DrawFirstScreen(*report->HtmlWindow);
            return wxID_CANCEL;
        }
        // Print mode is not driven here: no other window may open in preview.
        std::fprintf(stderr, "an unexpected modal window opened: %s\n",
                     static_cast<const char*>(dialog->GetTitle().utf8_str()));
        std::abort();
    }
    void Exit(wxDialog*) override {}

private:
    // The page laid out at the screen's width and drawn while the run's graph is published,
    // as the maximised preview paints it.
    static void DrawFirstScreen(wxHtmlWindow& window)
    {
        wxHtmlContainerCell* page = window.GetInternalRepresentation();
        if (page == nullptr)
            return;
        page->Layout(kScreenWidth);
        wxBitmap bitmap(kScreenWidth, kScreenHeight, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        wxHtmlRenderingInfo info;
        page->Draw(dc, 0, 0, 0, kScreenHeight, info);
    }
};

InstantAnswers* answers = nullptr;

void WriteEntry(wxZipOutputStream& zip, std::string_view name, std::string_view content)
{
    const wxString entryName(name.data(), wxConvISO8859_1, name.size());
    if (!name.empty() && name.back() == '/')
        zip.PutNextDirEntry(entryName);
    else if (zip.PutNextEntry(entryName))
        zip.WriteAll(content.data(), content.size());
}

// The page and the files that the input holds, zipped.
void WriteTemplate(std::string_view rest, bool stored)
{
    wxFFileOutputStream file(archive, wxT("wb"));
    wxZipOutputStream zip(file, stored ? 0 : -1);
    size_t mark = rest.find(kEntryMark);
    WriteEntry(zip, "template.html", rest.substr(0, mark));
    while (mark != std::string_view::npos) {
        const size_t nameStart = mark + kEntryMark.size();
        const size_t nameEnd = std::min(rest.find('\n', nameStart), rest.size());
        const size_t contentStart = std::min(nameEnd + 1, rest.size());
        mark = rest.find(kEntryMark, contentStart);
        WriteEntry(zip, rest.substr(nameStart, nameEnd - nameStart),
                   rest.substr(contentStart, mark == std::string_view::npos
                                                 ? std::string_view::npos
                                                 : mark - contentStart));
    }
    zip.Close();
    file.Close();
}

void WriteRawArchive(std::string_view bytes)
{
    wxFFileOutputStream file(archive, wxT("wb"));
    file.WriteAll(bytes.data(), bytes.size());
    file.Close();
}

// Whether two entries of the archive share a name as the toolkit's archive file system keys
// them. Its catalogue of such an archive leaks (wxWidgets 3.2 frees one entry a name): every
// such input would end the fuzzing at that one known leak of the toolkit's.
bool HasRepeatedNames()
{
    wxFFileInputStream file(archive);
    wxZipInputStream zip(file);
    std::set<wxString> names;
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
         entry.reset(zip.GetNextEntry()))
        if (!names.insert(entry->GetName(wxPATH_UNIX)).second)
            return true;
    return false;
}

// The work folders of the runs: left by each run, removed before the next.
void EmptyTemporaryFolder()
{
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(tmp, ignored))
        std::filesystem::remove_all(entry.path(), ignored);
}

void RemoveScratch()
{
    DB.DisconnectDatabase();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char*** argv)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / "qv-fuzz-report-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        return 1;
    scratch = pattern;
    tmp = scratch / "tmp";
    std::filesystem::create_directory(tmp);
    archive = (scratch / "template.zip").string();
    // The runs' work folders go where they can be cleared away.
    setenv("TMPDIR", tmp.c_str(), 1);

    qvfuzz::StartToolkit((*argv)[0]);
    // The host decodes pictures with all of the toolkit's handlers.
    wxInitAllImageHandlers();

    const std::string database = (scratch / "sample.fdb").string();
    try {
        qvsample::CreateDefaultSample({"", database, "SYSDBA", ""});
        DB.Database = IBPP::DatabaseFactory("", database, "SYSDBA", "", "", "UTF8", "");
        DB.Database->Connect();
    } catch (const IBPP::Exception& failure) {
        std::fprintf(stderr, "the sample database could not be made (is FIREBIRD_LOCK a "
                             "folder of yours?):\n%s\n", failure.what());
        std::exit(2);
    }
    std::atexit(RemoveScratch);
    answers = new InstantAnswers;
    answers->Register();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const uint8_t flags = data[0];
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (flags & 1)
        WriteRawArchive(rest);
    else
        WriteTemplate(rest, flags & 2);
    if (HasRepeatedNames())
        return -1;   // not kept in the corpus

    // As the print dialog makes it: a new report window for each run.
    auto* report = new TQvReportFrame(nullptr, wxT("Report"), wxDefaultPosition,
                                      wxSize(320, 440));
    report->Print(wxDateTime(11, wxDateTime::Jun, 2024), wxT("12345678"), kStart, kEnd,
                  flags & 4 ? kMissingMeasurement : kMeasurement, DB.Database,
                  wxString::FromUTF8(archive.c_str()), true);
    delete report;
    wxTheApp->ProcessPendingEvents();
    EmptyTemporaryFolder();
    return 0;
}
