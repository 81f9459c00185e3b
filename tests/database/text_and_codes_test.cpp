// Text conversions, the plain identifier rule, the error codes and the error log.
#include <gtest/gtest.h>

#include "database/database.h"
#include "database/identifier.h"
#include "tests/support/firebird_env.h"
#include "tests/support/log_capture.h"

namespace {

// The last check passes the length 11 (4 + 1 + 6) so that the string really holds the zero byte
// and REMARK. Without it the constructor would stop at the zero itself and the check would prove
// nothing about the conversion.
TEST(TextConversion, RoundTripsUtf8AndHandlesEmptyAndInvalidText)
{
    // The literal is split before "astn" because a hex escape takes every hex digit that follows,
    // and the "a" would become part of it.
    const wxString text = wxString::FromUTF8("P. \xC5\xA0\xC5\xA5" "astn\xC3\xA1 100% \xE2\x82\xAC");
    const std::string bytes = wx2std(text, &wxConvUTF8);
    EXPECT_EQ(bytes, "P. \xC5\xA0\xC5\xA5" "astn\xC3\xA1 100% \xE2\x82\xAC");
    EXPECT_EQ(std2wx(bytes, &wxConvUTF8), text);

    EXPECT_TRUE(std2wx(std::string(), &wxConvUTF8).empty());
    EXPECT_TRUE(wx2std(wxString(), &wxConvUTF8).empty());
    // A byte sequence that is not UTF-8 is rejected as a whole.
    EXPECT_TRUE(std2wx("abc\xC3(", &wxConvUTF8).empty());
    // Only the text before the first zero byte counts.
    EXPECT_EQ(std2wx(std::string("NOTE\0REMARK", 11), &wxConvUTF8), "NOTE");
}

TEST(TextConversion, UnrepresentableCharacterGivesEmptyBytes)
{
    wxCSConv latin1("ISO-8859-1");
    // Both accented letters have a Latin-1 byte, FC and DF. The euro sign in the next check has
    // none, and that one character empties the whole result instead of leaving "password".
    EXPECT_EQ(wx2std(wxString::FromUTF8("Gr\xC3\xBC\xC3\x9F" "e"), &latin1), "Gr\xFC\xDF" "e");
    EXPECT_TRUE(wx2std(wxString::FromUTF8("pass\xE2\x82\xAC" "word"), &latin1).empty());
}

TEST(PlainIdentifier, AcceptsOnlyLetterThenLettersDigitsUnderscoreDollar)
{
    // Covers both letter cases, a single letter, and a digit, underscore or dollar after the first
    // place.
    for (const char* name : {"NOTE", "Remark_2", "K$X", "note", "a", "Z9"})
        EXPECT_TRUE(qvdb::IsPlainIdentifier(name)) << name;
    // Underscore and dollar fail only in first place: "_X" and "$X" are refused while "Remark_2"
    // and "K$X" pass. The empty name is refused too.
    for (const char* name : {"", "2ND", "NOTE TEXT", "NOTE\"", "O'NEIL", "DB_MEAS.NOTE", "_X",
                             "$X", "NOTE;DROP", "NOTE-1", " NOTE"})
        EXPECT_FALSE(qvdb::IsPlainIdentifier(name)) << name;
    // Letters outside A-Z are not plain, though the toolkit counts them as letters.
    EXPECT_FALSE(qvdb::IsPlainIdentifier(wxString::FromUTF8("POZN\xC3\x81MKA")));
    // The accented letter stands first here and inside the name above, so both the first-character
    // rule and the rule for the rest are tried.
    EXPECT_FALSE(qvdb::IsPlainIdentifier(wxString::FromUTF8("\xC3\x89TAT")));
}

TEST(ErrorCodes, EngineCodesMapToDatabaseErrorCodes)
{
    // Codes without an entry of their own fall back to DBERR_CONNECT. That includes 0, so this
    // mapping does not report success and suits only a call that has already failed.
    const struct { int engine; int code; } table[] = {
        {335544721, DBERR_SERVER},   {335544472, DBERR_PASSWORD}, {335544510, DBERR_DELETE},
        {335544344, DBERR_IO},       {335544323, DBERR_NOT_DATABASE},
        {0, DBERR_CONNECT},          {335544569, DBERR_CONNECT},  {-1, DBERR_CONNECT},
    };
    for (const auto& row : table)
        EXPECT_EQ(DBGetErrorCode(row.engine), row.code) << row.engine;
}

// Only the password sentence counts: the similar text about the user name gives DBERR_NONE, as do
// an empty text and a null pointer.
TEST(ErrorCodes, MissingPasswordTextIsRecognisedAnywhereInTheMessage)
{
    EXPECT_EQ(DBGetErrorCodeStr("Unspecified user password."), DBERR_NO_PASSWORD);
    EXPECT_EQ(DBGetErrorCodeStr("*** IBPP::LogicException ***\nContext: Service::Connect\n"
                                "Message: Unspecified user password.\n"),
              DBERR_NO_PASSWORD);
    EXPECT_EQ(DBGetErrorCodeStr("Unspecified user name."), DBERR_NONE);
    EXPECT_EQ(DBGetErrorCodeStr(""), DBERR_NONE);
    EXPECT_EQ(DBGetErrorCodeStr(nullptr), DBERR_NONE);
}

TEST(ProcessError, WritesLibraryTextThenMessageAsLiteralTextAndFlushes)
{
    // The codes 7, 11 and -1 get the connection message as the fallback, and DBERR_OPEN and
    // DBERR_NOT_DATABASE share one text.
    const struct { int code; const char* message; } table[] = {
        {DBERR_CONNECT, "Could not connect to database!"},
        {DBERR_SERVER, "Could not reach server!"},
        {DBERR_PASSWORD, "Incorrect password!"},
        {DBERR_OPEN, "Could not open database!"},
        {DBERR_DELETE, "Could not delete database!"},
        {DBERR_VERSION, "Incorrect database version!"},
        {7, "Could not connect to database!"},
        {DBERR_NO_PASSWORD, "Password not specified!"},
        {DBERR_IO, "Database I/O error!"},
        {DBERR_NOT_DATABASE, "Could not open database!"},
        {11, "Could not connect to database!"},
        {-1, "Could not connect to database!"},
    };
    TQuorvanDatabase db;
    for (const auto& row : table) {
        // The percent sequences would be altered or read missing arguments if the text were used
        // as a format string, so they must come out unchanged.
        LastDBError = "engine said: 100% %s %d %% failed";
        // A new capture for each row starts its counts again, which lets the checks below expect
        // exactly two lines and one flush every time.
        qvtest::LogCapture log;
        db.ProcessError(row.code);
        ASSERT_EQ(log.lines.size(), 2u) << row.code;
        EXPECT_EQ(log.lines[0].text, "engine said: 100% %s %d %% failed\n");
        EXPECT_EQ(log.lines[1].text, wxString(row.message) + "\n") << row.code;
        EXPECT_EQ(log.lines[0].level, wxLOG_Error);
        EXPECT_EQ(log.lines[1].level, wxLOG_Error);
        EXPECT_EQ(log.flushes, 1);
        // A flush between the two lines would record 1 here, and no flush at all would leave -1.
        EXPECT_EQ(log.linesAtFirstFlush, 2) << "both lines must be out before the flush";
    }
}

// The library's line is written even when there is no text for it, so the message stays the second
// of two lines.
TEST(ProcessError, EmptyLastErrorGivesBareLineFeed)
{
    TQuorvanDatabase db;
    LastDBError.clear();
    qvtest::LogCapture log;
    db.ProcessError(DBERR_PASSWORD);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0].text, "\n");
}

