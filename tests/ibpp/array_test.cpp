// Array columns: writing a whole INTEGER array into a row, reading it back, the element
// count, and the refusal of every other element type.
#include "tests/support/client_database.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace {

using qvtest::LogicMessageOf;
using qvtest::NewDatabase;

class ArrayTest : public testing::Test {
protected:
    void SetUp() override
    {
        db_ = NewDatabase("array", {"CREATE TABLE R (ID INTEGER, SAMPLES INTEGER[30],"
                                    " WIDE INTEGER[40], LOW INTEGER[0:2],"
                                    " SCALED NUMERIC(9,2)[3], SHORT SMALLINT[3],"
                                    " BIG BIGINT[3], RATES DOUBLE PRECISION[3], DAYS DATE[3])"});
        tr_ = IBPP::TransactionFactory(db_);
        tr_->Start();
    }

    // Writes the values into a new row of R through the given column.
    void InsertRow(int id, const char* column, IBPP::ADT type, const void* values, int count)
    {
        IBPP::Array array = IBPP::ArrayFactory(db_, tr_);
        array->Describe("R", column);
        // The values must be in the accessor before Set below, because a statement refuses an
        // array that holds none.
        array->WriteFrom(type, values, count);
        IBPP::Statement st = IBPP::StatementFactory(
            db_, tr_, std::string("INSERT INTO R (ID, ") + column + ") VALUES (?, ?)");
        st->Set(1, id);
        st->Set(2, array);
        st->Execute();
    }

    IBPP::Database db_;
    IBPP::Transaction tr_;
};

TEST_F(ArrayTest, WrittenArrayReadsBackFromItsRow)
{
    std::vector<int> written(30);
    std::iota(written.begin(), written.end(), -5);
    written.front() = std::numeric_limits<int32_t>::min();
    written.back() = std::numeric_limits<int32_t>::max();
    InsertRow(1, "SAMPLES", IBPP::adInt32, written.data(), 30);
    InsertRow(2, "SAMPLES", IBPP::adInt32, std::vector<int>(30, 9).data(), 30);
    tr_->Commit();
    tr_->Start();

    // One accessor, described once, serves every row, as a day's load uses it.
    IBPP::Statement st = IBPP::StatementFactory(db_, tr_, "SELECT ID, SAMPLES FROM R ORDER BY ID");
    st->Execute();
    IBPP::Array array = IBPP::ArrayFactory(db_, tr_);
    array->Describe("R", "SAMPLES");
    EXPECT_EQ(array->ElementCount(), 30);
    ASSERT_TRUE(st->Fetch());
    EXPECT_FALSE(st->Get(2, array));
    std::vector<int> read(30, 0);
    array->ReadTo(IBPP::adInt32, read.data(), 30);
    EXPECT_EQ(read, written);
    ASSERT_TRUE(st->Fetch());
    st->Get(2, array);
    array->ReadTo(IBPP::adInt32, read.data(), 30);
    EXPECT_EQ(read, std::vector<int>(30, 9));
}

TEST_F(ArrayTest, ElementCountMustMatchTheColumn)
{
    std::vector<int> forty(40, 1);
    InsertRow(1, "WIDE", IBPP::adInt32, forty.data(), 40);
    IBPP::Statement st = IBPP::StatementFactory(db_, tr_, "SELECT WIDE FROM R");
    st->Execute();
    ASSERT_TRUE(st->Fetch());
    IBPP::Array array = IBPP::ArrayFactory(db_, tr_);
    array->Describe("R", "WIDE");
    st->Get(1, array);
    EXPECT_EQ(array->ElementCount(), 40);

    std::vector<int> buffer(40, 0);
    // 30 would fit both the buffer and the column's 40 elements, yet it is refused: the count must
    // be equal, not merely small enough.
    const std::string message =
        LogicMessageOf([&] { array->ReadTo(IBPP::adInt32, buffer.data(), 30); });
    EXPECT_NE(message.find("Wrong count of array elements"), std::string::npos) << message;
    // The column holds ones and the buffer zeros, so even a partly done copy would be noticed.
    EXPECT_EQ(buffer, std::vector<int>(40, 0));
    EXPECT_NE(LogicMessageOf([&] { array->WriteFrom(IBPP::adInt32, buffer.data(), 30); })
                  .find("Wrong count of array elements"),
              std::string::npos);
    // Neither refused call disturbed the fetched value: the ones are still there, not the zeros
    // offered to WriteFrom.
    array->ReadTo(IBPP::adInt32, buffer.data(), 40);
    EXPECT_EQ(buffer, forty);
}

