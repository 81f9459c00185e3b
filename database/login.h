// The database object's credentials as the client library takes them: in the encoding of
// the process's locale (wxConvCurrent), for the database connection and the services
// manager alike. A credential the locale cannot represent becomes empty (see wx2std).
#ifndef QV_DATABASE_LOGIN_H
#define QV_DATABASE_LOGIN_H

#include <string>

#include "database/database.h"

namespace qvdb {

struct Login {
    std::string server;
    std::string database;
    std::string user;
    std::string password;

    explicit Login(const TQuorvanDatabase& db);
};

// The services manager of the object's server, attached with its login. The caller's
// handle detaches it when released.
IBPP::Service ConnectService(const TQuorvanDatabase& db);

}  // namespace qvdb

#endif
