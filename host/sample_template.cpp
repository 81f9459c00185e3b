#include "host/sample_template.h"

#include <memory>
#include <stdexcept>

#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace qvsample {

const char* const kSampleTemplateFiles[2] = {"template.html", "logo.png"};
namespace {

// Entries that a report run does not copy: a name without a dot, and a file in a folder.
const char* const kSampleTemplateReadme = "README";
const char* const kSampleTemplateNested = "source/make_logo.py";

// The template's files lie in the source tree; the build passes their folder in.
wxString SourceFile(const char* name)
{
    return wxString::FromUTF8(QV_SAMPLE_TEMPLATE_DIR "/") + wxString::FromUTF8(name);
}

const char kReadmeText[] =
    "Sample measurement protocol.\n"
    "template.html is the page; its $(COLUMN) tokens name columns of DB_MEAS, and the\n"
    "img tag whose source is vec_graph marks where the survey graph goes.\n";

void Fail(const std::string& what)
{
    throw std::runtime_error("the sample template could not be written: " + what);
}

void AddEntry(wxZipOutputStream& zip, const wxString& entryName, const wxString& sourcePath)
{
    wxFFileInputStream in(sourcePath);
    if (!in.IsOk())
        Fail("cannot read " + sourcePath.ToStdString(wxConvUTF8));
    if (!zip.PutNextEntry(entryName) || !zip.Write(in).IsOk())
        Fail("cannot add " + entryName.ToStdString(wxConvUTF8));
}

}  // namespace

void WriteSampleTemplate(const std::string& path)
{
    wxLogNull quiet;  // failures are thrown, with the file they concern
    const wxString archive = wxString::FromUTF8(path.c_str());
    wxFFileOutputStream file(archive, wxT("wb"));
    if (!file.IsOk())
        Fail("cannot create " + path);
    wxZipOutputStream zip(file);
    for (const char* name : kSampleTemplateFiles)
        AddEntry(zip, wxString::FromUTF8(name), SourceFile(name));
    if (!zip.PutNextEntry(wxString::FromUTF8(kSampleTemplateReadme)) ||
        !zip.WriteAll(kReadmeText, sizeof kReadmeText - 1))
        Fail("cannot add README");
    AddEntry(zip, wxString::FromUTF8(kSampleTemplateNested), SourceFile("make_logo.py"));
    if (!zip.Close() || !file.Close())
        Fail("cannot finish " + path);
}

}  // namespace qvsample
