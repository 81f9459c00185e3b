// Where the toolkit's file system finds a file of ours: the report's template archive and
// its filled page, whose folder may have any name the platform allows.
#ifndef QV_PRINTING_QVPRINT_LOCATION_H
#define QV_PRINTING_QVPRINT_LOCATION_H

#include <wx/string.h>

// The file's path as a location of the file system: a "file:" URL in which every character
// that the file system would read as something other than a name is escaped.
wxString FileLocation(const wxString& path);

#endif
