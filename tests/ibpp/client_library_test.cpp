// The client library is opened at the first factory call; one that cannot be used is
// reported, and a later call tries again.
#include "tests/support/client_database.h"
#include "tests/support/firebird_env.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using qvtest::LogicMessageOf;

TEST(ClientLibrary, UnusableLibraryIsReportedAndALaterCallLoadsAGoodOne)
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    auto factory = [&] {
        IBPP::DatabaseFactory(server.server, "/nowhere.fdb", server.user, server.password);
    };

    setenv("IBPP_CLIENT_LIBRARY", "/nonexistent/libfbclient.so.2", 1);
    std::string message = LogicMessageOf(factory);
    EXPECT_NE(message.find("/nonexistent/libfbclient.so.2"), std::string::npos) << message;
    EXPECT_NE(LogicMessageOf([&] { IBPP::ServiceFactory("", "SYSDBA", "pw"); }), "");

    // A library that opens but is no Firebird client.
    setenv("IBPP_CLIENT_LIBRARY", "libm.so.6", 1);
    message = LogicMessageOf(factory);
    EXPECT_NE(message.find("isc_attach_database"), std::string::npos) << message;

    unsetenv("IBPP_CLIENT_LIBRARY");
    IBPP::Database db = qvtest::NewDatabase("after-reload");
    EXPECT_TRUE(db->Connected());
    db->Drop();
}

}  // namespace
