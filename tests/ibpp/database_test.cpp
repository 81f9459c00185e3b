// Attaching, detaching, creating and dropping databases, and how each failure is reported.
#include "tests/support/client_database.h"
#include "tests/support/files.h"
#include "tests/support/firebird_env.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using qvtest::EngineCodeOf;
using qvtest::ExecuteCommitted;
using qvtest::LogicMessageOf;
using qvtest::NewDatabase;
using qvtest::ServerDatabase;

// A file of that many zero bytes where a database would be.
std::string ZeroFile(const std::string& stem, size_t bytes)
{
    const std::string path = qvtest::NewDatabasePath(stem);
    // The count constructor keeps every NUL as content, so a call with 10 gives a file of exactly
    // 10 bytes.
    qvtest::WriteFile(path, std::string(bytes, '\0'));
    return path;
}

// Counts by fetching every row, so the selected value doesn't matter and an empty result gives 0.
// The caller must have attached the database.
int CountRows(IBPP::Database db, const std::string& sql)
{
    // A transaction of its own for each call: Firebird shows it no uncommitted rows of others, so
    // a row counted here was committed. The monitoring tables also keep one snapshot per
    // transaction, so only a new one sees attachments that have since come or gone.
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr, sql);
    st->Execute();
    int rows = 0;
    while (st->Fetch())
        ++rows;
    return rows;
}

// Reads column 1 of the first row as text. Callers cast numbers to VARCHAR and trim system names,
// which the engine pads with blanks.
std::string FirstText(IBPP::Database db, const std::string& sql)
{
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr, sql);
    st->Execute();
    std::string text;
    // EXPECT, not ASSERT: the ASSERT macros return without a value, which a function returning a
    // string can't do.
    EXPECT_TRUE(st->Fetch());
    st->Get(1, text);
    return text;
}

TEST(Database, EngineFailuresCarryTheEngineCode)
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    // A real database, created and then detached, lets the password and port cases fail for their
    // own reason and not for want of a file.
    IBPP::Database existing = NewDatabase("existing");
    const std::string existingPath = existing->DatabaseName();
    existing->Disconnect();

    // Each case spoils one thing. A 10-byte file gives the same code as a missing one, while 65536
    // zero bytes give a different code, so the two zero-filled files cover separate failures.
    struct Case {
        const char* what;
        std::string serverName, path, password;
        int engineCode;
    } cases[] = {
        {"wrong password", server.server, existingPath, server.password + "x", 335544472},
        {"closed port", qvtest::UnreachableServer(), existingPath, server.password, 335544721},
        {"missing file", server.server, qvtest::NewDatabasePath("missing"), server.password,
         335544344},
        {"too-small file", server.server, ZeroFile("small", 10), server.password, 335544344},
        {"64 KiB of zeros", server.server, ZeroFile("zeros", 65536), server.password,
         335544323},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new handle for each case, so no state carries over from the failure before it.
        IBPP::Database db = IBPP::DatabaseFactory(c.serverName, c.path, server.user, c.password);
        EXPECT_EQ(EngineCodeOf([&] { db->Connect(); }), c.engineCode);
        EXPECT_FALSE(db->Connected());
    }
}

TEST(Database, SqlExceptionTextHoldsContextCodesAndEngineLines)
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    IBPP::Database db = IBPP::DatabaseFactory(server.server, qvtest::NewDatabasePath("none"),
                                              server.user, server.password);
    // Caught by hand because the test inspects the exception object itself, not just its engine
    // code.
    try {
        db->Connect();
        FAIL() << "connecting to a missing file succeeded";
    } catch (const IBPP::SQLException& e) {
        const std::string text = e.what();
        EXPECT_EQ(text, e.ErrorMessage());
        EXPECT_STREQ(e.Origin(), "Database::Connect");
        EXPECT_NE(text.find("Database::Connect"), std::string::npos) << text;
        EXPECT_NE(text.find("335544344"), std::string::npos) << text;
        EXPECT_NE(text.find(std::to_string(e.SqlCode())), std::string::npos) << text;
        // Firebird's SQL codes are negative for errors; 0 would mean success and 100 no more rows.
        EXPECT_LT(e.SqlCode(), 0);
        // The engine's own lines: the I/O error and the operating system's reason.
        EXPECT_NE(text.find("I/O error"), std::string::npos) << text;
        EXPECT_NE(text.find("No such file"), std::string::npos) << text;
    }
}

