// The server's user accounts, its version and the services-manager check.
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include <wx/utils.h>

#include "tests/support/database_object.h"
#include "tests/support/firebird_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/sample_databases.h"

namespace {

using qvtest::Server;

// One static object for the tests that need an administrator's login. The login is set again on
// each call. No database name is given, since accounts and version belong to the server.
TQuorvanDatabase& Administrator()
{
    static TQuorvanDatabase db;
    db.ServerName = Server().server;
    db.UserName = Server().user;
    db.UserPassword = Server().password;
    return db;
}

// The process number keeps runs that share a server from colliding over accounts: stem LIFE in
// process 4211 gives QV_LIFE_4211. Within one run, each test needs a stem of its own.
wxString UniqueUser(const char* stem)
{
    return wxString::Format("QV_%s_%d", stem, static_cast<int>(getpid()));
}

// Upper and lower case are treated as equal; a missing name gives wxNOT_FOUND.
int IndexOf(const wxArrayString& names, const wxString& name)
{
    return names.Index(name, /*bCase=*/false);
}

TEST(ServerUsers, AddListModifyAndDeleteAUser)
{
    TQuorvanDatabase& db = Administrator();
    const wxString name = UniqueUser("LIFE");
    ASSERT_TRUE(db.AddUser(name, "Jana", "Dvorakova", "first-secret", 0))
        << LastDBError;

    wxArrayString names, firstNames, lastNames;
    ArrayOfInt groups;
    ASSERT_TRUE(db.GetUserList(&names, &firstNames, &lastNames, &groups)) << LastDBError;
    // The four arrays run in parallel: one index describes one user in all of them, so their sizes
    // must agree before any is indexed.
    ASSERT_EQ(firstNames.size(), names.size());
    ASSERT_EQ(lastNames.size(), names.size());
    ASSERT_EQ(groups.size(), names.size());
    int i = IndexOf(names, name);
    ASSERT_NE(i, wxNOT_FOUND);
    EXPECT_EQ(firstNames[i], "Jana");
    EXPECT_EQ(lastNames[i], "Dvorakova");
    EXPECT_NE(IndexOf(names, "SYSDBA"), wxNOT_FOUND);

    // Empty texts leave their attribute as it was.
    ASSERT_TRUE(db.ModifyUser(name, "", "Novak", "", 0)) << LastDBError;
    ASSERT_TRUE(db.GetUserList(&names, &firstNames, &lastNames, &groups)) << LastDBError;
    // The position is looked up again, because a new listing need not keep the old order.
    i = IndexOf(names, name);
    ASSERT_NE(i, wxNOT_FOUND);
    EXPECT_EQ(firstNames[i], "Jana");
    EXPECT_EQ(lastNames[i], "Novak");

    ASSERT_TRUE(db.DeleteUser(name)) << LastDBError;
    ASSERT_TRUE(db.GetUserList(&names, &firstNames, &lastNames, &groups)) << LastDBError;
    // The arrays are reused from the earlier listings, so the name can be gone only if GetUserList
    // replaces their contents instead of appending.
    EXPECT_EQ(IndexOf(names, name), wxNOT_FOUND);
}

TEST(ServerUsers, ANamedUserConnectsWithTheirDisplayName)
{
    TQuorvanDatabase& admin = Administrator();
    const wxString name = UniqueUser("NAMED");
    ASSERT_TRUE(admin.AddUser(name, "Petr", "Svoboda", "named-secret", 12)) << LastDBError;
    const std::string path = qvtest::NewSampleDatabase("named-user");

    TQuorvanDatabase db;
    qvtest::UseServer(db, path);
    db.UserName = name;
    db.UserPassword = "named-secret";
    const int code = db.ConnectDatabase();
    // Name and group are copied before the disconnect, which empties the display name. The account
    // is also deleted before the checks, so it does not remain on the server when one of them
    // fails.
    const wxString fullName = db.UserFullName;
    const int group = db.UserGroup;
    db.DisconnectDatabase();
    admin.DeleteUser(name);

    EXPECT_EQ(code, DBERR_NONE) << LastDBError;
    // The server shows a user their own record: last name, a blank, first name; and the
    // group the account was given.
    EXPECT_EQ(fullName, "Svoboda Petr");
    EXPECT_EQ(group, 12);
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

TEST(ServerUsers, RefusedOperationsReturnFalseLogTheMessageAndKeepTheArrays)
{
    TQuorvanDatabase& db = Administrator();
    const wxString ghost = UniqueUser("GHOST");
    const struct {
        const char* what;
        std::function<bool()> call;
    } table[] = {
        {"add without name", [&] { return db.AddUser("", "A", "B", "secret", 0); }},
        {"add without password", [&] { return db.AddUser(ghost, "A", "B", "", 0); }},
        {"modify without name", [&] { return db.ModifyUser("", "A", "B", "secret", 0); }},
        {"delete without name", [&] { return db.DeleteUser(""); }},
        {"delete unknown user", [&] { return db.DeleteUser(ghost); }},
    };
    for (const auto& row : table) {
        LastDBError.clear();
        // A fresh capture for each row, so that exactly one line can be demanded of each refused
        // call.
        qvtest::LogCapture log;
        EXPECT_FALSE(row.call()) << row.what;
        EXPECT_FALSE(LastDBError.empty()) << row.what;
        ASSERT_EQ(log.lines.size(), 1u) << row.what;
        // The logged text is LastDBError itself with no line feed added, unlike the lines that
        // ProcessError writes.
        EXPECT_EQ(log.lines[0].text, LastDBError) << row.what;
        EXPECT_EQ(log.flushes, 0) << row.what;
    }

    TQuorvanDatabase wrong;
    wrong.ServerName = Server().server;
    wrong.UserName = Server().user;
    wrong.UserPassword = "wrong";
    wxArrayString names, firstNames, lastNames;
    ArrayOfInt groups;
    // The arrays are filled beforehand so that a failed listing which cleared or extended them
    // would show.
    names.Add("kept");
    firstNames.Add("kept");
    lastNames.Add("kept");
    // The second argument is the number of copies: this adds the value 7 once.
    groups.Add(7, 1);
    qvtest::LogCapture log;
    EXPECT_FALSE(wrong.GetUserList(&names, &firstNames, &lastNames, &groups));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0], "kept");
    EXPECT_EQ(firstNames.size(), 1u);
    EXPECT_EQ(lastNames.size(), 1u);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0], 7);
}

