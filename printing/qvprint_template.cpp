// The report template: unpacking the zipped page with its resources, reading the page,
// filling its tokens from the measurement's record and writing the filled page back.
#include "printing/qvprint.h"

#include <algorithm>
#include <memory>

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/log.h>
#include <wx/textbuf.h>
#include <wx/textfile.h>
#include <wx/wfstream.h>

#include "printing/qvprint_limits.h"
#include "printing/qvprint_location.h"
#include "printing/qvprint_values.h"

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

// Whether the bytes are UTF-8 as RFC 3629 defines it: no overlong forms, no surrogates,
// nothing above U+10FFFF.
bool IsStrictUtf8(const unsigned char* bytes, size_t size)
{
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            i++;
            continue;
        }
        // The sequence's length, and the range of its second byte, which rules out the
        // overlong forms, the surrogates and the code points past U+10FFFF.
        size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high)
            return false;
        for (size_t k = 2; k < length; k++) {
            if (bytes[i + k] < 0x80 || bytes[i + k] > 0xBF)
                return false;
        }
        i += length;
    }
    return true;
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

enum CopyResult { EntryCopied, EntryTooBig, EntryDamaged };

// Copies an entry into the file at path, taking its size off *budget; stops as soon as the
// budget is spent. The zip stream reports a bad checksum or a broken compressed stream as
// a read error. A file that cannot be written loses the rest of the entry, as it must, but
// the entry is still read to its end to be checked.
CopyResult CopyEntry(wxInputStream& in, const wxString& path, size_t* budget)
{
    wxFFileOutputStream out(path, wxT("w+b"));
    char buffer[64 * 1024];
    for (;;) {
        in.Read(buffer, sizeof buffer);
        const size_t count = in.LastRead();
        if (count == 0)
            break;
        if (count > *budget)
            return EntryTooBig;
        *budget -= count;
        if (out.IsOk())
            out.Write(buffer, count);
    }
    return in.GetLastError() == wxSTREAM_EOF ? EntryCopied : EntryDamaged;
}

}  // namespace

bool TQvReportFrame::UnpackTemplate(wxString archive, wxString folder)
{
    AddArchiveHandlerOnce();
    // A missing or broken archive is the run's to report, in its own words.
    wxLogNull quiet;
    wxFileSystem fs;
    const wxString location = FileLocation(archive);
    size_t budget = kLargestUnpackedTemplate;
    size_t entries = 0;
    bool opened = false;
    for (wxString entryLocation = fs.FindFirst(location + wxT("#zip:*.*"), 0);
         !entryLocation.empty(); entryLocation = fs.FindNext()) {
        // Each entry is looked for in the whole archive again: many of them, or many of
        // one name, would hold the host for minutes.
        if (++entries > kMostTemplateEntries)
            return false;
        const std::unique_ptr<wxFSFile> entry(fs.OpenFile(entryLocation));
        if (!entry)
            continue;  // a folder
        const wxString name = PlainName(entryLocation);
        if (name.empty() || name == wxT(".") || name == wxT(".."))
            continue;
        // Too much in all, or a damaged entry, and the template is unusable as a whole:
        // part of a page or of a picture is not the template.
        if (CopyEntry(*entry->GetStream(), folder + name, &budget) != EntryCopied)
            return false;
        opened = true;
    }
    return opened;
}

bool TQvReportFrame::LoadTemplate(wxString fileName, bool* notUtf8)
{
    TemplateText.clear();
    if (notUtf8 != nullptr)
        *notUtf8 = false;
    // Only a regular file is read: a link could lead anywhere, and a pipe might never end.
    if (!wxFileName::Exists(fileName, wxFILE_EXISTS_REGULAR | wxFILE_EXISTS_NO_FOLLOW))
        return false;
    wxMemoryBuffer bytes;
    {
        // A missing page ends the run without a message.
        wxLogNull quiet;
        wxFile file(fileName);
        const wxFileOffset length = file.IsOpened() ? file.Length() : wxInvalidOffset;
        if (length == wxInvalidOffset)
            return false;
        const size_t size = static_cast<size_t>(length);
        if (size == 0)
            return true;   // an empty page is a page
        if (file.Read(bytes.GetWriteBuf(size), size) != static_cast<ssize_t>(size))
            return false;
        bytes.UngetWriteBuf(size);
    }
    // Judged here byte by byte: the toolkit's decoder lets through what UTF-8 forbids, and
    // what it makes of that is written back altered or stops the run with an assertion.
    if (!IsStrictUtf8(static_cast<const unsigned char*>(bytes.GetData()), bytes.GetDataLen())) {
        if (notUtf8 != nullptr)
            *notUtf8 = true;
        return false;
    }
    wxString text(static_cast<const char*>(bytes.GetData()), wxConvUTF8, bytes.GetDataLen());
    if (text.StartsWith(wxString(wxUniChar(0xFEFF))))
        text.erase(0, 1);
    // Every line, the last one too, ends with one LF, whatever line ends the file had.
    TemplateText = wxTextBuffer::Translate(text, wxTextFileType_Unix);
    if (!TemplateText.empty() && TemplateText.Last() != wxT('\n'))
        TemplateText += wxT('\n');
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
        // Tokens can make a page many times longer than its template; one that has grown
        // past what a page may hold is not filled any further (the run refuses it).
        if (ReportText.length() > kLargestFilledPage)
            return;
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
            *value = ColumnValueText(*record, i);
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
