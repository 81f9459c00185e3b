// Looking the logged-in user up through the server's services manager.
#include "database/database.h"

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

    // A lookup that the server refuses, or one made without a password, does not keep a
    // user out: only other library failures count as an unreadable record.
    try {
        IBPP::Service service = IBPP::ServiceFactory(wx2std(ServerName, wxConvCurrent),
                                                     wx2std(UserName, wxConvCurrent),
                                                     wx2std(UserPassword, wxConvCurrent));
        service->Connect();
        IBPP::User user;
        user.clear();
        user.username = wx2std(name, &wxConvUTF8);
        service->GetUser(user);
        *password = std2wx(user.password, &wxConvUTF8);
        *firstName = std2wx(user.firstname, &wxConvUTF8);
        *lastName = std2wx(user.lastname, &wxConvUTF8);
        *group = static_cast<int>(user.groupid);
        return true;
    } catch (const IBPP::SQLException& failure) {
        LastDBError = std2wx(failure.ErrorMessage(), &wxConvUTF8);
        return true;
    } catch (const IBPP::Exception& failure) {
        LastDBError = std2wx(failure.ErrorMessage(), &wxConvUTF8);
        return DBGetErrorCodeStr(failure.ErrorMessage()) == DBERR_NO_PASSWORD;
    }
}
