/*
 * Converts the database object's credentials and attaches to its services manager with them; a
 * failed attach throws, so the callers connect inside a guarded block.
 */
#include "database/login.h"

namespace qvdb {

Login::Login(const TQuorvanDatabase& db)
    : server(wx2std(db.ServerName, wxConvCurrent)),
      database(wx2std(db.DatabaseName, wxConvCurrent)),
      user(wx2std(db.UserName, wxConvCurrent)),
      password(wx2std(db.UserPassword, wxConvCurrent))
{
}

IBPP::Service ConnectService(const TQuorvanDatabase& db)
{
    const Login login(db);
    IBPP::Service service = IBPP::ServiceFactory(login.server, login.user, login.password);
    service->Connect();
    return service;
}

}  // namespace qvdb
