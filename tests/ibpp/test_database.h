// Helpers of the client layer's tests: fresh databases on the test server, and checks of
// the engine code that a call fails with.
#ifndef QV_TESTS_IBPP_TEST_DATABASE_H
#define QV_TESTS_IBPP_TEST_DATABASE_H

#include "ibpp/ibpp.h"

#include <functional>
#include <string>

namespace ibpptest {

// A database handle on the test server for the given path, with the character set UTF8.
IBPP::Database ServerDatabase(const std::string& path, const std::string& createParams = "");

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

}  // namespace ibpptest

#endif
