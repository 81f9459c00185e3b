// Statements: parameters and results of every supported type, NULLs, conversions, the
// description of result columns, and the life of transactions.
#include "tests/support/client_database.h"

#include <gtest/gtest.h>

namespace {

using qvtest::LogicMessageOf;
using qvtest::NewDatabase;

// Exercises statements against a table with one column for each supported type: binding, fetching,
// conversion, column description and refused calls. The fixture supplies an attached database, a
// started transaction and an empty statement, which the tests prepare with their own SQL. A
// statement is prepared, given its parameters, executed and then fetched, and Get is allowed only
// while there is a current row. Executing with SQL text prepares and runs in one step. The last
// tests leave the shared statement aside to check when a transaction ends and which handles belong
// together.
class StatementTest : public testing::Test {
protected:
    void SetUp() override
    {
        db_ = NewDatabase("statement",
                          {"CREATE TABLE V (I INTEGER, SI SMALLINT, BI BIGINT, F FLOAT,"
                           " D DOUBLE PRECISION, N NUMERIC(9,2), VC VARCHAR(20), C CHAR(5),"
                           " DT DATE, TM TIME, TS TIMESTAMP, B BLOB SUB_TYPE TEXT,"
                           " A INTEGER[3])"});
        tr_ = IBPP::TransactionFactory(db_);
        tr_->Start();
        st_ = IBPP::StatementFactory(db_, tr_);
    }

    // Selects the one row of V.
    void SelectRow(const std::string& columns)
    {
        // Replaces whatever st_ had prepared, so parameters and results of the earlier statement
        // are gone afterwards.
        st_->Execute("SELECT " + columns + " FROM V");
        // A fatal assertion in a helper ends only the helper; the calling test would go on without
        // a current row.
        ASSERT_TRUE(st_->Fetch());
    }

