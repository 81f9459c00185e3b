// The sample database builder: what it writes can be read back through the client layer,
// by the database object and by Firebird's own isql.
#include <gtest/gtest.h>

#include "tests/support/client_database.h"
#include "tests/support/database_object.h"
#include "tests/support/firebird_env.h"
#include "tests/support/sample_databases.h"

namespace {

using qvtest::RunIsql;
using qvtest::ServerTarget;

// Reads single values and whole rows of one query.
class Reader {
public:
    // The transaction started here serves each query and array of the reader. Rows that the
    // builder has not committed are invisible to it, so a test has to finish writing before it
    // creates a reader.
    explicit Reader(const std::string& path)
        : db_(qvtest::Attach(path))
    {
        tr_ = IBPP::TransactionFactory(db_);
        tr_->Start();
    }

    // Returns the first column of the first row as an integer, so it serves for plain values such
    // as VERSION as well as for counts.
    int Count(const std::string& sql)
    {
        IBPP::Statement st = IBPP::StatementFactory(db_, tr_, sql);
        st->Execute();
        // A query without rows returns -1, which differs from a count of 0.
        int n = -1;
        if (st->Fetch())
            st->Get(1, n);
        return n;
    }

    // The statement comes back executed but not yet fetched: the caller has to call Fetch before
    // it reads a column.
    IBPP::Statement Query(const std::string& sql)
    {
        IBPP::Statement st = IBPP::StatementFactory(db_, tr_, sql);
        st->Execute();
        return st;
    }

    // The array is not yet tied to a column. The caller names the table and column with Describe,
    // then passes the array to the statement's Get, and only then reads the elements with ReadTo.
    IBPP::Array Samples() { return IBPP::ArrayFactory(db_, tr_); }

private:
    IBPP::Database db_;
    IBPP::Transaction tr_;
};

TEST(SampleDatabase, DefaultSampleHoldsRealisticDaysOfThreeInstruments)
{
    const std::string path = qvtest::NewDatabasePath("default-sample");
    qvsample::CreateDefaultSample(ServerTarget(path));
    {
        // The enclosing block ends this attachment before the test drops the file, because
        // Firebird does not drop a database that others are still using.
        Reader r(path);
        EXPECT_EQ(r.Count("SELECT VERSION FROM DB_VERSION"), 4099);
        EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_MEAS_DESCRIPTION WHERE NAME IN ('NOTE', "
                          "'REMARK')"),
                  2);
        // COUNT(DISTINCT) leaves out nulls, so these are the three named instruments; the one
        // measurement without a serial is counted separately below.
        EXPECT_EQ(r.Count("SELECT COUNT(DISTINCT SERIAL) FROM DB_MEAS"), 3);
        for (const char* serial : {"12345678", "AB-17", "0765432"})
            EXPECT_GT(r.Count(std::string("SELECT COUNT(*) FROM DB_MEAS WHERE SERIAL = '") +
                              serial + "'"),
                      0)
                << serial;
        EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_MEAS WHERE SERIAL IS NULL"), 1);
        // The cast cuts off the time of day, so this counts calendar days, not distinct
        // timestamps.
        EXPECT_EQ(r.Count("SELECT COUNT(DISTINCT CAST(DATE_TIME AS DATE)) FROM DB_MEAS"), 2);
        EXPECT_GT(r.Count("SELECT COUNT(*) FROM DB_MEAS WHERE NOTE IS NOT NULL"), 3);
        EXPECT_GT(r.Count("SELECT COUNT(*) FROM DB_MEAS WHERE REMARK IS NOT NULL"), 1);
        // Every measurement is either a survey record or an assay.
        EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_MEAS"),
                  r.Count("SELECT COUNT(*) FROM DB_SURVEY_RESULTS") +
                      r.Count("SELECT COUNT(*) FROM DB_ASSAY_RESULTS"));
        // Single and grouped assays, with and without spectrum and position.
        const char* assays = "SELECT COUNT(*) FROM DB_MEAS M JOIN DB_ASSAY_RESULTS A ON "
                             "M.ID = A.MEAS_ID WHERE ";
        // Each condition completes the open WHERE above. The spectrum reference has three separate
        // cases: null, -1 and a positive number.
        for (const char* condition :
             {"M.GROUP_ID = 0", "M.GROUP_ID <> 0", "A.SPECT_ID IS NULL", "A.SPECT_ID = -1",
              "A.SPECT_ID > 0", "A.GPS_ID IS NULL", "A.GPS_ID IS NOT NULL",
              "A.STABILIZED = 0", "A.DOSE_UNITS = 1", "A.DOSE_UNITS = 2"})
            EXPECT_GT(r.Count(std::string(assays) + condition), 0) << condition;
        EXPECT_GT(r.Count("SELECT COUNT(*) FROM DB_SURVEY_RESULTS WHERE GPS_ID IS NULL"), 0);
        EXPECT_GT(r.Count("SELECT COUNT(*) FROM DB_SURVEY_RESULTS WHERE SCAN_PERIOD = 2"), 0);
        // Texts are stored as UTF-8.
        IBPP::Statement op = r.Query("SELECT OPERATOR FROM DB_MEAS WHERE SERIAL = 'AB-17'");
        ASSERT_TRUE(op->Fetch());
        std::string name;
        op->Get(1, name);
        // The literal is split before "astn" because a hex escape takes in every hex digit that
        // follows: without the break, the a would become part of \xA5.
        EXPECT_EQ(name, "P. \xC5\xA0\xC5\xA5" "astn\xC3\xA1");

