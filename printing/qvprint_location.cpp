#include "printing/qvprint_location.h"

#include <wx/filename.h>
#include <wx/filesys.h>

wxString FileLocation(const wxString& path)
{
    // The URL form escapes "#" (an anchor or an archive's inner path) and "%"; a ":" is
    // escaped too, for the file system takes the last one of a location for the end of its
    // protocol.
    const wxString url = wxFileSystem::FileNameToURL(wxFileName(path));
    const wxString protocol = wxT("file:");
    wxString rest = url.Mid(protocol.length());
    rest.Replace(wxT(":"), wxT("%3A"));
    return protocol + rest;
}
