// Connecting to and disconnecting from a measurement database on the test server.
#include <gtest/gtest.h>

#include "tests/support/database_object.h"
#include "tests/support/files.h"
#include "tests/support/firebird_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/sample_databases.h"

namespace {

using qvsample::Schema;
using qvsample::VersionTable;
using qvtest::ConnectToServer;
using qvtest::DropsCleanly;
using qvtest::NewSampleDatabase;
using qvtest::UseServer;

// A server that keeps no names for the administrator gives "Administrator" as the display name;
// once ModifyUser has stored names, the next connect reads them instead. The test connects twice
// through one object to see both, and it has to put the server's account back before it ends.
TEST(Connect, ConnectsAsAdministratorAndDisconnects)
{
    const std::string path = NewSampleDatabase("connect");
    TQuorvanDatabase db;
    UseServer(db, path);
    db.UserName = "sysdba";   // the administrator in any letter case
    // Starts at a nonzero group so that the 0 checked after connecting must have been written by
    // ConnectDatabase.
    db.UserGroup = 5;

    ASSERT_EQ(db.ConnectDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_TRUE(db.IsConnected());
    EXPECT_EQ(db.UserFullName, "Administrator");
    EXPECT_EQ(db.UserGroup, 0);
    EXPECT_EQ(db.Database->CharSet(), "UTF8");

    EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
    EXPECT_FALSE(db.IsConnected());
    EXPECT_FALSE(db.Database);
    EXPECT_TRUE(db.UserFullName.empty());
    // Disconnecting with no handle left still reports DBERR_NONE, so callers may disconnect
    // without asking first.
    EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);

    // Once the server keeps names for the administrator, they are the display name. This
    // stays inside one test: no other test may see the administrator's names changed.
    ASSERT_TRUE(db.ModifyUser("SYSDBA", "Ada", "Lovelace", "", 0)) << LastDBError;
    // Code and name are copied into locals because the account must be restored before an
    // assertion may leave the test; an ASSERT placed here would skip the restore and leak the
    // names into other tests.
    const int code = db.ConnectDatabase();
    const wxString fullName = db.UserFullName;
    if (code == DBERR_NONE) {
        // The restore runs as plain SQL on the attachment just opened, which is why it depends on
        // the connect having succeeded.
        IBPP::Transaction tr = IBPP::TransactionFactory(db.Database);
        tr->Start();
        IBPP::StatementFactory(db.Database, tr)
            ->Execute("ALTER USER SYSDBA FIRSTNAME '' LASTNAME ''");
        // Without the commit the change to the account would be rolled back when the transaction
        // object goes away.
        tr->Commit();
    }
    db.DisconnectDatabase();
    ASSERT_EQ(code, DBERR_NONE) << LastDBError;
    // The display name is last name, space, first name: "Ada" and "Lovelace" were passed in that
    // order and come back swapped.
    EXPECT_EQ(fullName, "Lovelace Ada");
    EXPECT_TRUE(DropsCleanly(path));
}

// No disconnect stands between the two connects. Dropping the first database while the second is
// still attached shows that ConnectDatabase itself let the old attachment go; dropping it after
// the final disconnect would prove less.
TEST(Connect, ConnectingAgainReplacesTheOldConnection)
{
    const std::string first = NewSampleDatabase("reconnect-a");
    const std::string second = NewSampleDatabase("reconnect-b");
    TQuorvanDatabase db;
    ASSERT_EQ(ConnectToServer(db, first), DBERR_NONE) << LastDBError;
    ASSERT_EQ(ConnectToServer(db, second), DBERR_NONE) << LastDBError;
    EXPECT_EQ(db.Database->DatabaseName(), second);
    // The first attachment is gone while the second is still open.
    EXPECT_TRUE(DropsCleanly(first));
    EXPECT_TRUE(db.IsConnected());
    db.DisconnectDatabase();
    EXPECT_TRUE(DropsCleanly(second));
}

// The inner scope ends without a disconnect, so the destructor alone has to detach. The drop
// afterwards would fail with the database in use if the attachment had outlived the object.
TEST(Connect, DestroyingTheObjectDetaches)
{
    const std::string path = NewSampleDatabase("destroy");
    {
        TQuorvanDatabase db;
        ASSERT_EQ(ConnectToServer(db, path), DBERR_NONE) << LastDBError;
    }
    EXPECT_TRUE(DropsCleanly(path));
}

// Connecting needs the version table to be readable but not to hold a usable value: a table
// without a row and a row with NULL both read as version 0, and the connection is kept. Comparing
// with the required version is left to TestDatabase.
TEST(Connect, EmptyOrNullVersionRowStillConnects)
{
    for (VersionTable table : {VersionTable::Empty, VersionTable::NullRow}) {
        Schema schema;
        schema.versionTable = table;
        const std::string path = NewSampleDatabase("version-row", schema);
        TQuorvanDatabase db;
        EXPECT_EQ(ConnectToServer(db, path), DBERR_NONE) << LastDBError;
        EXPECT_EQ(db.GetDBVersion(db.Database), 0);
        db.DisconnectDatabase();
        EXPECT_TRUE(DropsCleanly(path));
    }
}

TEST(Connect, VersionIsReadAndWritten)
{
    const std::string path = NewSampleDatabase("set-version");
    TQuorvanDatabase db;
    ASSERT_EQ(ConnectToServer(db, path), DBERR_NONE) << LastDBError;
    EXPECT_EQ(db.GetDBVersion(db.Database), REQUIRED_DB_VERSION);
    // SetDBVersion reports success as 1. The value 4100 differs from the version read just before,
    // so reading it back shows that the write took effect.
    EXPECT_EQ(db.SetDBVersion(db.Database, 4100), 1);
    EXPECT_EQ(db.GetDBVersion(db.Database), 4100);
    db.DisconnectDatabase();
    EXPECT_TRUE(DropsCleanly(path));
}

TEST(Connect, MissingVersionTableFailsButStaysAttachedUntilDisconnect)
{
    Schema schema;
    schema.versionTable = VersionTable::Missing;
    const std::string path = NewSampleDatabase("no-version", schema);
    TQuorvanDatabase db;
    UseServer(db, path);
    // The text is global and outlives single calls, so it is cleared to keep an earlier message
    // from satisfying the check below.
    LastDBError.clear();

    // An error code does not imply a closed connection: the attachment succeeds first and reading
    // the version fails afterwards, so the object stays attached until DisconnectDatabase.
    EXPECT_EQ(db.ConnectDatabase(), DBERR_CONNECT);
    EXPECT_TRUE(LastDBError.Contains("DB_VERSION")) << LastDBError;
    EXPECT_TRUE(db.IsConnected());
    // The version helpers let the failure through to their caller.
    EXPECT_THROW(db.GetDBVersion(db.Database), IBPP::SQLException);

    EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
    EXPECT_FALSE(db.IsConnected());
    EXPECT_TRUE(DropsCleanly(path));
}

// Failures in which the engine refuses the attachment: the handle is set but detached.
TEST(Connect, RefusedAttachmentsGiveTheirCodesAndLeaveNoAttachment)
{
    const std::string path = NewSampleDatabase("refused");
    const std::string tooSmall = qvtest::NewDatabasePath("too-small");
    // One hundred bytes cannot hold a database header page, so the engine fails while reading. The
    // 64 KiB file below is long enough to be read and is refused for its contents instead, which
    // gives a different code.
    qvtest::WriteFile(tooSmall, std::string(100, '\0'));
    const std::string zeros = qvtest::NewDatabasePath("zeros");
    qvtest::WriteFile(zeros, std::string(64 * 1024, '\0'));
    // Only the path is reserved here; no file is written to it.
    const std::string missing = qvtest::NewDatabasePath("missing");

    // Each row spoils one part of an otherwise valid login, so the expected code can be traced to
    // that part. The wrong password, for instance, is paired with the reachable server and the
    // existing sample database.
    const struct {
        const char* what;
        std::string server, path, password;
        int code;
        const char* text;
    } table[] = {
        {"wrong password", qvtest::Server().server, path, "not-the-password", DBERR_PASSWORD,
         "password"},
        {"unreachable server", qvtest::UnreachableServer(), path, qvtest::Server().password,
         DBERR_SERVER, "network"},
        {"file too small", qvtest::Server().server, tooSmall, qvtest::Server().password,
         DBERR_IO, "I/O error"},
        {"64 KiB of zeros", qvtest::Server().server, zeros, qvtest::Server().password,
         DBERR_NOT_DATABASE, "not a valid database"},
        {"missing file", qvtest::Server().server, missing, qvtest::Server().password, DBERR_IO,
         "I/O error"},
    };
    for (const auto& row : table) {
        TQuorvanDatabase db;
        db.ServerName = row.server;
        db.DatabaseName = row.path;
        db.UserName = qvtest::Server().user;
        db.UserPassword = row.password;
        LastDBError.clear();
        EXPECT_EQ(db.ConnectDatabase(), row.code) << row.what << ": " << LastDBError;
        EXPECT_TRUE(LastDBError.Contains(row.text)) << row.what << ": " << LastDBError;
        // A set handle is no proof of a connection; only IsConnected tells. The handle stays after
        // a refusal until DisconnectDatabase clears it.
        EXPECT_TRUE(db.Database) << row.what;
        EXPECT_FALSE(db.IsConnected()) << row.what;
        EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE) << row.what;
        EXPECT_FALSE(db.Database) << row.what;
    }
    // The sample database was the target of the password and server rows, so a clean drop shows
    // that neither left an attachment behind.
    EXPECT_TRUE(DropsCleanly(path));
}

