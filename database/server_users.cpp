// The server's user accounts and its version, through the services manager.
#include <wx/cursor.h>
#include <wx/gdicmn.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include "database/database.h"
#include "database/error_scheme.h"
#include "database/login.h"

using qvdb::ConnectService;
using qvdb::Report;
using qvdb::RunGuarded;

namespace {

// Account fields travel as UTF-8, whereas the login that ConnectService sends is in the locale's
// encoding.
std::string Utf8(const wxString& text)
{
    return wx2std(text, &wxConvUTF8);
}

// The record that an addition or a change sends: no middle name and no user id.
IBPP::User UserRecord(const wxString& name, const wxString& firstName,
                      const wxString& lastName, const wxString& password, int group)
{
    IBPP::User user;
    user.username = Utf8(name);
    user.password = Utf8(password);
    user.firstname = Utf8(firstName);
    user.lastname = Utf8(lastName);
    user.groupid = static_cast<unsigned>(group);
    return user;
}

}  // namespace

bool TQuorvanDatabase::GetUserList(wxArrayString* names, wxArrayString* firstNames,
                                   wxArrayString* lastNames, ArrayOfInt* groups)
{
    // The block returns nothing, so running through counts as DBERR_NONE and gives true. A failure
    // is logged, kept in LastDBError and gives false.
    return RunGuarded(*this, Report::AtOnce, [&] {
        IBPP::Service service = ConnectService(*this);
        std::vector<IBPP::User> users;
        service->GetUsers(users);
        // The arrays change only once the whole list is in, so a failure leaves them as
        // they were.
        names->Empty();
        firstNames->Empty();
        lastNames->Empty();
        groups->Empty();
        for (const IBPP::User& user : users) {
            // The four arrays grow in step, so one index describes the same account in each of
            // them.
            names->Add(std2wx(user.username, &wxConvUTF8));
            firstNames->Add(std2wx(user.firstname, &wxConvUTF8));
            lastNames->Add(std2wx(user.lastname, &wxConvUTF8));
            groups->Add(static_cast<int>(user.groupid), 1);
        }
    }) == DBERR_NONE;
}

bool TQuorvanDatabase::DeleteUser(wxString name)
{
    // The service handle is local to the block, so it is released on success and on failure alike,
    // before the code is compared.
    return RunGuarded(*this, Report::AtOnce, [&] {
        IBPP::Service service = ConnectService(*this);
        service->RemoveUser(Utf8(name));
    }) == DBERR_NONE;
}

bool TQuorvanDatabase::ModifyUser(wxString name, wxString firstName, wxString lastName,
                                  wxString password, int group)
{
    return RunGuarded(*this, Report::AtOnce, [&] {
        IBPP::Service service = ConnectService(*this);
        service->ModifyUser(UserRecord(name, firstName, lastName, password, group));
    }) == DBERR_NONE;
}

bool TQuorvanDatabase::AddUser(wxString name, wxString firstName, wxString lastName,
                               wxString password, int group)
{
    return RunGuarded(*this, Report::AtOnce, [&] {
        IBPP::Service service = ConnectService(*this);
        service->AddUser(UserRecord(name, firstName, lastName, password, group));
    }) == DBERR_NONE;
}

int TQuorvanDatabase::TestServer()
{
    // Shows the hourglass while the server is being reached; its destructor restores the cursor on
    // return.
    wxBusyCursor busy(wxStockGDI::GetCursor(wxStockGDI::CURSOR_HOURGLASS));
    // Gives the caller the code itself and logs nothing here, unlike the yes/no operations above.
    return RunGuarded(*this, Report::Quietly, [&] {
        IBPP::Service service = ConnectService(*this);
        // Detaching here, rather than by releasing the handle, lets a failed detach reach the
        // guard and show in the returned code.
        service->Disconnect();
    });
}

wxString TQuorvanDatabase::GetServerVersion()
{
    // Remains the answer when attaching or reading fails: the guard's code is ignored, though
    // LastDBError still receives the text.
    wxString result = wxGetTranslation("N/A");
    // A detach that fails after the version was read keeps the version.
    RunGuarded(*this, Report::Quietly, [&] {
        IBPP::Service service = ConnectService(*this);
        std::string version;
        service->GetVersion(version);
        result = std2wx(version, &wxConvUTF8);
        service->Disconnect();
    });
    return result;
}
