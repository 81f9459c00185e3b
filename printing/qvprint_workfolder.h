// The work folder of one report run: a new folder of its own in the platform's folder for
// temporary files, which no other user can enter and no other run writes into.
#ifndef QV_PRINTING_QVPRINT_WORKFOLDER_H
#define QV_PRINTING_QVPRINT_WORKFOLDER_H

#include <wx/string.h>

// Creates the folder, private to the user, with an empty temporary file named from the
// prefix "filename" inside it; returns the folder's path followed by "/", or the empty
// text when either cannot be created (then nothing is left behind).
wxString CreateWorkFolder();

#endif