TEST(ProcessError, SuccessWritesAndFlushesNothing)
{
    TQuorvanDatabase db;
    // The leftover text shows that the code decides, not LastDBError: DBERR_NONE stays silent even
    // with an old error recorded.
    LastDBError = "left over";
    qvtest::LogCapture log;
    db.ProcessError(DBERR_NONE);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(log.flushes, 0);
}

TEST(ErrorOutput, WritesTextLiterallyWithoutFlushing)
{
    TQuorvanDatabase db;
    qvtest::LogCapture log;
    db.ErrorOutput("50% of %s");
    ASSERT_EQ(log.lines.size(), 1u);
    // No line feed is added here, unlike in ProcessError, which ends both of its lines with one.
    EXPECT_EQ(log.lines[0].text, "50% of %s");
    EXPECT_EQ(log.lines[0].level, wxLOG_Error);
    EXPECT_EQ(log.flushes, 0);
}

TEST(DatabaseObject, StartsWithTheAdministratorAndNoHandle)
{
    TQuorvanDatabase db;
    EXPECT_TRUE(db.ServerName.empty());
    EXPECT_TRUE(db.DatabaseName.empty());
    EXPECT_EQ(db.UserName, "SYSDBA");
    EXPECT_TRUE(db.UserPassword.empty());
    EXPECT_EQ(db.UserFullName, "SYSDBA");
    EXPECT_FALSE(db.Database);
    EXPECT_EQ(db.UserGroup, 0);
    EXPECT_FALSE(db.IsConnected());
    // IsRoot follows the current UserName without a connection. It ignores case but compares the
    // whole name, so "SYSDBA2" below is refused although it begins the same way.
    for (const char* name : {"SYSDBA", "sysdba", "SysDba"}) {
        db.UserName = name;
        EXPECT_TRUE(db.IsRoot()) << name;
    }
    for (const char* name : {"SYSDBA2", "ALICE", ""}) {
        db.UserName = name;
        EXPECT_FALSE(db.IsRoot()) << name;
    }
}

// A new object's UserFullName is "SYSDBA", so finding it empty shows that the call cleared it even
// with nothing to disconnect. The second call shows that repeating it is no error.
TEST(DatabaseObject, DisconnectWithoutConnectionEmptiesTheDisplayName)
{
    TQuorvanDatabase db;
    EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
    EXPECT_TRUE(db.UserFullName.empty());
    EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
    EXPECT_FALSE(db.Database);
}

}  // namespace
