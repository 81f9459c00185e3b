// Database error codes, their fixed messages and the error log.
#include <wx/intl.h>
#include <wx/log.h>

#include "database/database.h"

wxString LastDBError;

int DBGetErrorCode(int engineCode)
{
    switch (engineCode) {
    case 335544721: return DBERR_SERVER;        // isc_network_error
    case 335544472: return DBERR_PASSWORD;      // isc_login
    case 335544510: return DBERR_DELETE;        // isc_lock_timeout
    case 335544344: return DBERR_IO;            // isc_io_error
    case 335544323: return DBERR_NOT_DATABASE;  // isc_bad_db_format
    default: return DBERR_CONNECT;
    }
}

int DBGetErrorCodeStr(const char* message)
{
    if (message == nullptr)
        return DBERR_NONE;
    const wxString text = std2wx(message, &wxConvUTF8);
    return text.Contains(_("Unspecified user password.")) ? DBERR_NO_PASSWORD : DBERR_NONE;
}

namespace {

wxString MessageOf(int code)
{
    switch (code) {
    case DBERR_SERVER: return _("Could not reach server!");
    case DBERR_PASSWORD: return _("Incorrect password!");
    case DBERR_OPEN: return _("Could not open database!");
    case DBERR_DELETE: return _("Could not delete database!");
    case DBERR_VERSION: return _("Incorrect database version!");
    case DBERR_NO_PASSWORD: return _("Password not specified!");
    case DBERR_IO: return _("Database I/O error!");
    case DBERR_NOT_DATABASE: return _("Could not open database!");
    default: return _("Could not connect to database!");
    }
}

}  // namespace

void TQuorvanDatabase::ProcessError(int code)
{
    if (code == DBERR_NONE)
        return;
    // Library text first, then our message; flushed together so that the host's log
    // target shows them as one report.
    wxLogError("%s", LastDBError + "\n");
    wxLogError("%s", MessageOf(code) + "\n");
    wxLog::FlushActive();
}

void TQuorvanDatabase::ErrorOutput(wxString text)
{
    wxLogError("%s", text);
}
