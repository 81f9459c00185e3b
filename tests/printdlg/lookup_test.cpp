// The print lookup against the test server: from the chosen measurement to the span of
// its group that the report shows, and the cases in which no report is started.
#include <gtest/gtest.h>

#include "printing/vuvuvuvizo_lookup.h"
#include "tests/support/client_database.h"
#include "tests/support/sample_databases.h"

namespace {

constexpr auto& Row = qvtest::MeasurementRow;
using IBPP::Timestamp;

class PrintLookup : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        path_ = qvtest::NewSampleDatabase("printlookup", [](qvsample::SampleDatabase& db) {
            const std::string s = "12345678";
            // Group 5: a later noted measurement ends the span.
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 0, 0), 5, std::nullopt));  // 1
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 15, 30), 5, "chosen"));     // 2
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 45, 0), 5, "later"));       // 3
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 11, 20, 5), 5, std::nullopt));  // 4
            // Group 6: no later noted measurement; the group's last of the day ends it.
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 0, 0), 6, std::nullopt));  // 5
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 15, 30), 6, "alone"));      // 6
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 11, 20, 5), 6, std::nullopt));  // 7
            // Group 7: the only later noted measurement is on the next morning.
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 0, 0), 7, std::nullopt));  // 8
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 15, 30), 7, "evening"));    // 9
            db.AddMeasurement(Row(s, Timestamp(2009, 2, 1, 8, 0, 0), 7, "next day"));       // 10
            // Earlier rows of group 5 from another instrument and another day do not
            // move the start.
            db.AddMeasurement(Row("AB-17", Timestamp(2009, 1, 31, 9, 0, 0), 5, std::nullopt));
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 30, 8, 0, 0), 5, std::nullopt));    // 12
            // No group, no serial.
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 12, 0, 0), 0, "no group"));     // 13
            qvsample::Measurement ungrouped = Row(s, Timestamp(2009, 1, 31, 12, 0, 0), 0, "x");
            ungrouped.groupId.reset();
            db.AddMeasurement(ungrouped);                                                   // 14
            db.AddMeasurement(Row(std::nullopt, Timestamp(2009, 1, 31, 12, 0, 0), 8, "y")); // 15
            // Group 9: two later noted measurements, the later one stored first.
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 0, 0), 9, "first"));       // 16
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 11, 30, 0), 9, "stored first"));
            db.AddMeasurement(Row(s, Timestamp(2009, 1, 31, 10, 40, 0), 9, "earlier"));     // 18
            // Group 6 of another instrument, noted after measurement 6 on the same day.
            db.AddMeasurement(Row("AB-17", Timestamp(2009, 1, 31, 10, 30, 0), 6, "other"));
            // Inside the hour that the clocks skip on 31 March 2024 in Central Europe.
            db.AddMeasurement(Row(s, Timestamp(2024, 3, 31, 2, 30, 0), 10, "in the gap"));  // 20
            db.AddMeasurement(Row(s, Timestamp(2024, 3, 31, 3, 30, 0), 10, "after"));       // 21
            db.AddDescriptionName(std::string("MY NOTE"));
            db.AddDescriptionName(std::string("GHOST"));
        });
    }

    void SetUp() override
    {
        database_ = qvtest::Attach(path_);
        transaction_ = IBPP::TransactionFactory(database_);
        transaction_->Start();
        statement_ = IBPP::StatementFactory(database_, transaction_);
    }

    bool Lookup(int id, const wxString& field, PrintSpan* span)
    {
        return LookupPrintSpan(statement_, id, field, span);
    }

    static std::string path_;
    IBPP::Database database_;
    IBPP::Transaction transaction_;
    IBPP::Statement statement_;
};

std::string PrintLookup::path_;

struct SpanCase {
    const char* what;
    int id;
    const char* field;
    int startSecond, endSecond;
    wxDateTime day;
};

TEST_F(PrintLookup, SpanRunsFromTheGroupsFirstOfTheDayToItsNextNotedMeasurementThatDay)
{
    const wxDateTime jan31(31, wxDateTime::Jan, 2009);
    const SpanCase cases[] = {
        {"later noted measurement at 10:45:00", 2, "NOTE", 36000, 38700, jan31},
        {"the later noted one itself: the group's last", 3, "NOTE", 36000, 40805, jan31},
        {"no later noted one: the group's last at 11:20:05", 6, "NOTE", 36000, 40805, jan31},
        {"the next noted one is on the next day: the group's last that day", 9, "NOTE", 36000,
         36930, jan31},
        {"the earliest of two later noted ones, whatever the stored order", 16, "NOTE", 36000,
         38400, jan31},
        {"another listed field, set nowhere", 2, "REMARK", 36000, 40805, jan31},
        {"group 0 is a group like any other", 13, "NOTE", 43200, 43200, jan31},
        // TZ is Europe/Prague: stored times are never read as local ones.
        {"a stored time inside the spring-forward gap", 20, "NOTE", 9000, 12600,
         wxDateTime(31, wxDateTime::Mar, 2024)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PrintSpan span;
        ASSERT_TRUE(Lookup(c.id, c.field, &span));
        EXPECT_EQ(span.startSecond, c.startSecond);
        EXPECT_EQ(span.endSecond, c.endSecond);
        EXPECT_EQ(span.day, c.day);
        EXPECT_EQ(span.serial, "12345678");
    }
}

TEST_F(PrintLookup, NoReportWithoutTheMeasurementItsGroupOrSerialOrAUsableField)
{
    const struct {
        const char* what;
        int id;
        const char* field;
    } cases[] = {
        {"measurement deleted", 999, "NOTE"},
        {"NULL group", 14, "NOTE"},
        {"NULL serial", 15, "NOTE"},
        {"field not listed", 2, "OPERATOR"},
        {"listed in another case", 2, "note"},
        {"listed with a blank", 2, "MY NOTE"},
        {"no field", 2, ""},
    };
    for (const auto& c : cases) {
        PrintSpan span;
        EXPECT_FALSE(Lookup(c.id, c.field, &span)) << c.what;
    }
}

TEST_F(PrintLookup, AListedNameThatIsNoColumnFailsAsADatabaseError)
{
    PrintSpan span;
    EXPECT_THROW(Lookup(2, "GHOST", &span), IBPP::SQLException);
}

}  // namespace