    // Members are destroyed in reverse order: the statement, then the transaction, which rolls
    // back what a test left open, then the database.
    IBPP::Database db_;
    IBPP::Transaction tr_;
    IBPP::Statement st_;
};

TEST_F(StatementTest, EveryTypeRoundTrips)
{
    st_->Prepare("INSERT INTO V (I, SI, BI, F, D, N, VC, C, DT, TS, TM)"
                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '13:14:15.1234')");
    st_->Set(1, -123456);
    st_->Set(2, 42);
    st_->Set(3, 2000000000);
    st_->Set(4, 2.5f);
    st_->Set(5, 1.0 / 3.0);
    st_->Set(6, 12.345);
    st_->Set(7, std::string("grüße \xe2\x82\xac"));  // UTF-8 bytes go through unchanged
    st_->Set(8, "ab");
    st_->Set(9, IBPP::Date(2024, 2, 29));
    st_->Set(10, IBPP::Timestamp(1999, 12, 31, 23, 59, 58, 9999));
    st_->Execute();

    SelectRow("I, SI, BI, F, D, N, VC, C, DT, TS, TM");
    int i = 0, si = 0;
    float f = 0;
    double bi = 0, d = 0, n = 0;
    std::string vc, c;
    IBPP::Date dt;
    IBPP::Timestamp ts;
    IBPP::Time tm;
    EXPECT_FALSE(st_->Get(1, i));
    EXPECT_FALSE(st_->Get(2, si));
    EXPECT_FALSE(st_->Get(3, bi));
    EXPECT_FALSE(st_->Get(4, f));
    EXPECT_FALSE(st_->Get(5, d));
    EXPECT_FALSE(st_->Get(6, n));
    EXPECT_FALSE(st_->Get(7, vc));
    EXPECT_FALSE(st_->Get(8, c));
    EXPECT_FALSE(st_->Get(9, dt));
    EXPECT_FALSE(st_->Get(10, ts));
    EXPECT_FALSE(st_->Get(11, tm));
    EXPECT_EQ(i, -123456);
    EXPECT_EQ(si, 42);
    EXPECT_EQ(bi, 2000000000.0);
    EXPECT_EQ(f, 2.5f);
    EXPECT_DOUBLE_EQ(d, 1.0 / 3.0);
    EXPECT_DOUBLE_EQ(n, 12.35);  // the column's scale rounds
    EXPECT_EQ(vc, "grüße \xe2\x82\xac");
    // CHAR(5) in UTF8 holds up to 20 bytes, padded by the engine with blanks.
    EXPECT_EQ(c.substr(0, 5), "ab   ");
    EXPECT_EQ(c.find_first_not_of(' ', 2), std::string::npos);
    EXPECT_EQ(dt, IBPP::Date(2024, 2, 29));
    EXPECT_EQ(ts, IBPP::Timestamp(1999, 12, 31, 23, 59, 58, 9999));
    EXPECT_EQ(tm, IBPP::Time(13, 14, 15, 1234));
    EXPECT_FALSE(st_->Fetch());
    EXPECT_FALSE(st_->Fetch());
}

TEST_F(StatementTest, NullsLeaveTheOutputUnchanged)
{
    // F, TM and A are not named here and become NULL by default, so the row mixes NULLs set
    // through parameters with NULLs from omission.
    st_->Prepare("INSERT INTO V (I, VC, DT, TS) VALUES (?, ?, ?, ?)");
    for (int p = 1; p <= 4; ++p)
        st_->SetNull(p);
    st_->Execute();

    SelectRow("I, F, VC, DT, TS, TM, A");
    // The starting values differ from zero and from empty, so an output that was merely cleared
    // would be noticed.
    int i = 7;
    float f = 1.5f;
    std::string vc = "kept";
    IBPP::Date dt(2001, 1, 1);
    IBPP::Timestamp ts(2002, 2, 2);
    IBPP::Time tm(1, 2, 3);
    // The accessor is not described; for a NULL column Get reports the NULL without needing that.
    IBPP::Array a = IBPP::ArrayFactory(db_, tr_);
    EXPECT_TRUE(st_->Get(1, i));
    EXPECT_TRUE(st_->Get(2, f));
    EXPECT_TRUE(st_->Get(3, vc));
    EXPECT_TRUE(st_->Get(4, dt));
    EXPECT_TRUE(st_->Get(5, ts));
    EXPECT_TRUE(st_->Get(6, tm));
    EXPECT_TRUE(st_->Get(7, a));
    EXPECT_EQ(i, 7);
    EXPECT_EQ(f, 1.5f);
    EXPECT_EQ(vc, "kept");
    EXPECT_EQ(dt, IBPP::Date(2001, 1, 1));
    EXPECT_EQ(ts, IBPP::Timestamp(2002, 2, 2));
    EXPECT_EQ(tm, IBPP::Time(1, 2, 3));
    for (int column = 1; column <= 7; ++column)
        EXPECT_TRUE(st_->IsNull(column)) << column;
}

TEST_F(StatementTest, ConversionsBetweenNumbersAndWrongTypes)
{
    st_->Execute("INSERT INTO V (I, SI, BI, F, D, N, VC, DT, TS, B)"
                 " VALUES (7, -3, 5000000000, 0.25, 2.75, -12.56, '12', '2020-01-02',"
                 " '2020-01-02 03:04:05', 'text')");
    SelectRow("I, SI, BI, F, D, N, VC, DT, TS, B");
    int i = 0;
    double d = 0;
    float f = 0;
    EXPECT_FALSE(st_->Get(1, d));
    EXPECT_EQ(d, 7.0);
    EXPECT_FALSE(st_->Get(2, i));
    EXPECT_EQ(i, -3);
    EXPECT_FALSE(st_->Get(3, d));
    EXPECT_EQ(d, 5000000000.0);
    EXPECT_FALSE(st_->Get(4, d));
    EXPECT_EQ(d, 0.25);
    EXPECT_FALSE(st_->Get(5, f));
    EXPECT_EQ(f, 2.75f);
    EXPECT_FALSE(st_->Get(6, d));
    EXPECT_DOUBLE_EQ(d, -12.56);
    EXPECT_FALSE(st_->Get(6, i));
    EXPECT_EQ(i, -13);  // a scaled number rounds to the nearest integer
    IBPP::Date date;
    IBPP::Timestamp midnight;

    // Forms a column cannot give; the output stays as it was.
    i = 99;
    std::string s = "kept";
    IBPP::Time t;
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"int from BIGINT beyond int", [&] { st_->Get(3, i); }},
        {"int from FLOAT", [&] { st_->Get(4, i); }},
        {"int from DOUBLE", [&] { st_->Get(5, i); }},
        {"int from VARCHAR", [&] { st_->Get(7, i); }},
        {"double from VARCHAR", [&] { st_->Get(7, d); }},
        {"float from DATE", [&] { st_->Get(8, f); }},
        {"string from INTEGER", [&] { st_->Get(1, s); }},
        {"string from BLOB", [&] { st_->Get(10, s); }},
        {"date from INTEGER", [&] { st_->Get(1, date); }},
        {"date from TIMESTAMP", [&] { st_->Get(9, date); }},
        {"time from DATE", [&] { st_->Get(8, t); }},
        {"time from TIMESTAMP", [&] { st_->Get(9, t); }},
        {"timestamp from DATE", [&] { st_->Get(8, midnight); }},
        {"timestamp from VARCHAR", [&] { st_->Get(7, midnight); }},
    };
    for (const Case& c : cases)
        EXPECT_THROW(c.call(), IBPP::WrongType) << c.what;
    EXPECT_EQ(i, 99);
    EXPECT_EQ(s, "kept");
}

