// Connecting through the embedded engine: an empty server name and a local path.
#include <gtest/gtest.h>

#include "database/database.h"
#include "host/sample_database.h"
#include "tests/support/firebird_env.h"
#include "tests/support/log_capture.h"

namespace {

// A sample database made by the embedded engine in this process's scratch folder.
std::string MakeEmbeddedDatabase(const std::string& stem)
{
    const std::string path = qvtest::ScratchDir() + "/" + stem + ".fdb";
    qvsample::SampleDatabase builder({"", path, "SYSDBA", ""});
    // Closed here so that the tests can later drop the database without finding it in use.
    builder.Close();
    return path;
}

// Without a password the user lookup cannot run, yet the connection is accepted and the user gets
// empty names and group 0. LastDBError then holds a message although the call returned DBERR_NONE,
// so success must be judged by the code.
TEST(Embedded, UserWithoutPasswordConnectsThoughTheLookupFails)
{
    const std::string path = MakeEmbeddedDatabase("no-password");
    TQuorvanDatabase db;
    db.DatabaseName = path;
    db.UserName = "ALICE";
    db.UserGroup = 3;
    LastDBError.clear();

    ASSERT_EQ(db.ConnectDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_TRUE(db.IsConnected());
    // The single space is what remains of "last first" when both names are empty.
    EXPECT_EQ(db.UserFullName, " ");
    EXPECT_EQ(db.UserGroup, 0);
    EXPECT_TRUE(LastDBError.Contains("Unspecified user password.")) << LastDBError;

    // The filler values show that GetUser overwrites all four outputs, even when it has nothing to
    // report.
    wxString first = "x", last = "x", password = "x";
    int group = 9;
    EXPECT_TRUE(db.GetUser("ALICE", &first, &last, &password, &group));
    EXPECT_TRUE(first.empty());
    EXPECT_TRUE(last.empty());
    EXPECT_TRUE(password.empty());
    EXPECT_EQ(group, 0);

    EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
    // Firebird lets only the owner or an administrator drop a database, and ALICE is neither.
    db.UserName = "SYSDBA";
    EXPECT_EQ(db.DropDatabase(), DBERR_NONE) << LastDBError;
}

TEST(Embedded, AdministratorWithoutPasswordIsTheAdministrator)
{
    const std::string path = MakeEmbeddedDatabase("admin-no-password");
    TQuorvanDatabase db;
    // Only the path is set; the login comes from the object's defaults.
    db.DatabaseName = path;
    ASSERT_EQ(db.ConnectDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_EQ(db.UserFullName, "Administrator");
    EXPECT_EQ(db.UserGroup, 0);
    EXPECT_EQ(db.TestDatabase(), DBERR_NONE) << LastDBError;
    db.DisconnectDatabase();
    EXPECT_EQ(db.DropDatabase(), DBERR_NONE) << LastDBError;
}

// The embedded services manager trusts the login but has no record of this user: the
// lookup fails without an engine error, and the user is turned away.
TEST(Embedded, UserWithoutAccountIsTurnedAwayWithVersionError)
{
    const std::string path = MakeEmbeddedDatabase("no-account");
    TQuorvanDatabase db;
    db.DatabaseName = path;
    db.UserName = "QV_NOBODY";
    // With a password given, the lookup gets past the point where the first test's user failed.
    db.UserPassword = "some-password";
    // A marker: a refused connect leaves the display name alone, while the group becomes 0.
    db.UserFullName = "kept";
    LastDBError.clear();

    EXPECT_EQ(db.ConnectDatabase(), DBERR_VERSION) << LastDBError;
    EXPECT_TRUE(LastDBError.Contains("QV_NOBODY")) << LastDBError;
    // The attachment is closed again on this path, but the handle remains until
    // DisconnectDatabase.
    EXPECT_TRUE(db.Database);
    EXPECT_FALSE(db.IsConnected());
    EXPECT_EQ(db.UserFullName, "kept");
    EXPECT_EQ(db.UserGroup, 0);

    qvtest::LogCapture log;
    db.ProcessError(DBERR_VERSION);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, LastDBError + "\n");
    EXPECT_EQ(log.lines[1].text, "Incorrect database version!\n");

    EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
    db.UserName = "SYSDBA";
    EXPECT_EQ(db.DropDatabase(), DBERR_NONE) << LastDBError;
}

}  // namespace
