// Run with IBPP_CLIENT_LIBRARY naming a file that does not exist: every operation meets a
// client library that cannot be loaded.
#include <gtest/gtest.h>

#include "database/database.h"
#include "tests/support/firebird_env.h"
#include "tests/support/log_capture.h"

namespace {

// Both tests share this one static object. Each call writes the four login fields again but resets
// nothing else, so a test has to leave the object disconnected for the next one.
TQuorvanDatabase& Object()
{
    static TQuorvanDatabase db;
    db.ServerName = "127.0.0.1";
    db.DatabaseName = "/nowhere/measurements.fdb";
    db.UserName = "SYSDBA";
    db.UserPassword = "secret";
    return db;
}

TEST(NoClientLibrary, ConnectFailsWithTheLibrarysMessageAndNoHandle)
{
    TQuorvanDatabase& db = Object();
    LastDBError.clear();
    EXPECT_EQ(db.ConnectDatabase(), DBERR_CONNECT);
    EXPECT_TRUE(LastDBError.Contains("/nonexistent")) << LastDBError;
    // The failed connect leaves no handle, and disconnecting afterwards still reports success.
    EXPECT_FALSE(db.Database);
    EXPECT_FALSE(db.IsConnected());
    EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);

    qvtest::LogCapture log;
    db.ProcessError(DBERR_CONNECT);
    // ProcessError writes the library's own text first and its fixed message for the code second.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, LastDBError + "\n");
    EXPECT_EQ(log.lines[1].text, "Could not connect to database!\n");
}

TEST(NoClientLibrary, OtherOperationsFailTheSameWay)
{
    TQuorvanDatabase& db = Object();
    using Operation = int (TQuorvanDatabase::*)();
    for (Operation op : {&TQuorvanDatabase::CreateDatabase, &TQuorvanDatabase::DropDatabase,
                         &TQuorvanDatabase::TestDatabase, &TQuorvanDatabase::TestServer}) {
        // Cleared before each operation, so the text found below must come from this one and not
        // from the one before.
        LastDBError.clear();
        EXPECT_EQ((db.*op)(), DBERR_CONNECT);
        EXPECT_TRUE(LastDBError.Contains("/nonexistent")) << LastDBError;
    }

    LastDBError.clear();
    EXPECT_EQ(db.GetServerVersion(), "N/A");
    EXPECT_FALSE(LastDBError.empty());

    wxString first, last, password;
    // Starts at 4 so that the 0 below shows that GetUser resets the group even when it fails.
    int group = 4;
    EXPECT_FALSE(db.GetUser("SYSDBA", &first, &last, &password, &group));
    EXPECT_EQ(group, 0);

    qvtest::LogCapture log;
    wxArrayString names, firstNames, lastNames;
    ArrayOfInt groups;
    EXPECT_FALSE(db.GetUserList(&names, &firstNames, &lastNames, &groups));
    EXPECT_FALSE(db.AddUser("QV_X", "", "", "secret", 0));
    EXPECT_FALSE(db.ModifyUser("QV_X", "", "", "secret", 0));
    EXPECT_FALSE(db.DeleteUser("QV_X"));
    // One line for each of the four calls made since the capture began; GetUser ran before it.
    EXPECT_EQ(log.lines.size(), 4u);
    EXPECT_FALSE(db.IsConnected());
}

}  // namespace
