// Run under the C locale, without the toolkit's GUI (which makes the current converter
// UTF-8): a credential with a character outside ASCII cannot be converted for the client
// library and becomes empty.
#include <clocale>

#include <gtest/gtest.h>

#include "tests/database/database_fixture.h"

namespace {

class CLocale : public testing::Test {
protected:
    void SetUp() override { std::setlocale(LC_ALL, ""); }
};

TEST_F(CLocale, UnconvertibleCredentialsBecomeEmpty)
{
    EXPECT_TRUE(wx2std(wxString::FromUTF8("Jir\xC3\xAD"), wxConvCurrent).empty());
    EXPECT_EQ(wx2std("plain", wxConvCurrent), "plain");
}

TEST_F(CLocale, UnconvertibleDatabaseOrUserNameCannotConnect)
{
    const std::string path = qvtest::MakeServerDatabase("locale");
    for (int field = 0; field < 2; ++field) {
        TQuorvanDatabase db;
        qvtest::UseServer(db, path);
        if (field == 0)
            db.DatabaseName = wxString::FromUTF8(path) + wxString::FromUTF8("\xC3\xA9");
        else
            db.UserName = wxString::FromUTF8("SYSDB\xC3\x81");
        LastDBError.clear();
        EXPECT_EQ(db.ConnectDatabase(), DBERR_CONNECT) << field;
        EXPECT_TRUE(LastDBError.Contains("Unspecified")) << LastDBError;
        EXPECT_TRUE(db.Database);
        EXPECT_FALSE(db.IsConnected());
        EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
        EXPECT_EQ(db.CreateDatabase(), DBERR_CONNECT) << field;
        EXPECT_EQ(db.TestDatabase(), DBERR_CONNECT) << field;
        EXPECT_EQ(db.DropDatabase(), DBERR_CONNECT) << field;
    }
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

TEST_F(CLocale, UnconvertiblePasswordIsAMissingPassword)
{
    TQuorvanDatabase db;
    db.ServerName = qvtest::Server().server;
    db.UserName = qvtest::Server().user;
    db.UserPassword = wxString::FromUTF8("p\xC3\xA4ssword");
    LastDBError.clear();
    EXPECT_EQ(db.GetServerVersion(), "N/A");
    EXPECT_TRUE(LastDBError.Contains("Unspecified user password.")) << LastDBError;
}

}  // namespace