TEST(Database, EmptyNamesAreRefusedBeforeAnythingIsContacted)
{
    // The unreachable server would answer with an engine error if it were asked.
    const std::string nowhere = qvtest::UnreachableServer();
    // Each handle lacks exactly one name, so the message checks at the end can tell which of the
    // two was refused.
    IBPP::Database noDatabase = IBPP::DatabaseFactory(nowhere, "", "SYSDBA", "pw");
    IBPP::Database noUser = IBPP::DatabaseFactory(nowhere, "/tmp/x.fdb", "", "pw");
    for (IBPP::Database db : {noDatabase, noUser}) {
        // Inside the loop only the refusal counts, for connecting and creating alike; the wording
        // is checked below.
        EXPECT_NE(LogicMessageOf([&] { db->Connect(); }), "");
        EXPECT_NE(LogicMessageOf([&] { db->Create(3); }), "");
        EXPECT_FALSE(db->Connected());
    }
    EXPECT_NE(LogicMessageOf([&] { noDatabase->Connect(); }).find("database name"),
              std::string::npos);
    EXPECT_NE(LogicMessageOf([&] { noUser->Connect(); }).find("user name"), std::string::npos);
}

// A connection parameter travels with a one-byte length: 255 bytes reach the server,
// which refuses the wrong password; 256 are refused before anything is sent.
TEST(Database, ConnectionParametersHoldUpTo255Bytes)
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    IBPP::Database existing = NewDatabase("long-parameter");
    const std::string path = existing->DatabaseName();
    existing->Disconnect();
    IBPP::Database longest =
        IBPP::DatabaseFactory(server.server, path, server.user, std::string(255, 'p'));
    // The same code as the wrong password case above: the server received all 255 bytes and judged
    // them.
    EXPECT_EQ(EngineCodeOf([&] { longest->Connect(); }), 335544472);
    IBPP::Database tooLong =
        IBPP::DatabaseFactory(server.server, path, server.user, std::string(256, 'p'));
    EXPECT_NE(LogicMessageOf([&] { tooLong->Connect(); }).find("longer than 255 bytes"),
              std::string::npos);
    EXPECT_FALSE(tooLong->Connected());
}

TEST(Database, CreateLeavesDetachedAndConnectDisconnectCycle)
{
    const std::string path = qvtest::NewDatabasePath("create");
    IBPP::Database db = ServerDatabase(path, "DEFAULT CHARACTER SET \"UTF8\"");
    EXPECT_FALSE(db->Connected());
    db->Disconnect();  // nothing to do
    // The argument is the SQL dialect, which the query on MON$DATABASE below reads back as 3.
    db->Create(3);
    EXPECT_FALSE(db->Connected());
    EXPECT_TRUE(std::filesystem::exists(path));

    db->Connect();
    EXPECT_TRUE(db->Connected());
    db->Connect();  // already attached: stays so
    EXPECT_TRUE(db->Connected());
    // The character set was named only in the creation parameters, so reading it back from the
    // database shows that they reached the engine.
    EXPECT_EQ(FirstText(db, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), "UTF8");
    EXPECT_EQ(FirstText(db, "SELECT CAST(MON$SQL_DIALECT AS VARCHAR(5)) FROM MON$DATABASE"),
              "3");
    db->Disconnect();
    EXPECT_FALSE(db->Connected());
    db->Disconnect();
    EXPECT_FALSE(db->Connected());

    // Creating over an existing file is an engine error; creating while attached is refused.
    EXPECT_NE(EngineCodeOf([&] { db->Create(3); }), 0);
    // Drop works through an attachment, so the handle connects again first. Dropping removes the
    // file and leaves the handle detached, which is why a second Drop is refused.
    db->Connect();
    EXPECT_NE(LogicMessageOf([&] { db->Create(3); }), "");
    db->Drop();
    EXPECT_FALSE(db->Connected());
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_NE(LogicMessageOf([&] { db->Drop(); }), "");
}

TEST(Database, CharacterSetAndRoleAreSentOnlyWhenGiven)
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    IBPP::Database created =
        NewDatabase("options", {"CREATE ROLE QV_READER", "GRANT QV_READER TO SYSDBA"});
    const std::string path = created->DatabaseName();
    // The filter on CURRENT_CONNECTION matters because several attachments to this database can be
    // open at once, and FirstText looks only at the first row.
    const char* charsetQuery =
        "SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A JOIN RDB$CHARACTER_SETS C"
        " ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID"
        " WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION";

    IBPP::Database plain = IBPP::DatabaseFactory(server.server, path, server.user, server.password);
    plain->Connect();
    // NONE is the engine's own answer when the attachment named no character set; the role query
    // below answers the same way.
    EXPECT_EQ(FirstText(plain, charsetQuery), "NONE");
    EXPECT_EQ(FirstText(plain, "SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"), "NONE");

    // The role comes before the character set in the argument list; swapped, both checks below
    // would fail.
    IBPP::Database withRole = IBPP::DatabaseFactory(server.server, path, server.user,
                                                    server.password, "QV_READER", "UTF8", "");
    withRole->Connect();
    EXPECT_EQ(FirstText(withRole, charsetQuery), "UTF8");
    EXPECT_EQ(FirstText(withRole, "SELECT TRIM(CURRENT_ROLE) FROM RDB$DATABASE"), "QV_READER");
}

