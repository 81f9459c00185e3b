// The test server reached beside the code under test: databases made and used through the
// client layer alone, checks of the exceptions it throws, and Firebird's own isql.
#ifndef QV_TESTS_SUPPORT_CLIENT_DATABASE_H
#define QV_TESTS_SUPPORT_CLIENT_DATABASE_H

#include <functional>
#include <initializer_list>
#include <string>

#include "ibpp/ibpp.h"

namespace qvtest {

// A database handle on the test server for the given path, as SYSDBA, with the character
// set UTF8; not attached.
IBPP::Database ServerDatabase(const std::string& path, const std::string& createParams = "");

// An attachment to the database at path on the test server.
IBPP::Database Attach(const std::string& path);

// Creates a new UTF8 database on the test server, attaches it and runs the given
// statements (each in its own committed transaction).
IBPP::Database NewDatabase(const std::string& stem,
                           std::initializer_list<const char*> statements = {});

// Runs one statement in a transaction of its own and commits.
void ExecuteCommitted(IBPP::Database db, const std::string& sql);

// The engine code of the SQLException that the call throws; fails the test otherwise.
int EngineCodeOf(const std::function<void()>& call);

// The message of the LogicException that the call throws; fails the test otherwise.
std::string LogicMessageOf(const std::function<void()>& call);

// What Firebird's isql prints for a script run as SYSDBA on the database at path on the
// test server, with the connection's character set UTF8.
std::string RunIsql(const std::string& path, const std::string& script);

}  // namespace qvtest

#endif
