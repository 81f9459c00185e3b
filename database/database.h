// The plug-in's connection to the host's measurement database, its error codes and the
// text conversions between the toolkit's wide strings and the database's byte strings.
#ifndef QV_DATABASE_DATABASE_H
#define QV_DATABASE_DATABASE_H

#include <string>

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>
#include <wx/strconv.h>

#include "ibpp/ibpp.h"

// A growable array of integers (the group ids of GetUserList).
WX_DEFINE_ARRAY_INT(int, ArrayOfInt);

// Database error codes: what the connection and administration operations return.
enum {
    DBERR_NONE = 0,
    DBERR_CONNECT = 1,
    DBERR_SERVER = 2,
    DBERR_PASSWORD = 3,
    DBERR_OPEN = 4,
    DBERR_DELETE = 5,
    DBERR_VERSION = 6,
    DBERR_NO_PASSWORD = 8,
    DBERR_IO = 9,
    DBERR_NOT_DATABASE = 10,
};

// The only schema version that TestDatabase accepts.
const int REQUIRED_DB_VERSION = 4099;

// The full text of the last database library failure caught by the database object.
// Never cleared; shown by ProcessError before the message of a code.
extern wxString LastDBError;

// The database error code of an engine error code; never DBERR_NONE.
int DBGetErrorCode(int engineCode);
// DBERR_NO_PASSWORD when the UTF-8 message holds the library's missing-password text,
// else DBERR_NONE.
int DBGetErrorCodeStr(const char* message);

wxString std2wx(const std::string& text, wxMBConv* conv);
std::string wx2std(const wxString& text, wxMBConv* conv);

class TQuorvanDatabase {
public:
    wxString ServerName;
    wxString DatabaseName;
    wxString UserName;
    wxString UserPassword;
    wxString UserFullName;
    IBPP::Ptr<IBPP::IDatabase> Database;
    int UserGroup;

    TQuorvanDatabase();
    ~TQuorvanDatabase();
    TQuorvanDatabase(const TQuorvanDatabase&) = delete;
    TQuorvanDatabase& operator=(const TQuorvanDatabase&) = delete;

    // connection
    int ConnectDatabase();
    int DisconnectDatabase();
    bool IsConnected();
    int GetUserInfo();
    bool GetUser(wxString name, wxString* firstName, wxString* lastName, wxString* password,
                 int* group);
    bool IsRoot();
    int GetDBVersion(IBPP::Ptr<IBPP::IDatabase> db);
    int SetDBVersion(IBPP::Ptr<IBPP::IDatabase> db, int version);

    // error reporting
    void ProcessError(int code);
    void ErrorOutput(wxString text);

    // server users and server information
    bool GetUserList(wxArrayString* names, wxArrayString* firstNames, wxArrayString* lastNames,
                     ArrayOfInt* groups);
    bool DeleteUser(wxString name);
    bool ModifyUser(wxString name, wxString firstName, wxString lastName, wxString password,
                    int group);
    bool AddUser(wxString name, wxString firstName, wxString lastName, wxString password,
                 int group);
    int TestServer();
    wxString GetServerVersion();

    // database creation, removal and checks
    int CreateDatabase();
    int DropDatabase();
    int TestDatabase();
    bool CheckExists(wxString sql);
};

#endif