TEST(Database, ReleasingTheLastHandleDetaches)
{
    IBPP::Database db = NewDatabase("release");
    const std::string path = db->DatabaseName();
    IBPP::Database other = ServerDatabase(path);
    other->Connect();
    IBPP::Transaction tr = IBPP::TransactionFactory(other);
    IBPP::Statement st = IBPP::StatementFactory(other, tr);

    // A statement keeps its database alive; only when every handle is gone is it detached,
    // which the attachment count of the monitoring table shows.
    other = nullptr;
    // With the database and transaction handles gone, the statement alone holds the second
    // attachment.
    tr = nullptr;
    // The count includes the attachment that asks: 2 is db plus the one held by the statement, and
    // 1 remains once that is released. The flag leaves out the engine's own system attachments.
    EXPECT_EQ(CountRows(db, "SELECT 1 FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"), 2);
    st = nullptr;
    EXPECT_EQ(CountRows(db, "SELECT 1 FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"), 1);
}

TEST(Database, DisconnectRollsBackOpenTransactions)
{
    IBPP::Database db = NewDatabase("open-tr", {"CREATE TABLE T (N INTEGER)"});
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr, "INSERT INTO T VALUES (1)");
    // Left uncommitted on purpose: the count of 0 after reconnecting shows that the row was rolled
    // back.
    st->Execute();

    db->Disconnect();
    EXPECT_FALSE(db->Connected());
    EXPECT_FALSE(tr->Started());
    // The statement died with the attachment: it is refused, not sent to a stale handle.
    EXPECT_NE(LogicMessageOf([&] { st->Execute(); }), "");

    db->Connect();
    EXPECT_EQ(CountRows(db, "SELECT N FROM T"), 0);
    // The old transaction and statement work again on the new attachment.
    tr->Start();
    // Passing the SQL again prepares the statement on the new attachment; the plain Execute above
    // was refused. The final count of 1 is this row alone.
    st->Execute("INSERT INTO T VALUES (2)");
    tr->Commit();
    EXPECT_EQ(CountRows(db, "SELECT N FROM T"), 1);
}

TEST(Database, DropOfADatabaseInUseFailsWithLockTimeout)
{
    IBPP::Database db = NewDatabase("in-use");
    IBPP::Database other = ServerDatabase(db->DatabaseName());
    other->Connect();
    EXPECT_EQ(EngineCodeOf([&] { db->Drop(); }), 335544510);
    EXPECT_TRUE(std::filesystem::exists(db->DatabaseName()));
    other->Disconnect();
    // The name is read before the assignment replaces the old handle. Releasing that handle gives
    // up any attachment it still had, which would otherwise keep the database in use.
    db = ServerDatabase(db->DatabaseName());
    db->Connect();
    db->Drop();
    EXPECT_FALSE(std::filesystem::exists(db->DatabaseName()));
}

TEST(Database, EmbeddedEngineOpensALocalPath)
{
    // An empty server name hands the path to the engine inside this process. The quote in
    // the path must stay part of the file name, and the creation parameters reach the
    // engine as written.
    const std::string path = qvtest::ScratchDir() + "/o'brien.fdb";
    // The file name is fixed, so a leftover from an earlier run would make Create fail.
    std::filesystem::remove(path);
    IBPP::Database db = IBPP::DatabaseFactory("", path, "SYSDBA", "", "", "UTF8",
                                              "PAGE_SIZE 16384 DEFAULT CHARACTER SET \"UTF8\"");
    db->Create(3);
    EXPECT_TRUE(std::filesystem::exists(path));
    db->Connect();
    EXPECT_EQ(FirstText(db, "SELECT CAST(MON$PAGE_SIZE AS VARCHAR(8)) FROM MON$DATABASE"),
              "16384");
    EXPECT_EQ(FirstText(db, "SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE"), "UTF8");
    // Each command is committed because the next one, and FirstText, run in other transactions
    // that would not see it otherwise.
    ExecuteCommitted(db, "CREATE TABLE T (S VARCHAR(10))");
    ExecuteCommitted(db, "INSERT INTO T VALUES ('local')");
    EXPECT_EQ(FirstText(db, "SELECT S FROM T"), "local");
    db->Drop();
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