// The library refuses before the server is contacted: the handle is set, never attached.
TEST(Connect, EmptyDatabaseOrUserNameIsRefusedByTheLibrary)
{
    const std::string path = NewSampleDatabase("empty-login");
    // Round 0 empties the database name and round 1 the user name; the other credentials stay
    // valid.
    for (int emptied = 0; emptied < 2; ++emptied) {
        TQuorvanDatabase db;
        UseServer(db, path);
        (emptied == 0 ? db.DatabaseName : db.UserName).clear();
        LastDBError.clear();
        EXPECT_EQ(db.ConnectDatabase(), DBERR_CONNECT) << emptied;
        EXPECT_FALSE(LastDBError.empty());
        EXPECT_TRUE(db.Database);
        EXPECT_FALSE(db.IsConnected());
        EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
    }
    EXPECT_TRUE(DropsCleanly(path));
}

// The old connection is given up before the new login is known to work, so a failed reconnect
// leaves the object with no connection to fall back on. Only the password changes between the two
// calls.
TEST(Connect, FailedConnectAfterAGoodOneClosesTheGoodOne)
{
    const std::string path = NewSampleDatabase("good-then-bad");
    TQuorvanDatabase db;
    ASSERT_EQ(ConnectToServer(db, path), DBERR_NONE) << LastDBError;
    db.UserPassword = "wrong";
    EXPECT_EQ(db.ConnectDatabase(), DBERR_PASSWORD);
    EXPECT_FALSE(db.IsConnected());
    EXPECT_TRUE(DropsCleanly(path));
}

TEST(Connect, ProcessErrorAfterAFailedConnectShowsTheEnginesText)
{
    const std::string path = NewSampleDatabase("process-error");
    TQuorvanDatabase db;
    UseServer(db, path);
    db.UserPassword = "wrong";
    const int code = db.ConnectDatabase();
    // The capture starts after the failed connect, so the two lines counted below come from
    // ProcessError, and the disconnect inside the capture adds none.
    qvtest::LogCapture log;
    db.ProcessError(code);
    db.DisconnectDatabase();
    ASSERT_EQ(log.lines.size(), 2u);
    // ProcessError logs the engine's text first and then its own message for the code, each ended
    // by a newline.
    EXPECT_EQ(log.lines[0].text, LastDBError + "\n");
    EXPECT_TRUE(log.lines[0].text.Contains("335544472")) << log.lines[0].text;
    EXPECT_EQ(log.lines[1].text, "Incorrect password!\n");
    EXPECT_TRUE(DropsCleanly(path));
}

}  // namespace
