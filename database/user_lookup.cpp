// Looking the logged-in user up through the server's services manager.
#include "database/database.h"
#include "database/error_scheme.h"
#include "database/login.h"

int TQuorvanDatabase::GetUserInfo()
{
    wxString firstName, lastName, password;
    if (IsRoot()) {
        UserGroup = 0;
        UserFullName = "Administrator";
        if (GetUser(UserName, &firstName, &lastName, &password, &UserGroup) &&
            (!lastName.empty() || !firstName.empty()))
            UserFullName = lastName + " " + firstName;
        return 1;
    }
    if (!GetUser(UserName, &firstName, &lastName, &password, &UserGroup))
        return 0;
    UserFullName = lastName + " " + firstName;
    return 1;
}

bool TQuorvanDatabase::GetUser(wxString name, wxString* firstName, wxString* lastName,
                               wxString* password, int* group)
{
    password->clear();
    firstName->clear();
    lastName->clear();
    *group = 0;

    const qvdb::Guarded lookup = qvdb::RunGuardedBlock(*this, qvdb::Report::Quietly, [&] {
        IBPP::Service service = qvdb::ConnectService(*this);
        IBPP::User user;
        user.clear();
        user.username = wx2std(name, &wxConvUTF8);
        service->GetUser(user);
        *password = std2wx(user.password, &wxConvUTF8);
        *firstName = std2wx(user.firstname, &wxConvUTF8);
        *lastName = std2wx(user.lastname, &wxConvUTF8);
        *group = static_cast<int>(user.groupid);
    });
    // A lookup that the server refuses, or one made without a password, does not keep a
    // user out: only other library failures count as an unreadable record.
    return lookup.code == DBERR_NONE || lookup.engineError ||
           lookup.code == DBERR_NO_PASSWORD;
}