        // Count rates look like a survey: a background and anomalies above it.
        IBPP::Statement st = r.Query(
            "SELECT S.SAMPLES FROM DB_SURVEY_RESULTS S JOIN DB_MEAS M ON M.ID = S.MEAS_ID "
            "WHERE M.SERIAL = '12345678' AND M.GROUP_ID = 1 ORDER BY M.DATE_TIME");
        IBPP::Array array = r.Samples();
        array->Describe("DB_SURVEY_RESULTS", "SAMPLES");
        EXPECT_EQ(array->ElementCount(), 30);
        // The lowest value starts at 1 << 30, far above the rates expected here. If no row were
        // fetched it would stay there and fail the upper limit of 200 below.
        int lowest = 1 << 30, highest = 0, records = 0;
        while (st->Fetch()) {
            int samples[30];
            st->Get(1, array);
            // The count has to match the declared size of the column, here 30; a later test shows
            // that a different count throws.
            array->ReadTo(IBPP::adInt32, samples, 30);
            for (int v : samples) {
                lowest = std::min(lowest, v);
                highest = std::max(highest, v);
            }
            ++records;
        }
        EXPECT_EQ(records, 80);
        // The three limits belong together. The lowest rate must lie between 61 and 199 and the
        // highest above 400, so a flat series cannot pass: at a constant 150 it would fail the
        // last check, at a constant 450 the middle one.
        EXPECT_GT(lowest, 60);
        EXPECT_LT(lowest, 200);
        EXPECT_GT(highest, 400);
    }

    TQuorvanDatabase db;
    qvtest::UseServer(db, path);
    EXPECT_EQ(db.TestDatabase(), DBERR_NONE) << LastDBError;
    ASSERT_EQ(db.ConnectDatabase(), DBERR_NONE) << LastDBError;
    db.DisconnectDatabase();
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

