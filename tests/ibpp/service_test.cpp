// The services manager: server version and user accounts.
#include "tests/support/client_database.h"
#include "tests/support/firebird_env.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using qvtest::EngineCodeOf;
using qvtest::LogicMessageOf;

IBPP::Service ConnectedService()
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    IBPP::Service service = IBPP::ServiceFactory(server.server, server.user, server.password);
    service->Connect();
    return service;
}

TEST(Service, ReportsTheServerVersion)
{
    IBPP::Service service = ConnectedService();
    EXPECT_TRUE(service->Connected());
    std::string version;
    service->GetVersion(version);
    EXPECT_NE(version.find("Firebird 3"), std::string::npos) << version;
    service->Disconnect();
    EXPECT_FALSE(service->Connected());
    service->Disconnect();
    EXPECT_NE(LogicMessageOf([&] { service->GetVersion(version); }), "");
}

TEST(Service, AddsReadsModifiesAndRemovesAUser)
{
    IBPP::Service service = ConnectedService();
    const std::string name = "QVTEST_" + std::to_string(getpid());

    IBPP::User user;
    user.username = name;
    user.password = "first-pw";
    user.firstname = "Ann";
    user.lastname = "Smith";
    service->AddUser(user);

    std::vector<IBPP::User> users;
    service->GetUsers(users);
    bool listed = false, sysdba = false;
    for (const IBPP::User& u : users) {
        listed = listed || u.username == name;
        sysdba = sysdba || u.username == "SYSDBA";
    }
    EXPECT_TRUE(listed);
    EXPECT_TRUE(sysdba);

    IBPP::User read;
    read.username = name;
    service->GetUser(read);
    EXPECT_EQ(read.username, name);
    EXPECT_EQ(read.firstname, "Ann");
    EXPECT_EQ(read.lastname, "Smith");

    // Empty texts are not sent: the first name stays, the last name changes.
    IBPP::User change;
    change.username = name;
    change.lastname = "Jones";
    change.password = "second-pw";
    service->ModifyUser(change);
    read.clear();
    read.username = name;
    service->GetUser(read);
    EXPECT_EQ(read.firstname, "Ann");
    EXPECT_EQ(read.lastname, "Jones");

    // The new password logs in, the old one no longer does.
    const qvtest::FirebirdServer& server = qvtest::Server();
    IBPP::Service asUser = IBPP::ServiceFactory(server.server, name, "second-pw");
    asUser->Connect();
    asUser->Disconnect();
    IBPP::Service oldPassword = IBPP::ServiceFactory(server.server, name, "first-pw");
    EXPECT_EQ(EngineCodeOf([&] { oldPassword->Connect(); }), 335544472);

    service->RemoveUser(name);
    read.clear();
    read.username = name;
    EXPECT_NE(LogicMessageOf([&] { service->GetUser(read); }), "");

    // A second addition of the same name, or a removal of an unknown one, is the engine's
    // refusal.
    service->AddUser(user);
    EXPECT_THROW(service->AddUser(user), IBPP::SQLException);
    service->RemoveUser(name);
    EXPECT_THROW(service->RemoveUser(name), IBPP::SQLException);
}

TEST(Service, EmptyLoginAndMissingNamesAreRefused)
{
    // The unreachable server proves that nothing is contacted.
    const std::string nowhere = qvtest::UnreachableServer();
    IBPP::Service noPassword = IBPP::ServiceFactory(nowhere, "SYSDBA", "");
    const std::string message = LogicMessageOf([&] { noPassword->Connect(); });
    EXPECT_NE(message.find("Unspecified user password."), std::string::npos) << message;
    IBPP::Service noUser = IBPP::ServiceFactory(nowhere, "", "pw");
    EXPECT_NE(LogicMessageOf([&] { noUser->Connect(); }).find("user name"), std::string::npos);
    EXPECT_FALSE(noUser->Connected());

    IBPP::Service unreachable = IBPP::ServiceFactory(nowhere, "SYSDBA", "pw");
    EXPECT_EQ(EngineCodeOf([&] { unreachable->Connect(); }), 335544721);

    IBPP::Service service = ConnectedService();
    IBPP::User nameless;
    nameless.password = "pw";
    EXPECT_NE(LogicMessageOf([&] { service->AddUser(nameless); }), "");
    EXPECT_NE(LogicMessageOf([&] { service->ModifyUser(nameless); }), "");
    EXPECT_NE(LogicMessageOf([&] { service->GetUser(nameless); }), "");
    EXPECT_NE(LogicMessageOf([&] { service->RemoveUser(""); }), "");
    IBPP::User noPasswordUser;
    noPasswordUser.username = "QVTEST_NOPW";
    EXPECT_NE(LogicMessageOf([&] { service->AddUser(noPasswordUser); }), "");
}

TEST(Service, EmptyServerNameReachesTheLocalServicesManager)
{
    // Locally the services manager runs inside this process on the machine's security
    // database; what matters here is that the call is a services attach without a host,
    // which the engine answers (with an account or a security-database error).
    IBPP::Service local = IBPP::ServiceFactory("", "SYSDBA", "no-such-password");
    try {
        local->Connect();
        std::string version;
        local->GetVersion(version);
        EXPECT_FALSE(version.empty());
    } catch (const IBPP::SQLException& e) {
        EXPECT_NE(e.EngineCode(), 335544721) << e.what();  // no network involved
    }
}

}  // namespace
