// The database object (the plug-in's global DB, most often) pointed at a database of the
// test server.
#ifndef QV_TESTS_SUPPORT_DATABASE_OBJECT_H
#define QV_TESTS_SUPPORT_DATABASE_OBJECT_H

#include <string>

#include "database/database.h"

namespace qvtest {

// The object's four credentials for the database at path on the test server, as SYSDBA.
void UseServer(TQuorvanDatabase& db, const std::string& path);

// UseServer, then ConnectDatabase: its database error code.
int ConnectToServer(TQuorvanDatabase& db, const std::string& path);

// True when a fresh object can drop the database at path on the test server: nobody is
// attached to it any more.
bool DropsCleanly(const std::string& path);

}  // namespace qvtest

#endif
