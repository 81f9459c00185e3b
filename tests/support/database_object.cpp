/*
 * Points a database object at a path on the test server: UseServer only fills in fields, and the
 * other two helpers then connect or drop with them.
 */
#include "tests/support/database_object.h"

#include "tests/support/firebird_env.h"

namespace qvtest {

void UseServer(TQuorvanDatabase& db, const std::string& path)
{
    const FirebirdServer& server = Server();
    db.ServerName = wxString::FromUTF8(server.server);
    db.DatabaseName = wxString::FromUTF8(path);
    db.UserName = wxString::FromUTF8(server.user);
    db.UserPassword = wxString::FromUTF8(server.password);
}

int ConnectToServer(TQuorvanDatabase& db, const std::string& path)
{
    UseServer(db, path);
    return db.ConnectDatabase();
}

bool DropsCleanly(const std::string& path)
{
    TQuorvanDatabase db;
    UseServer(db, path);
    // A successful drop removes the database, so this check comes last.
    return db.DropDatabase() == DBERR_NONE;
}

}  // namespace qvtest