TEST(ServerUsers, TestServerCodesAndCursor)
{
    const struct {
        const char* what;
        std::string server, user, password;
        int code;
    } table[] = {
        {"good login", Server().server, Server().user, Server().password, DBERR_NONE},
        {"wrong password", Server().server, Server().user, "wrong", DBERR_PASSWORD},
        {"unreachable", qvtest::UnreachableServer(), Server().user, Server().password,
         DBERR_SERVER},
        {"empty password", Server().server, Server().user, "", DBERR_NO_PASSWORD},
        {"empty user", Server().server, "", Server().password, DBERR_CONNECT},
    };
    for (const auto& row : table) {
        TQuorvanDatabase db;
        db.ServerName = row.server;
        db.UserName = row.user;
        db.UserPassword = row.password;
        // A marker: a successful check has to leave it in place, and a failed one has to replace
        // it with its own message.
        LastDBError = "before";
        qvtest::LogCapture log;
        // An empty password has a code of its own, while an empty user name falls under the
        // general connection error.
        EXPECT_EQ(db.TestServer(), row.code) << row.what << ": " << LastDBError;
        // The busy cursor must be ended on the failing paths too, or the application would go on
        // showing it after the check.
        EXPECT_FALSE(wxIsBusy()) << row.what;
        // TestServer reports through its code and LastDBError and writes nothing to the log
        // itself.
        EXPECT_TRUE(log.lines.empty()) << row.what;
        if (row.code == DBERR_NONE)
            EXPECT_EQ(LastDBError, "before");
        else
            EXPECT_NE(LastDBError, "before") << row.what;
    }
}

TEST(ServerUsers, ServerVersionOrNotAvailable)
{
    TQuorvanDatabase& db = Administrator();
    const wxString version = db.GetServerVersion();
    EXPECT_NE(version, "N/A");
    // Ties the test to a Firebird 3.0 server; running it against another release means changing
    // this text.
    EXPECT_TRUE(version.Contains("3.0")) << version;

    // The password is left at its initial empty value, so the version call fails and returns the
    // N/A text instead of throwing.
    TQuorvanDatabase none;
    none.ServerName = Server().server;
    none.UserName = Server().user;
    LastDBError.clear();
    EXPECT_EQ(none.GetServerVersion(), "N/A");
    EXPECT_TRUE(LastDBError.Contains("Unspecified user password.")) << LastDBError;
}

TEST(ServerUsers, ServerOperationsLeaveTheConnectionAlone)
{
    const std::string path = qvtest::NewSampleDatabase("users-connected");
    TQuorvanDatabase db;
    ASSERT_EQ(qvtest::ConnectToServer(db, path), DBERR_NONE) << LastDBError;
    wxArrayString names, firstNames, lastNames;
    ArrayOfInt groups;
    EXPECT_TRUE(db.GetUserList(&names, &firstNames, &lastNames, &groups));
    EXPECT_EQ(db.TestServer(), DBERR_NONE);
    db.GetServerVersion();
    // Listing users, testing the server and asking for its version must not close or replace the
    // open database connection.
    EXPECT_TRUE(db.IsConnected());
    db.DisconnectDatabase();
    EXPECT_FALSE(db.IsConnected());
    // The server check also works without a database connection, and does not leave one open.
    EXPECT_EQ(db.TestServer(), DBERR_NONE);
    EXPECT_FALSE(db.IsConnected());
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

}  // namespace