TEST_F(ArrayTest, LowerBoundsCountTheirElements)
{
    const int written[] = {std::numeric_limits<int32_t>::max(), 0, -1};
    InsertRow(1, "LOW", IBPP::adInt32, written, 3);
    IBPP::Statement st = IBPP::StatementFactory(db_, tr_, "SELECT LOW FROM R");
    st->Execute();
    ASSERT_TRUE(st->Fetch());
    IBPP::Array array = IBPP::ArrayFactory(db_, tr_);
    array->Describe("R", "LOW");
    EXPECT_EQ(array->ElementCount(), 3);
    st->Get(1, array);
    int read[3] = {};
    array->ReadTo(IBPP::adInt32, read, 3);
    EXPECT_EQ(std::vector<int>(read, read + 3), std::vector<int>(written, written + 3));
}

// Integers are all the layer transfers. A NUMERIC array holds integers too, but scaled:
// its raw elements are not its values, and it is refused like the other types.
TEST_F(ArrayTest, ArraysOfOtherElementTypesAreRefusedBothWays)
{
    for (const char* column : {"SCALED", "SHORT", "BIG", "RATES", "DAYS"}) {
        SCOPED_TRACE(column);
        IBPP::Array array = IBPP::ArrayFactory(db_, tr_);
        array->Describe("R", column);
        EXPECT_EQ(array->ElementCount(), 3);
        int buffer[3] = {1, 2, 3};
        EXPECT_THROW(array->WriteFrom(IBPP::adInt32, buffer, 3), IBPP::WrongType);
        EXPECT_THROW(array->ReadTo(IBPP::adInt32, buffer, 3), IBPP::WrongType);
        EXPECT_EQ(std::vector<int>(buffer, buffer + 3), (std::vector<int>{1, 2, 3}));
    }
}

TEST_F(ArrayTest, MisuseIsRefused)
{
    IBPP::Array array = IBPP::ArrayFactory(db_, tr_);
    int buffer[30] = {};
    EXPECT_NE(LogicMessageOf([&] { array->ElementCount(); }), "");  // not described
    EXPECT_NE(LogicMessageOf([&] { array->ReadTo(IBPP::adInt32, buffer, 30); }), "");
    EXPECT_THROW(array->Describe("R", "NO_SUCH_COLUMN"), IBPP::SQLException);
    // The engine copies the names into fields of 32 bytes: longer ones never reach it.
    EXPECT_NE(LogicMessageOf([&] { array->Describe(std::string(32, 'R'), "SAMPLES"); }), "");
    EXPECT_NE(LogicMessageOf([&] { array->Describe("R", std::string(32, 'S')); }), "");
    EXPECT_NE(LogicMessageOf([&] { array->Describe("", "SAMPLES"); }), "");
    array->Describe("R", "SAMPLES");
    EXPECT_NE(LogicMessageOf([&] { array->ReadTo(IBPP::adInt32, buffer, 30); }), "");  // unbound
    EXPECT_NE(LogicMessageOf([&] { array->ReadTo(IBPP::adInt32, nullptr, 30); }), "");
    EXPECT_NE(LogicMessageOf([&] { array->WriteFrom(IBPP::adInt32, nullptr, 30); }), "");

    // A statement writes only an array that holds a value, into an array column only.
    IBPP::Statement st = IBPP::StatementFactory(db_, tr_, "INSERT INTO R (ID, SAMPLES) VALUES (?, ?)");
    EXPECT_NE(LogicMessageOf([&] { st->Set(2, array); }), "");
    array->WriteFrom(IBPP::adInt32, buffer, 30);
    EXPECT_THROW(st->Set(1, array), IBPP::WrongType);
    EXPECT_THROW(st->Set(2, std::string("1")), IBPP::WrongType);

    IBPP::Statement select = IBPP::StatementFactory(db_, tr_, "SELECT ID FROM R");
    select->Execute();

    // Without a started transaction, or an attachment, nothing reaches the engine.
    tr_->Commit();
    EXPECT_NE(LogicMessageOf([&] { array->WriteFrom(IBPP::adInt32, buffer, 30); })
                  .find("not started"),
              std::string::npos);
    db_->Disconnect();
    EXPECT_NE(LogicMessageOf([&] { array->Describe("R", "SAMPLES"); }).find("not attached"),
              std::string::npos);
}

}  // namespace