TEST(SampleDatabase, ExplicitRowsAreStoredAsGiven)
{
    const std::string path = qvtest::NewDatabasePath("explicit-rows");
    {
        qvsample::SampleDatabase builder(ServerTarget(path));
        qvsample::Measurement m;
        // Serial and group are reset so that the row holds NULL in both columns instead of the
        // builder's defaults.
        m.serial.reset();
        m.groupId.reset();
        m.dateTime = IBPP::Timestamp(2024, 6, 11, 23, 59, 50);
        // The percent sign and the quotes must be stored unchanged. The query below doubles each
        // quote, as SQL requires inside a literal.
        m.note = "100% 'quoted'";
        // The queries below rely on the numbering: this first measurement has ID 1, and the one
        // added for the assay has ID 2.
        const int id = builder.AddMeasurement(m);
        const int gps = builder.AddPosition(49.5, 16.25, 300.5);
        qvsample::Survey survey;
        survey.samples = {1, 2, 3, 4};
        survey.scanPeriod = 5;
        // Stored as given, not derived from the list: four samples are supplied, the column holds
        // 30 elements, and NUM_SAMPLES still reads back as 40.
        survey.numSamples = 40;
        survey.gpsId = gps;
        builder.AddSurvey(id, survey);
        qvsample::Assay assay;
        assay.spectrumId = -1;
        assay.doseUnits.reset();
        builder.AddAssay(builder.AddMeasurement(qvsample::Measurement()), assay);
        // A name without a value becomes a row whose NAME is NULL, not an empty text.
        builder.AddDescriptionName(std::nullopt);
        builder.AddDescriptionName(std::string("NOTE TEXT"));
        builder.Close();
    }
    Reader r(path);
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_MEAS WHERE SERIAL IS NULL AND GROUP_ID IS NULL "
                      "AND NOTE = '100% ''quoted''' AND ID = 1"),
              1);
    EXPECT_EQ(r.Count("SELECT NUM_SAMPLES FROM DB_SURVEY_RESULTS WHERE MEAS_ID = 1"), 40);
    EXPECT_EQ(r.Count("SELECT SCAN_PERIOD FROM DB_SURVEY_RESULTS WHERE MEAS_ID = 1"), 5);
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_GPS_COORDS WHERE LATITUDE = 49.5 AND "
                      "ALTITUDE = 300.5"),
              1);
    EXPECT_EQ(r.Count("SELECT SPECT_ID FROM DB_ASSAY_RESULTS WHERE MEAS_ID = 2 AND DOSE_UNITS "
                      "IS NULL AND GPS_ID IS NULL"),
              -1);
    // Two of the four rows come from the builder itself; the other two are the null name and NOTE
    // TEXT added above.
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_MEAS_DESCRIPTION"), 4);
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_MEAS_DESCRIPTION WHERE NAME IS NULL"), 1);

    IBPP::Statement st = r.Query("SELECT SAMPLES FROM DB_SURVEY_RESULTS WHERE MEAS_ID = 1");
    ASSERT_TRUE(st->Fetch());
    IBPP::Array array = r.Samples();
    array->Describe("DB_SURVEY_RESULTS", "SAMPLES");
    int samples[30];
    st->Get(1, array);
    array->ReadTo(IBPP::adInt32, samples, 30);
    EXPECT_EQ(samples[0], 1);
    EXPECT_EQ(samples[3], 4);
    // Index 4 is the first element that the four supplied samples do not cover; from there to
    // index 29 the array is filled with zeros.
    EXPECT_EQ(samples[4], 0);
    EXPECT_EQ(samples[29], 0);
}

TEST(SampleDatabase, RowsWithoutCloseAreRolledBack)
{
    const std::string path = qvtest::NewDatabasePath("no-close");
    {
        qvsample::SampleDatabase builder(ServerTarget(path));
        builder.AddMeasurement(qvsample::Measurement());
        // This commit keeps the first measurement. The second one is added after it and is lost
        // when the builder goes out of scope without Close, so one row remains.
        builder.Commit();
        builder.AddMeasurement(qvsample::Measurement());
    }
    Reader r(path);
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_MEAS"), 1);
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_MEAS_DESCRIPTION"), 2);
}

