// Run under the C locale, without the toolkit's GUI (which makes the current converter
// UTF-8): a credential with a character outside ASCII cannot be converted for the client
// library and becomes empty; account names outside ASCII still reach the server intact,
// in the C locale and in a single-byte locale built for the test.
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/client_database.h"
#include "tests/support/database_object.h"
#include "tests/support/firebird_env.h"
#include "tests/support/sample_databases.h"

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
    const std::string path = qvtest::NewSampleDatabase("locale");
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

// ---------------------------------------------------------------------------------------
// account names outside ASCII

// A Czech locale in ISO-8859-2, compiled into the test's own folder: the machine need
// not have one.
const char* SingleByteLocale()
{
    static const std::string folder = [] {
        const std::string dir = qvtest::ScratchDir() + "/locales";
        std::filesystem::create_directories(dir);
        // Warnings about the sources end it with status 1; the locale is made all the same,
        // and setting it tells whether it was.
        const std::string command = "localedef -i cs_CZ -f ISO-8859-2 '" + dir +
                                    "/cs_CZ.ISO-8859-2' >/dev/null 2>&1";
        std::system(command.c_str());
        return dir;
    }();
    setenv("LOCPATH", folder.c_str(), 1);
    return "cs_CZ.ISO-8859-2";
}

class AccountNames : public testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        const char* name = GetParam() ? SingleByteLocale() : "C";
        ASSERT_NE(std::setlocale(LC_ALL, name), nullptr) << name << " could not be set";
    }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(AccountNames, StoreAndListAsTheyWereGiven)
{
    const wxString first = wxString::FromUTF8("J\xC3\xB6rg");
    const wxString last = wxString::FromUTF8("\xC5\xA0\xC5\xA5" "astn\xC3\xA1");
    const wxString name =
        wxString::Format("QV_INTL_%d_%d", GetParam() ? 2 : 0, static_cast<int>(getpid()));
    TQuorvanDatabase db;
    db.ServerName = qvtest::Server().server;
    db.UserName = qvtest::Server().user;
    db.UserPassword = qvtest::Server().password;

    const wxString secret = wxString::FromUTF8("p\xC3\xA4ss-intl");
    ASSERT_TRUE(db.AddUser(name, first, last, secret, 0)) << LastDBError;

    wxString gotFirst, gotLast, password;
    int group = -1;
    EXPECT_TRUE(db.GetUser(name, &gotFirst, &gotLast, &password, &group));
    EXPECT_EQ(gotFirst, first);
    EXPECT_EQ(gotLast, last);

    wxArrayString names, firstNames, lastNames;
    ArrayOfInt groups;
    ASSERT_TRUE(db.GetUserList(&names, &firstNames, &lastNames, &groups)) << LastDBError;
    const int i = names.Index(name, /*bCase=*/false);
    ASSERT_NE(i, wxNOT_FOUND);
    EXPECT_EQ(firstNames[i], first);
    EXPECT_EQ(lastNames[i], last);

    // What the security database holds, read by another client.
    const std::string path = qvtest::NewSampleDatabase("intl-names");
    const std::string out =
        qvtest::RunIsql(path, "SET LIST ON;\nSELECT SEC$FIRST_NAME AS F, SEC$LAST_NAME AS L "
                              "FROM SEC$USERS WHERE SEC$USER_NAME = '" +
                                  std::string(name.utf8_str()) + "';\n");
    EXPECT_NE(out.find("F                               " + std::string(first.utf8_str())),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("L                               " + std::string(last.utf8_str())),
              std::string::npos)
        << out;

    // The locale can write that password: as a login it is converted from the locale's
    // encoding and matches what was stored.
    if (GetParam()) {
        TQuorvanDatabase user;
        user.ServerName = qvtest::Server().server;
        user.UserName = name;
        user.UserPassword = secret;
        EXPECT_NE(user.GetServerVersion(), "N/A") << LastDBError;
    }

    EXPECT_TRUE(db.DeleteUser(name)) << LastDBError;
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

INSTANTIATE_TEST_SUITE_P(Locales, AccountNames, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Iso8859_2" : "C");
                         });

}  // namespace
