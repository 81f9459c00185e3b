// What the test command hands the tests about the private Firebird server it started.
#ifndef QV_TESTS_SUPPORT_FIREBIRD_ENV_H
#define QV_TESTS_SUPPORT_FIREBIRD_ENV_H

#include <string>

namespace qvtest {

struct FirebirdServer {
    std::string host;        // 127.0.0.1
    int port = 0;
    std::string server;      // the server name as the client library takes it: "127.0.0.1/PORT"
    std::string user;        // SYSDBA
    std::string password;    // generated for this run
    std::string dataDir;     // a folder the server can create and open database files in
};

// The server named by QV_FB_HOST, QV_FB_PORT, QV_FB_PASSWORD and QV_FB_DATA. A test that
// needs the server fails (the call throws) when they are missing: it never skips.
const FirebirdServer& Server();

// A database path in the server's data folder that no other test or process uses.
// Nothing is created; a file of that name left by an earlier run is removed.
std::string NewDatabasePath(const std::string& stem);

// A closed port on 127.0.0.1, as a server name ("127.0.0.1/PORT") that nothing answers.
std::string UnreachableServer();

// A folder private to this test process, created on first use.
std::string ScratchDir();

}  // namespace qvtest

#endif