TEST(SampleDatabase, SamplesDeclaredWithFortyElementsRefuseAThirtyElementRead)
{
    qvsample::Schema schema;
    schema.sampleElements = 40;
    const std::string path = qvtest::NewDatabasePath("forty-samples");
    {
        qvsample::SampleDatabase builder(ServerTarget(path), schema);
        qvsample::Survey survey;
        // Thirty values go into a column declared with 40 elements; the write is accepted, and it
        // is the read below that is refused.
        survey.samples.assign(30, 100);
        builder.AddSurvey(builder.AddMeasurement(qvsample::Measurement()), survey);
        builder.Close();
    }
    Reader r(path);
    IBPP::Statement st = r.Query("SELECT SAMPLES FROM DB_SURVEY_RESULTS");
    ASSERT_TRUE(st->Fetch());
    IBPP::Array array = r.Samples();
    array->Describe("DB_SURVEY_RESULTS", "SAMPLES");
    EXPECT_EQ(array->ElementCount(), 40);
    st->Get(1, array);
    int samples[30];
    // ReadTo has to throw because 30 is not the described count of 40. The failure line is reached
    // only if it returns normally, and an exception of an unrelated type would leave the handler
    // and fail the test.
    try {
        array->ReadTo(IBPP::adInt32, samples, 30);
        ADD_FAILURE() << "a 30-element read of a 40-element array was accepted";
    } catch (const IBPP::LogicException& e) {
        EXPECT_NE(std::string(e.what()).find("Wrong count of array elements"), std::string::npos)
            << e.what();
    }
}

TEST(SampleDatabase, BusyDayHoldsThreeThousandSurveysAndAThousandAssays)
{
    const std::string path = qvtest::NewDatabasePath("busy-day");
    {
        qvsample::SampleDatabase builder(ServerTarget(path));
        builder.FillBusyDay("12345678", IBPP::Date(2024, 6, 13));
        builder.Close();
    }
    Reader r(path);
    // The sample count is part of the condition, so a survey with a different NUM_SAMPLES would be
    // missing from the 3000.
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_SURVEY_RESULTS S JOIN DB_MEAS M ON M.ID = "
                      "S.MEAS_ID WHERE M.SERIAL = '12345678' AND CAST(M.DATE_TIME AS DATE) = "
                      "'2024-06-13' AND S.NUM_SAMPLES = 30"),
              3000);
    EXPECT_EQ(r.Count("SELECT COUNT(*) FROM DB_ASSAY_RESULTS A JOIN DB_MEAS M ON M.ID = "
                      "A.MEAS_ID WHERE M.SERIAL = '12345678' AND CAST(M.DATE_TIME AS DATE) = "
                      "'2024-06-13'"),
              1000);
}

TEST(SampleDatabase, IsqlReadsTheSample)
{
    const std::string path = qvtest::NewDatabasePath("isql-sample");
    qvsample::CreateDefaultSample(ServerTarget(path));
    const std::string out = RunIsql(
        path,
        "SET LIST ON;\n"
        "SELECT COUNT(*) AS NOTED FROM DB_MEAS WHERE NOTE IS NOT NULL;\n"
        "SELECT VERSION FROM DB_VERSION;\n"
        "SELECT FIRST 1 SERIAL FROM DB_MEAS WHERE SERIAL STARTING WITH '0';\n");
    // In list mode isql pads the column name to 32 characters before the value, so VERSION, with
    // seven letters, is followed by 25 blanks. The search text has to keep that spacing exactly.
    EXPECT_NE(out.find("VERSION                         4099"), std::string::npos) << out;
    // The leading zero survives because the serial is text, not a number.
    EXPECT_NE(out.find("SERIAL                          0765432"), std::string::npos) << out;
    EXPECT_NE(out.find("NOTED"), std::string::npos) << out;
    EXPECT_TRUE(qvtest::DropsCleanly(path));
}

}  // namespace
