// The report run: work folder, template, the measurement's record, the day graph for the
// page's graph tag, and the page shown or printed.
#include "printing/qvprint.h"

#include <exception>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "database/database_action.h"
#include "graphs/assaygraph.h"
#include "printing/qvprint_limits.h"
#include "printing/qvprint_location.h"
#include "printing/qvprint_pictures.h"
#include "printing/qvprint_page_depth.h"
#include "printing/qvprint_page_tables.h"
#include "printing/qvprint_workfolder.h"

namespace {

const char* const kRecordQuery = "SELECT * FROM DB_MEAS WHERE ID=?";

// Publishes the run's graph in AssayGraph for the page's graph tag, and takes it back,
// deleted, on every way out of the run.
class PublishedGraph {
public:
    PublishedGraph() { AssayGraph = new TAssayGraph; }
    ~PublishedGraph()
    {
        delete AssayGraph;
        AssayGraph = nullptr;
    }
    PublishedGraph(const PublishedGraph&) = delete;
    PublishedGraph& operator=(const PublishedGraph&) = delete;
};

void ShowRunError(wxWindow* parent, const wxString& text)
{
    wxMessageBox(text, _("Error"), wxOK | wxICON_ERROR, parent);
}

// The page file's text, read as the UTF-8 that the run wrote; false when it is no regular
// file of at most the largest filled page, cannot be read whole or is no UTF-8 text.
bool ReadPage(const wxString& fileName, wxString* text)
{
    if (!wxFileName::Exists(fileName, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW))
        return false;
    wxLogNull quiet;
    wxFile file(fileName);
    const wxFileOffset length = file.IsOpened() ? file.Length() : wxInvalidOffset;
    // Four bytes at most to a character, and the line end that the run adds.
    if (length == wxInvalidOffset || length > wxFileOffset(4 * kLargestFilledPage + 2))
        return false;
    const size_t size = static_cast<size_t>(length);
    wxMemoryBuffer bytes(size);
    if (file.Read(bytes.GetWriteBuf(size), size) != static_cast<ssize_t>(size))
        return false;
    bytes.UngetWriteBuf(size);
    *text = wxString(static_cast<const char*>(bytes.GetData()), wxConvUTF8, size);
    return size == 0 || !text->empty();
}

}  // namespace

void TQvReportFrame::Print(wxDateTime day, wxString serial, int startSecond, int endSecond,
                           int measId, IBPP::Ptr<IBPP::IDatabase> database,
                           wxString templateName, bool preview)
{
    // The run is called from an event handler, and behind that lies the host: whatever
    // goes wrong (memory running out, say) ends the run here, with a word to the user.
    wxString failure;
    try {
        MakeReport(day, serial, startSecond, endSecond, measId, database, templateName,
                   preview);
        return;
    } catch (const std::exception& e) {
        failure = wxString::FromUTF8(e.what());
    } catch (...) {
        failure = _("unknown failure");
    }
    try {
        ShowRunError(this, wxString::Format(_("The report could not be made: %s"), failure));
    } catch (...) {
        // Not even the message could be shown; the host must still not see the failure.
    }
}

void TQvReportFrame::MakeReport(wxDateTime day, wxString serial, int startSecond,
                                int endSecond, int measId,
                                IBPP::Ptr<IBPP::IDatabase> database, wxString templateName,
                                bool preview)
{
    const wxString folder = CreateWorkFolder();
    if (templateName.empty()) {
        ShowRunError(this, _("Report template file is not defined!"));
        return;
    }
    if (folder.empty()) {
        wxLogError(wxT("%s"), _("No work folder with a temporary file could be created for "
                                "the report's files; nothing is printed."));
        return;
    }
    if (!UnpackTemplate(templateName, folder)) {
        ShowRunError(this, _("Report template file could not be opened!"));
        return;
    }
    const wxString page = folder + wxT("template.html");
    bool notUtf8 = false;
    if (!LoadTemplate(page, &notUtf8)) {
        if (notUtf8)
            ShowRunError(this, _("The page of the report template is not UTF-8 text!"));
        return;
    }

    // A failure of the database library leaves the page as far as it was filled.
    ReportText.clear();
    qvdb::RunAction(database, qvdb::Ending::Commit, [&](IBPP::Statement& record) {
        record->Prepare(kRecordQuery);
        record->Set(1, measId);
        record->Execute();
        // A measurement deleted since it was listed has no row: its tokens stay as written.
        const bool found = record->Fetch();
        SubstituteTemplate(found ? record : IBPP::Statement());
    });
    // The filling stops at the largest page; a template whose tokens fill more is refused.
    if (ReportText.length() > kLargestFilledPage) {
        ShowRunError(this, _("Report template file could not be opened!"));
        return;
    }
    // The HTML parser follows the page's nesting on this thread's stack, the host's: a page
    // nested deeper than it can follow would end the host. A record's values are markup of
    // the page too, so the filled page is the one measured.
    if (PageNestingDepth(ReportText, kDeepestPageNesting) > kDeepestPageNesting) {
        ShowRunError(this, _("Report template file could not be opened!"));
        return;
    }
    // The engine keeps a grid of each table as far as its cells' spans reach, and weighs
    // its columns against each other: a few characters of a span can promise gigabytes.
    if (!PageTablesFit(ReportText)) {
        ShowRunError(this, _("Report template file could not be opened!"));
        return;
    }
    // The engine decodes each picture whole for every tag that shows it; a page whose
    // pictures would take more than the budget to show is refused before any is decoded.
    if (!PagePicturesFit(ReportText, page)) {
        ShowRunError(this, _("Report template file could not be opened!"));
        return;
    }

    // The unfilled template lies under the same name: a page that could not be written
    // must not be shown or printed as if it were the filled one.
    if (!SaveReport(page)) {
        wxLogError(wxT("%s"), wxString::Format(_("The report page could not be written to %s."),
                                               page));
        return;
    }

    PublishedGraph graph;
    AssayGraph->LoadFromDB(day, serial);
    AssayGraph->SelectGraphs(GRAPH_SURVEY);
    AssayGraph->ScaleAuto(GRAPH_SURVEY);
    AssayGraph->ZoomRect(startSecond, endSecond);
    DoPrint(page, preview);
}

void TQvReportFrame::DoPrint(wxString fileName, bool preview)
{
    // The page is handed over as text, in the UTF-8 it was written in, whatever character
    // set it declares; its location is the file's own, as a location of the toolkit's file
    // system, so that its pictures are found beside it in a folder of any name.
    wxString page;
    if (!ReadPage(fileName, &page)) {
        wxLogError(wxT("%s"), wxString::Format(_("The report page could not be read from %s."),
                                               fileName));
        return;
    }
    const wxString location = FileLocation(fileName);
    if (preview) {
        HtmlWindow->ShowPage(page, location);
        ShowModal();
    } else {
        Printing->PageSetup();
        Printing->PrintPage(page, location);
    }
}
