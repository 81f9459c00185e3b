// Builds measurement databases of the kind the host application keeps: the default
// realistic sample, a busy day for benchmarks, explicit rows for test fixtures, and the
// broken variants that the database object must cope with.
//
// A builder creates a new database (the file must not exist yet), lays out the tables and
// then takes rows through prepared statements, all in one open transaction:
//
//   qvsample::SampleDatabase db({server, path, "SYSDBA", password});
//   qvsample::Measurement m;
//   m.serial = "AB-17";
//   m.dateTime = IBPP::Timestamp(2024, 6, 11, 9, 0, 0);
//   const int id = db.AddMeasurement(m);
//   qvsample::Survey survey;
//   survey.samples = {120, 131, 118};
//   db.AddSurvey(id, survey);
//   db.Close();          // commits and detaches
//
// Close() must be called for the rows to stay: a builder destroyed without it rolls its
// rows back (the tables stay). Every failure is an IBPP exception.
//
// Tables and columns (every name unquoted, so the server matches them in any case):
//   DB_MEAS             ID, GROUP_ID, DATE_TIME, SERIAL, the description columns NOTE and
//                       REMARK, and the ordinary columns MEAS_MODE (INTEGER), TEMPERATURE
//                       (FLOAT), OPERATOR (VARCHAR) and DOWNLOADED (TIMESTAMP)
//   DB_MEAS_DESCRIPTION NAME
//   DB_SURVEY_RESULTS   MEAS_ID, NUM_SAMPLES, SCAN_PERIOD, SAMPLES (INTEGER array), GPS_ID
//   DB_ASSAY_RESULTS    MEAS_ID, TOTAL_PPM, TOTAL_CPM, K_PPM, K_CPM, U_PPM, U_CPM, TH_PPM,
//                       TH_CPM, DOSE, DOSE_UNITS, GPS_ID, SPECT_ID, STABILIZED
//   DB_GPS_COORDS       ID, LATITUDE, LONGITUDE, ALTITUDE
//   DB_VERSION          VERSION
#ifndef QV_HOST_SAMPLE_DATABASE_H
#define QV_HOST_SAMPLE_DATABASE_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ibpp/ibpp.h"

namespace qvsample {

// Where the database is made and who makes it: the first four arguments of
// IBPP::DatabaseFactory. An empty server opens the path through the embedded engine.
struct Target {
    std::string server;
    std::string path;
    std::string user;
    std::string password;
};

// What DB_VERSION looks like.
enum class VersionTable {
    Row,        // one row holding Schema::version
    Missing,    // no such table
    Empty,      // the table without rows
    NullRow,    // one row whose VERSION is NULL
};

// The layout of a new database; the defaults are the host's real schema.
struct Schema {
    VersionTable versionTable = VersionTable::Row;
    int version = 4099;
    int sampleElements = 30;           // the declared element count of SAMPLES
    bool listDescriptions = true;      // list NOTE and REMARK in DB_MEAS_DESCRIPTION
};

// One DB_MEAS row. Optional members left empty are stored as NULL.
struct Measurement {
    std::optional<std::string> serial = std::string("12345678");
    IBPP::Timestamp dateTime{2024, 6, 11, 9, 0, 0};
    std::optional<int> groupId = 0;
    std::optional<std::string> note;
    std::optional<std::string> remark;
    std::optional<int> mode = 1;
    std::optional<float> temperature = 21.5f;
    std::optional<std::string> operatorName = std::string("J. Novak");
    std::optional<IBPP::Timestamp> downloaded;
};

// One DB_SURVEY_RESULTS row. The samples are padded with zeros (or cut) to the declared
// element count of SAMPLES; numSamples is stored as given (-1: the number of samples).
struct Survey {
    std::vector<int> samples;
    int scanPeriod = 1;
    int numSamples = -1;
    std::optional<int> gpsId;
};

// One DB_ASSAY_RESULTS row.
struct Assay {
    float kPpm = 1.8f, kCpm = 410.0f;          // K as % and counts per minute
    float uPpm = 2.6f, uCpm = 95.0f;
    float thPpm = 9.4f, thCpm = 120.0f;
    float totalPpm = 13.8f, totalCpm = 2150.0f;
    float dose = 62.0f;
    std::optional<int> doseUnits = 0;          // 0 nGy/h, 1 nSv/h, 2 uR/h
    std::optional<int> gpsId;
    std::optional<int> spectrumId;             // NULL or -1: no spectrum
    int stabilized = 1;
};

class SampleDatabase {
public:
    // Creates the database at target with DEFAULT CHARACTER SET "UTF8", lays out the
    // tables of schema and, with Schema::listDescriptions, lists NOTE and REMARK.
    explicit SampleDatabase(const Target& target, const Schema& schema = Schema());
    ~SampleDatabase();
    SampleDatabase(const SampleDatabase&) = delete;
    SampleDatabase& operator=(const SampleDatabase&) = delete;

    // Each returns the new row's ID (IDs count up from 1 per table).
    int AddMeasurement(const Measurement& measurement);
    int AddPosition(double latitude, double longitude, double altitude);
    void AddSurvey(int measurementId, const Survey& survey);
    void AddAssay(int measurementId, const Assay& assay);
    // A NAME of DB_MEAS_DESCRIPTION, as given; std::nullopt stores NULL.
    void AddDescriptionName(const std::optional<std::string>& name);

    // The default realistic sample: three instruments (serials "12345678", "AB-17" and
    // "0765432") over 11 and 12 June 2024, with survey walks, single and grouped assays
    // with and without spectrum and position, noted measurements, one measurement whose
    // SERIAL is NULL, and two noted assays of 12345678 stored after all other rows, the
    // later one first.
    void FillDefaultSample();
    // A busy day of one instrument: survey records of 30 one-second samples back to back
    // from 00:10 on, and assays spread over the same hours.
    void FillBusyDay(const std::string& serial, const IBPP::Date& day, int surveyRecords = 3000,
                     int assays = 1000);

    // Commits the rows added so far and goes on in a new transaction.
    void Commit();
    // Commits and detaches; the builder takes no more rows.
    void Close();

    // The builder's own attachment and transaction, for fixtures that need more than the
    // helpers (further DDL, odd rows).
    IBPP::Database Database() const;
    IBPP::Transaction Transaction() const;

private:
    struct Statements;
    Schema schema_;
    IBPP::Database database_;
    IBPP::Transaction transaction_;
    std::unique_ptr<Statements> statements_;
    int nextMeasurementId_ = 1;
    int nextPositionId_ = 1;
};

// Creates the default sample at target and closes it.
void CreateDefaultSample(const Target& target);

}  // namespace qvsample

#endif
