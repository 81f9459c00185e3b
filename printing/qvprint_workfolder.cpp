#include "printing/qvprint_workfolder.h"

#include <stdlib.h>

#include <wx/filename.h>

wxString CreateWorkFolder()
{
    // The shared temporary folder is open to every local user: a name chosen there in
    // advance could be taken by a link or a pipe of theirs before we create it. mkdtemp
    // creates a folder of a new name atomically, with mode 0700.
    wxCharBuffer pattern = (wxFileName::GetTempDir() + wxT("/vuvuvuvizo-XXXXXX")).fn_str();
    if (!pattern || mkdtemp(pattern.data()) == nullptr)
        return wxString();
    const wxString folder = wxString(pattern.data(), *wxConvFileName) + wxT("/");
    if (wxFileName::CreateTempFileName(folder + wxT("filename")).empty()) {
        wxFileName::Rmdir(folder);
        return wxString();
    }
    return folder;
}
