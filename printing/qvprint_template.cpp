// The report template: unpacking the zipped page with its resources, reading the page,
// filling its tokens from the measurement's record and writing the filled page back.
#include "printing/qvprint.h"

#include <cstdint>

#include <wx/file.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/log.h>
#include <wx/textfile.h>
#include <wx/wfstream.h>

#include "database/database.h"

namespace {

// The characters that end a word of the page; each is copied right after its word.
bool IsDelimiter(wxUniChar c)
{
    switch (c.GetValue()) {
    case ' ':
    case '\n':
    case '\r':
    case '\t':
    case '>':
    case '<':
    case '=':
    case '"':
        return true;
    default:
        return false;
    }
}

// The name an archive entry gets in the work folder: what follows the last ":", "/" or "\"
// of its location.
wxString PlainName(const wxString& location)
{
    const size_t cut = location.find_last_of(wxT(":/\\"));
    return cut == wxString::npos ? location : location.Mid(cut + 1);
}

void AddArchiveHandlerOnce()
{
    // The file system keeps its handlers until the process ends; one is enough.
    static bool added = false;
    if (!added) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        added = true;
    }
}

wxDateTime ToDateTime(const IBPP::Date& date)
{
    return wxDateTime(wxDateTime::wxDateTime_t(date.Day()), wxDateTime::Month(date.Month() - 1),
                      date.Year());
}

// The text that a token of the column's type becomes. Integers of every width print as
// decimal numbers and both floating-point widths with two decimals, NULL as zero, as the
// page's readers know them from the instrument's own columns; dates and times print in the
// locale's form, NULL as nothing. The layer reads no blobs, and an array has no one-line
// form: their tokens are emptied.
wxString ValueText(IBPP::IStatement& record, int column, IBPP::SDT type)
{
    if (record.IsNull(column)) {
        switch (type) {
        case IBPP::sdSmallint:
        case IBPP::sdInteger:
        case IBPP::sdLargeint:
            return wxT("0");
        case IBPP::sdFloat:
        case IBPP::sdDouble:
            return wxString::Format(wxT("%.2f"), 0.0);
        default:
            return wxString();
        }
    }
    switch (type) {
    case IBPP::sdString: {
        std::string text;
        record.Get(column, text);
        return std2wx(text, &wxConvUTF8);
    }
    case IBPP::sdSmallint:
    case IBPP::sdInteger: {
        int value = 0;
        record.Get(column, value);
        return wxString::Format(wxT("%d"), value);
    }
    case IBPP::sdLargeint: {
        int64_t value = 0;
        record.Get(column, value);
        return wxString::Format(wxT("%") wxT(wxLongLongFmtSpec) wxT("d"),
                                static_cast<wxLongLong_t>(value));
    }
    case IBPP::sdFloat: {
        float value = 0;
        record.Get(column, value);
        return wxString::Format(wxT("%.2f"), static_cast<double>(value));
    }
    case IBPP::sdDouble: {
        double value = 0;
        record.Get(column, value);
        return wxString::Format(wxT("%.2f"), value);
    }
    case IBPP::sdTimestamp: {
        IBPP::Timestamp value;
        record.Get(column, value);
        // Fractions of a second are dropped.
        const wxDateTime moment(wxDateTime::wxDateTime_t(value.Day()),
                                wxDateTime::Month(value.Month() - 1), value.Year(),
                                wxDateTime::wxDateTime_t(value.Hours()),
                                wxDateTime::wxDateTime_t(value.Minutes()),
                                wxDateTime::wxDateTime_t(value.Seconds()), 0);
        return moment.FormatDate() + wxT(" ") + moment.FormatTime();
    }
    case IBPP::sdDate: {
        IBPP::Date value;
        record.Get(column, value);
        return ToDateTime(value).FormatDate();
    }
    case IBPP::sdTime: {
        IBPP::Time value;
        record.Get(column, value);
        const wxDateTime moment(wxDateTime::wxDateTime_t(value.Hours()),
                                wxDateTime::wxDateTime_t(value.Minutes()),
                                wxDateTime::wxDateTime_t(value.Seconds()), 0);
        return moment.FormatTime();
    }
    case IBPP::sdBlob:
    case IBPP::sdArray:
        return wxString();
    }
    return wxString();
}

}  // namespace