// An int takes what rounds into its range, from a scaled number as from a wide one.
TEST_F(StatementTest, IntegersAtTheEdgesOfAnInt)
{
    struct Case {
        const char* value;  // SQL of the selected value
        bool fits;
        int expected;
    } cases[] = {
        {"CAST(2147483647 AS INTEGER)", true, 2147483647},
        {"CAST(-2147483648 AS INTEGER)", true, -2147483647 - 1},
        {"CAST(2147483647 AS BIGINT)", true, 2147483647},
        {"CAST(2147483648 AS BIGINT)", false, 0},
        {"CAST(-2147483649 AS BIGINT)", false, 0},
        {"CAST(2147483647.4 AS NUMERIC(18,1))", true, 2147483647},
        {"CAST(2147483647.5 AS NUMERIC(18,1))", false, 0},  // rounds to 2^31
        {"CAST(-2147483648.4 AS NUMERIC(18,1))", true, -2147483647 - 1},
        {"CAST(-2147483648.5 AS NUMERIC(18,1))", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        st_->Execute(std::string("SELECT ") + c.value + " FROM RDB$DATABASE");
        ASSERT_TRUE(st_->Fetch());
        int i = 99;
        if (c.fits) {
            EXPECT_FALSE(st_->Get(1, i));
            EXPECT_EQ(i, c.expected);
        } else {
            EXPECT_THROW(st_->Get(1, i), IBPP::WrongType);
            EXPECT_EQ(i, 99);
        }
    }
}

TEST_F(StatementTest, ColumnsAreDescribedByNameAndType)
{
    st_->Prepare("SELECT I AS ALIAS_I, SI, BI, F, D, VC, C, DT, TM, TS, B, A,"
                 " CAST(DT AS DATE) FROM V");
    ASSERT_EQ(st_->Columns(), 13);
    EXPECT_STREQ(st_->ColumnName(1), "I");  // the column's own name, not its alias
    EXPECT_STREQ(st_->ColumnName(2), "SI");
    const IBPP::SDT expected[] = {IBPP::sdInteger, IBPP::sdSmallint, IBPP::sdLargeint,
                                  IBPP::sdFloat, IBPP::sdDouble, IBPP::sdString,
                                  IBPP::sdString, IBPP::sdDate, IBPP::sdTime,
                                  IBPP::sdTimestamp, IBPP::sdBlob, IBPP::sdArray,
                                  IBPP::sdDate};
    for (int column = 1; column <= 13; ++column)
        EXPECT_EQ(st_->ColumnType(column), expected[column - 1]) << column;
    EXPECT_NE(LogicMessageOf([&] { st_->ColumnName(0); }), "");
    EXPECT_NE(LogicMessageOf([&] { st_->ColumnType(14); }), "");
}

TEST_F(StatementTest, MisuseIsRefusedWithLogicException)
{
    EXPECT_NE(LogicMessageOf([&] { st_->Execute(); }), "");  // nothing prepared
    EXPECT_NE(LogicMessageOf([&] { st_->Prepare(""); }), "");

    st_->Prepare("SELECT I FROM V WHERE I = ?");
    EXPECT_NE(LogicMessageOf([&] { st_->Fetch(); }), "");    // not executed
    EXPECT_NE(LogicMessageOf([&] { st_->Execute(); }), "");  // parameter 1 not set
    EXPECT_NE(LogicMessageOf([&] { st_->Set(2, 1); }), "");
    st_->Set(1, 1);
    st_->Execute();
    int i = 0;
    EXPECT_NE(LogicMessageOf([&] { st_->Get(1, i); }), "");  // no current row yet
    EXPECT_FALSE(st_->Fetch());
    EXPECT_NE(LogicMessageOf([&] { st_->Get(1, i); }), "");  // none after the last either

    // A statement that yields no rows refuses Fetch.
    st_->Execute("UPDATE V SET I = 1");
    EXPECT_NE(LogicMessageOf([&] { st_->Fetch(); }).find("no rows"), std::string::npos);

    // An array or a blob parameter takes no number.
    st_->Prepare("INSERT INTO V (A, B) VALUES (?, ?)");
    EXPECT_THROW(st_->Set(1, 5), IBPP::WrongType);
    EXPECT_THROW(st_->Set(2, 5.0), IBPP::WrongType);

    // Engine failures of a statement are SQLExceptions.
    EXPECT_THROW(st_->Prepare("SELECT NOPE FROM V"), IBPP::SQLException);
    EXPECT_NE(LogicMessageOf([&] { st_->Execute(); }), "");  // the failed prepare is gone

    tr_->Commit();
    EXPECT_NE(LogicMessageOf([&] { st_->Execute("SELECT I FROM V"); }), "");
    EXPECT_NE(LogicMessageOf([&] { tr_->Commit(); }), "");
    EXPECT_NE(LogicMessageOf([&] { tr_->Rollback(); }), "");

    // The statement handle dies with the attachment: it must be prepared anew.
    tr_->Start();
    st_->Prepare("SELECT I FROM V");
    db_->Disconnect();
    EXPECT_NE(LogicMessageOf([&] { st_->Columns(); }), "");
}

TEST_F(StatementTest, ParametersConvertToTheColumnsType)
{
    // The engine converts what it is given: text into numbers and dates, a date into a
    // timestamp, an integer into a scaled number.
    st_->Prepare("INSERT INTO V (I, N, TS, DT, VC) VALUES (?, ?, ?, ?, ?)");
    st_->Set(1, "41");
    st_->Set(2, 3);
    st_->Set(3, IBPP::Date(2010, 5, 6));
    st_->Set(4, "2011-07-08");
    st_->Set(5, 17);
    st_->Execute();
    st_->Execute();  // the values stay set for another run
    // Two equal rows are stored by now and this stands on the first, which is why the Fetch calls
    // further down give true and then false.
    SelectRow("I, N, TS, DT, VC");
    int i = 0;
    double n = 0;
    IBPP::Timestamp ts;
    IBPP::Date dt;
    std::string vc;
    st_->Get(1, i);
    st_->Get(2, n);
    st_->Get(3, ts);
    st_->Get(4, dt);
    st_->Get(5, vc);
    EXPECT_EQ(i, 41);
    EXPECT_EQ(n, 3.0);
    // The bound date carried no time, so the timestamp is midnight of that day.
    EXPECT_EQ(ts, IBPP::Timestamp(2010, 5, 6));
    EXPECT_EQ(dt, IBPP::Date(2011, 7, 8));
    EXPECT_EQ(vc, "17");
    EXPECT_TRUE(st_->Fetch());
    EXPECT_FALSE(st_->Fetch());

    // A parameter for a comparison with a date, as the day queries use it.
    st_->Prepare("SELECT COUNT(*) FROM V WHERE CAST(TS AS DATE) = ? AND I = ?");
    st_->Set(1, IBPP::Date(2010, 5, 6));
    st_->Set(2, 41);
    st_->Execute();
    ASSERT_TRUE(st_->Fetch());
    // COUNT(*) yields a BIGINT, which may be read into an int as long as the value fits.
    int count = 0;
    st_->Get(1, count);
    // Both rows hold the same date and number, so both match.
    EXPECT_EQ(count, 2);
}

TEST_F(StatementTest, ReleasingAStartedTransactionRollsItBack)
{
    st_->Execute("INSERT INTO V (I) VALUES (1)");
    // The row must be committed to be visible to the other transactions below.
    tr_->Commit();

    IBPP::Transaction tr = IBPP::TransactionFactory(db_);
    tr->Start();
    EXPECT_TRUE(tr->Started());
    IBPP::Statement insert = IBPP::StatementFactory(db_, tr, "INSERT INTO V (I) VALUES (2)");
    insert->Execute();
    // This gives up only the test's own handle; the statement still holds the transaction, so
    // nothing is rolled back yet.
    tr = nullptr;
    insert = nullptr;  // the last handle of the transaction goes here

    IBPP::Transaction check = IBPP::TransactionFactory(db_, IBPP::amRead);
    check->Start();
    IBPP::Statement count = IBPP::StatementFactory(db_, check, "SELECT COUNT(*) FROM V");
    count->Execute();
    ASSERT_TRUE(count->Fetch());
    int rows = 0;
    count->Get(1, rows);
    // Only the committed row counts; the row with 2 went with its transaction.
    EXPECT_EQ(rows, 1);

    // A read-only transaction refuses to write.
    EXPECT_THROW(count->Execute("INSERT INTO V (I) VALUES (3)"), IBPP::SQLException);
}

TEST(StatementFactory, RefusesMismatchedHandles)
{
    IBPP::Database one = NewDatabase("factory-one");
    IBPP::Database two = NewDatabase("factory-two");
    // The transaction belongs to the second database, so pairing it with the first must be refused
    // for statements and arrays alike.
    IBPP::Transaction tr = IBPP::TransactionFactory(two);
    EXPECT_NE(LogicMessageOf([&] { IBPP::StatementFactory(one, tr); }), "");
    EXPECT_NE(LogicMessageOf([&] { IBPP::StatementFactory(one, nullptr); }), "");
    EXPECT_NE(LogicMessageOf([&] { IBPP::ArrayFactory(one, tr); }), "");
    EXPECT_NE(LogicMessageOf([&] { IBPP::TransactionFactory(nullptr); }), "");
    one->Disconnect();
    // Both calls are inside the lambda, so a refusal by the factory or by Start satisfies the
    // check.
    EXPECT_NE(LogicMessageOf([&] { IBPP::TransactionFactory(one)->Start(); }), "");
}

}  // namespace
