// Creating, dropping and testing databases, and yes/no queries.
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/database_object.h"
#include "tests/support/firebird_env.h"
#include "tests/support/log_capture.h"
#include "tests/support/sample_databases.h"

namespace {

using qvsample::Schema;
using qvsample::VersionTable;
using qvtest::ConnectToServer;
using qvtest::NewSampleDatabase;
using qvtest::UseServer;

// Follows one database through its life: create, inspect over a separate attachment, test, drop.
// Each administrative call works with the credentials stored in the object and leaves no handle in
// db.Database.
TEST(DatabaseAdmin, CreateTestAndDropAnEmptyDatabase)
{
    const std::string path = qvtest::NewDatabasePath("create");
    TQuorvanDatabase db;
    UseServer(db, path);
    ASSERT_EQ(db.CreateDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_FALSE(db.Database);
    // The file is looked up directly on disk, so the test server must share its file system with
    // the test process.
    EXPECT_TRUE(std::filesystem::exists(path));

    // Created with dialect 3 and UTF8 as its default character set, and nothing else.
    {
        // This attachment bypasses the object under test. It lives in its own block because the
        // drop further down would fail while it was still open.
        IBPP::Database check = IBPP::DatabaseFactory(qvtest::Server().server, path,
                                                     qvtest::Server().user,
                                                     qvtest::Server().password);
        check->Connect();
        IBPP::Transaction tr = IBPP::TransactionFactory(check);
        tr->Start();
        // Both system tables hold a single row, so joining them without a condition yields exactly
        // one. TRIM removes the blanks that pad system names.
        IBPP::Statement st = IBPP::StatementFactory(
            check, tr,
            "SELECT TRIM(RDB$CHARACTER_SET_NAME), MON$SQL_DIALECT FROM RDB$DATABASE, "
            "MON$DATABASE");
        st->Execute();
        ASSERT_TRUE(st->Fetch());
        std::string charset;
        int dialect = 0;
        st->Get(1, charset);
        st->Get(2, dialect);
        EXPECT_EQ(charset, "UTF8");
        EXPECT_EQ(dialect, 3);
    }

    // The new database has no version table, so it does not pass the test.
    EXPECT_EQ(db.TestDatabase(), DBERR_CONNECT);
    EXPECT_TRUE(LastDBError.Contains("DB_VERSION")) << LastDBError;
    // Dropping does not depend on the version table, so a database that fails the test can still
    // be removed.
    EXPECT_EQ(db.DropDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DatabaseAdmin, CreatingOverAnExistingFileFailsAndKeepsIt)
{
    const std::string path = NewSampleDatabase("create-existing");
    TQuorvanDatabase db;
    UseServer(db, path);
    // Any failure will do here; the point is what happens to the existing file.
    EXPECT_NE(db.CreateDatabase(), DBERR_NONE);
    // This tells the old database from a new one: a freshly created database has no version table
    // and would give DBERR_CONNECT.
    EXPECT_EQ(db.TestDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_EQ(db.DropDatabase(), DBERR_NONE) << LastDBError;
}

// The version must match exactly, so 4098 and 4100 are both refused around 4099. A missing row and
// a NULL read as 0 and fail the same comparison, while a missing table is an error in the query
// itself and gets another code.
TEST(DatabaseAdmin, TestDatabaseAcceptsOnlyTheRequiredVersion)
{
    const struct {
        const char* what;
        VersionTable table;
        int version;
        int code;
    } table[] = {
        {"4099", VersionTable::Row, 4099, DBERR_NONE},
        {"4098", VersionTable::Row, 4098, DBERR_VERSION},
        {"4100", VersionTable::Row, 4100, DBERR_VERSION},
        {"no row", VersionTable::Empty, 0, DBERR_VERSION},
        {"NULL version", VersionTable::NullRow, 0, DBERR_VERSION},
        {"no table", VersionTable::Missing, 0, DBERR_CONNECT},
    };
    for (const auto& row : table) {
        Schema schema;
        schema.versionTable = row.table;
        schema.version = row.version;
        const std::string path = NewSampleDatabase("test-version", schema);
        TQuorvanDatabase db;
        UseServer(db, path);
        EXPECT_EQ(db.TestDatabase(), row.code) << row.what << ": " << LastDBError;
        // The test runs on an attachment of its own, which is gone by now; otherwise the drop
        // below would find the database in use.
        EXPECT_FALSE(db.Database) << row.what;
        EXPECT_EQ(db.DropDatabase(), DBERR_NONE) << row.what << ": " << LastDBError;
    }
}

TEST(DatabaseAdmin, LoginFailuresGiveTheirCodesAndTouchNoFile)
{
    const std::string path = NewSampleDatabase("admin-login");
    // Creation aims at this unused path, while testing and dropping aim at the existing database,
    // so each call could succeed if the login were good.
    const std::string fresh = qvtest::NewDatabasePath("admin-fresh");
    const struct {
        const char* what;
        std::string server, user, password;
        bool emptyName;
        int code;
    } table[] = {
        {"wrong password", qvtest::Server().server, qvtest::Server().user, "wrong", false,
         DBERR_PASSWORD},
        {"unreachable", qvtest::UnreachableServer(), qvtest::Server().user,
         qvtest::Server().password, false, DBERR_SERVER},
        {"empty user", qvtest::Server().server, "", qvtest::Server().password, false,
         DBERR_CONNECT},
        {"empty database name", qvtest::Server().server, qvtest::Server().user,
         qvtest::Server().password, true, DBERR_CONNECT},
    };
    for (const auto& row : table) {
        TQuorvanDatabase db;
        db.ServerName = row.server;
        db.UserName = row.user;
        db.UserPassword = row.password;
        db.DatabaseName = row.emptyName ? "" : fresh;
        LastDBError.clear();
        EXPECT_EQ(db.CreateDatabase(), row.code) << row.what << ": " << LastDBError;
        EXPECT_FALSE(LastDBError.empty()) << row.what;
        EXPECT_FALSE(std::filesystem::exists(fresh)) << row.what;
        // Moves on to the existing database, so that the next two failures come from the login and
        // not from a missing file. The row with the empty name keeps it for all three calls.
        if (!row.emptyName)
            db.DatabaseName = path;
        EXPECT_EQ(db.TestDatabase(), row.code) << row.what;
        EXPECT_EQ(db.DropDatabase(), row.code) << row.what;
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

// The object's own connection is what keeps the database in use: DropDatabase attaches separately
// and does not close the shared connection first. A caller has to disconnect before dropping.
TEST(DatabaseAdmin, DroppingADatabaseInUseFails)
{
    const std::string path = NewSampleDatabase("drop-in-use");
    TQuorvanDatabase db;
    ASSERT_EQ(ConnectToServer(db, path), DBERR_NONE) << LastDBError;
    LastDBError.clear();
    EXPECT_EQ(db.DropDatabase(), DBERR_DELETE);
    EXPECT_TRUE(LastDBError.Contains("in use")) << LastDBError;
    EXPECT_TRUE(db.IsConnected());
    EXPECT_TRUE(std::filesystem::exists(path));

    qvtest::LogCapture log;
    db.ProcessError(DBERR_DELETE);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[1].text, "Could not delete database!\n");

    db.DisconnectDatabase();
    // The credentials survive the disconnect, so the same object can drop the database without
    // being set up again.
    EXPECT_EQ(db.DropDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(DatabaseAdmin, AdministrationLeavesTheSharedConnectionAlone)
{
    const std::string path = NewSampleDatabase("admin-shared");
    const std::string other = qvtest::NewDatabasePath("admin-other");
    TQuorvanDatabase db;
    ASSERT_EQ(ConnectToServer(db, path), DBERR_NONE) << LastDBError;
    EXPECT_EQ(db.TestDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_TRUE(db.IsConnected());
    // The administrative methods read DatabaseName at each call, while the open connection stays
    // with the database it was opened on. Changing the name therefore redirects only creating and
    // dropping.
    db.DatabaseName = other;
    EXPECT_EQ(db.CreateDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_TRUE(db.IsConnected());
    EXPECT_EQ(db.DropDatabase(), DBERR_NONE) << LastDBError;
    EXPECT_TRUE(db.IsConnected());
    EXPECT_EQ(db.Database->DatabaseName(), path);
    db.DisconnectDatabase();
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

// CheckExists returns false both for a query without rows and for one that fails. The two differ
// in their traces: a failure sets LastDBError and logs one line, an empty result logs nothing.
TEST(DatabaseAdmin, CheckExistsTellsWhetherAQueryYieldsARow)
{
    const std::string path = NewSampleDatabase("check-exists");
    TQuorvanDatabase db;
    UseServer(db, path);

    // Not connected: the library refuses the transaction.
    {
        LastDBError.clear();
        qvtest::LogCapture log;
        EXPECT_FALSE(db.CheckExists("SELECT 1 FROM RDB$DATABASE"));
        EXPECT_FALSE(LastDBError.empty());
        ASSERT_EQ(log.lines.size(), 1u);
        // The text is logged as it stands, without the newline that ProcessError adds.
        EXPECT_EQ(log.lines[0].text, LastDBError);
    }

    ASSERT_EQ(db.ConnectDatabase(), DBERR_NONE) << LastDBError;
    {
        qvtest::LogCapture log;
        // Several rows count the same as one.
        EXPECT_TRUE(db.CheckExists("SELECT NAME FROM DB_MEAS_DESCRIPTION"));   // two rows
        EXPECT_TRUE(db.CheckExists("SELECT NAME FROM DB_MEAS_DESCRIPTION WHERE NAME = 'NOTE'"));
        EXPECT_FALSE(db.CheckExists("SELECT ID FROM DB_MEAS"));                // no rows
        EXPECT_TRUE(log.lines.empty());
    }
    {
        LastDBError.clear();
        qvtest::LogCapture log;
        EXPECT_FALSE(db.CheckExists("SELECT NO_SUCH_COLUMN FROM DB_MEAS"));
        EXPECT_TRUE(LastDBError.Contains("NO_SUCH_COLUMN")) << LastDBError;
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0].text, LastDBError);
        // The line is only written; CheckExists does not ask the log to flush it.
        EXPECT_EQ(log.flushes, 0);
    }
    // A failed query does not cost the connection.
    EXPECT_TRUE(db.IsConnected());
    db.DisconnectDatabase();
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

}  // namespace