bool TQvReportFrame::UnpackTemplate(wxString archive, wxString folder)
{
    AddArchiveHandlerOnce();
    // A missing or broken archive is the run's to report, in its own words.
    wxLogNull quiet;
    wxFileSystem fs;
    bool opened = false;
    for (wxString location = fs.FindFirst(archive + wxT("#zip:*.*"), 0); !location.empty();
         location = fs.FindNext()) {
        wxFSFile* entry = fs.OpenFile(location);
        if (entry == nullptr)
            continue;  // a folder
        const wxString name = PlainName(location);
        if (name.empty() || name == wxT(".") || name == wxT("..")) {
            delete entry;
            continue;
        }
        wxFFileOutputStream out(folder + name, wxT("w+b"));
        if (out.IsOk())
            out.Write(*entry->GetStream());
        delete entry;
        opened = true;
    }
    return opened;
}

bool TQvReportFrame::LoadTemplate(wxString fileName)
{
    TemplateText.clear();
    wxTextFile file;
    {
        // A missing page ends the run without a message.
        wxLogNull quiet;
        if (!file.Open(fileName, wxConvUTF8))
            return false;
    }
    for (size_t i = 0; i < file.GetLineCount(); i++) {
        TemplateText += file.GetLine(i);
        TemplateText += wxT('\n');
    }
    return true;
}

void TQvReportFrame::SubstituteTemplate(IBPP::Ptr<IBPP::IStatement> record)
{
    ReportText.clear();
    wxString word;
    wxString value;
    // Where the most recent "img" word of the page went; a later vec_graph turns it into
    // the graph tag, even when it belonged to an earlier tag.
    size_t imgPosition = wxString::npos;
    for (wxUniChar c : TemplateText) {
        if (!IsDelimiter(c)) {
            word += c;
            continue;
        }
        if (word == wxT("img"))
            imgPosition = ReportText.length();
        if (word == wxT("vec_graph")) {
            word = wxT("VEC_GRAPH");
            if (imgPosition != wxString::npos) {
                ReportText[imgPosition] = wxT('V');
                ReportText[imgPosition + 1] = wxT('E');
                ReportText[imgPosition + 2] = wxT('C');
            }
        }
        if (word.length() >= 3 && word[0] == wxT('$') && word[1] == wxT('(') &&
            word.Last() == wxT(')')) {
            if (FindTokenCol(record, word.Mid(2, word.length() - 3), &value))
                word = value;
        }
        ReportText += word;
        ReportText += c;
        word.clear();
    }
}

bool TQvReportFrame::FindTokenCol(IBPP::Ptr<IBPP::IStatement> record, wxString name,
                                  wxString* value)
{
    // Without a record (the measurement has gone) no token has a column: they stay as
    // written, which shows on the page that the values are missing.
    if (record == nullptr)
        return false;
    const int columns = record->Columns();
    for (int i = 1; i <= columns; i++) {
        const wxString column(record->ColumnName(i), wxConvUTF8);
        if (column.CmpNoCase(name) == 0) {
            *value = ValueText(*record, i, record->ColumnType(i));
            return true;
        }
    }
    return false;
}

bool TQvReportFrame::SaveReport(wxString fileName)
{
    // The page as one line ended by CR LF, in UTF-8 without a byte-order mark. It is written
    // beside the page and takes its place only when the whole of it was written, so a full
    // disk leaves the page as it was; the caller reports a page that could not be written.
    wxLogNull quiet;
    wxTempFile file;
    if (!file.Open(fileName))
        return false;
    if (!file.Write(ReportText + wxT("\r\n"), wxConvUTF8)) {
        file.Discard();
        return false;
    }
    return file.Commit();
}
