/*
 * Creates a Firebird database through IBPP, lays out its tables and fills them with explicit rows
 * or with generated survey and assay data. The constructor commits the tables, then opens the
 * transaction and prepares the inserts that the Add methods share. The Fill methods sit on top of
 * those Add methods: a measurement is stored first, its ID goes into the survey or assay row, and
 * a position is stored before the row that refers to it. Random numbers come from engines with
 * fixed seeds, so the order of the draws is part of the generated data. Rows stay only after
 * Commit or Close.
 */
#include "host/sample_database.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <stdexcept>

namespace qvsample {

// ---------------------------------------------------------------------------------------
// statements

namespace {

// The Add methods bind by number, counting from 1 in the order of the column list. A column added
// or moved here needs the same change in the Set calls and in SchemaStatements.
const char* const kInsertMeasurement =
    "INSERT INTO DB_MEAS (ID, GROUP_ID, DATE_TIME, SERIAL, NOTE, REMARK, MEAS_MODE, "
    "TEMPERATURE, OPERATOR, DOWNLOADED) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kInsertPosition =
    "INSERT INTO DB_GPS_COORDS (ID, LATITUDE, LONGITUDE, ALTITUDE) VALUES (?, ?, ?, ?)";
const char* const kInsertSurvey =
    "INSERT INTO DB_SURVEY_RESULTS (MEAS_ID, NUM_SAMPLES, SCAN_PERIOD, SAMPLES, GPS_ID) "
    "VALUES (?, ?, ?, ?, ?)";
const char* const kInsertAssay =
    "INSERT INTO DB_ASSAY_RESULTS (MEAS_ID, TOTAL_PPM, TOTAL_CPM, K_PPM, K_CPM, U_PPM, "
    "U_CPM, TH_PPM, TH_CPM, DOSE, DOSE_UNITS, GPS_ID, SPECT_ID, STABILIZED) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const kInsertDescription = "INSERT INTO DB_MEAS_DESCRIPTION (NAME) VALUES (?)";

// Binds an empty value as NULL instead of skipping it. The prepared statements are reused for row
// after row, so each parameter has to be given a state for the new row.
template <class T>
void SetOptional(const IBPP::Statement& statement, int parameter, const std::optional<T>& value)
{
    if (value)
        statement->Set(parameter, *value);
    else
        statement->SetNull(parameter);
}

// Returns the DDL in the order it must run: each table before its indexes, and the grants after
// all tables. No foreign keys are declared, so the server accepts a MEAS_ID or GPS_ID that matches
// no row; keeping the IDs right is up to the caller.
std::vector<std::string> SchemaStatements(const Schema& schema)
{
    // The declared length of SAMPLES comes from the same schema value that AddSurvey uses to size
    // its buffer, so the two agree for any element count.
    std::vector<std::string> ddl = {
        "CREATE TABLE DB_MEAS ("
        " ID INTEGER NOT NULL PRIMARY KEY,"
        " GROUP_ID INTEGER,"
        " DATE_TIME TIMESTAMP,"
        " SERIAL VARCHAR(20),"
        " NOTE VARCHAR(200),"
        " REMARK VARCHAR(200),"
        " MEAS_MODE INTEGER,"
        " TEMPERATURE FLOAT,"
        " OPERATOR VARCHAR(40),"
        " DOWNLOADED TIMESTAMP)",
        "CREATE INDEX DB_MEAS_SERIAL_TIME ON DB_MEAS (SERIAL, DATE_TIME)",
        "CREATE TABLE DB_MEAS_DESCRIPTION (NAME VARCHAR(31))",
        "CREATE TABLE DB_SURVEY_RESULTS ("
        " MEAS_ID INTEGER NOT NULL,"
        " NUM_SAMPLES INTEGER,"
        " SCAN_PERIOD INTEGER,"
        " SAMPLES INTEGER[" + std::to_string(schema.sampleElements) + "],"
        " GPS_ID INTEGER)",
        "CREATE INDEX DB_SURVEY_RESULTS_MEAS ON DB_SURVEY_RESULTS (MEAS_ID)",
        "CREATE TABLE DB_ASSAY_RESULTS ("
        " MEAS_ID INTEGER NOT NULL,"
        " TOTAL_PPM FLOAT, TOTAL_CPM FLOAT,"
        " K_PPM FLOAT, K_CPM FLOAT,"
        " U_PPM FLOAT, U_CPM FLOAT,"
        " TH_PPM FLOAT, TH_CPM FLOAT,"
        " DOSE FLOAT,"
        " DOSE_UNITS INTEGER,"
        " GPS_ID INTEGER,"
        " SPECT_ID INTEGER,"
        " STABILIZED INTEGER)",
        "CREATE INDEX DB_ASSAY_RESULTS_MEAS ON DB_ASSAY_RESULTS (MEAS_ID)",
        "CREATE TABLE DB_GPS_COORDS ("
        " ID INTEGER NOT NULL PRIMARY KEY,"
        " LATITUDE DOUBLE PRECISION,"
        " LONGITUDE DOUBLE PRECISION,"
        " ALTITUDE DOUBLE PRECISION)",
    };
    // Names the tables for the grants below. A table created above but left out here could not be
    // read by ordinary users.
    std::vector<std::string> tables = {"DB_MEAS", "DB_MEAS_DESCRIPTION", "DB_SURVEY_RESULTS",
                                       "DB_ASSAY_RESULTS", "DB_GPS_COORDS"};
    // Empty also gets the table; it differs from Row and NullRow only in that the constructor
    // inserts nothing. The name joins both lists here because a grant on a table that does not
    // exist would fail.
    if (schema.versionTable != VersionTable::Missing) {
        ddl.push_back("CREATE TABLE DB_VERSION (VERSION INTEGER)");
        tables.push_back("DB_VERSION");
    }
    // Every user of the server may read the measurements, as in the host's own databases.
    for (const std::string& table : tables)
        ddl.push_back("GRANT SELECT ON " + table + " TO PUBLIC");
    return ddl;
}

}  // namespace

// The prepared inserts and the array descriptor, all bound to one database and transaction. They
// are built and dropped as a unit, and the Add methods rely on statements_ being set, which holds
// from the constructor until Close.
struct SampleDatabase::Statements {
    IBPP::Statement measurement, position, survey, assay, description;
    IBPP::Array samples;

    Statements(const IBPP::Database& db, const IBPP::Transaction& tr)
        : measurement(IBPP::StatementFactory(db, tr, kInsertMeasurement)),
          position(IBPP::StatementFactory(db, tr, kInsertPosition)),
          survey(IBPP::StatementFactory(db, tr, kInsertSurvey)),
          assay(IBPP::StatementFactory(db, tr, kInsertAssay)),
          description(IBPP::StatementFactory(db, tr, kInsertDescription)),
          samples(IBPP::ArrayFactory(db, tr))
    {
        // Reads the element type and bounds of the column from the database, so the table must
        // already be committed when a Statements object is built.
        samples->Describe("DB_SURVEY_RESULTS", "SAMPLES");
    }
};

// ---------------------------------------------------------------------------------------
// the builder

SampleDatabase::SampleDatabase(const Target& target, const Schema& schema) : schema_(schema)
{
    database_ = IBPP::DatabaseFactory(target.server, target.path, target.user, target.password,
                                      "", "UTF8", "DEFAULT CHARACTER SET \"UTF8\"");
    // Create takes the SQL dialect and only makes the database; Connect is what attaches to it for
    // the work that follows.
    database_->Create(3);
    database_->Connect();

    // Tables must be committed before rows can go into them.
    {
        // A transaction of its own for the DDL. The block releases the statement first and then
        // the transaction, before the one for the rows is started.
        IBPP::Transaction ddl = IBPP::TransactionFactory(database_);
        ddl->Start();
        IBPP::Statement statement = IBPP::StatementFactory(database_, ddl);
        for (const std::string& sql : SchemaStatements(schema_))
            statement->Execute(sql);
        ddl->Commit();
    }

    // Started after the DDL commit so that it sees the new tables; preparing the inserts in
    // Statements needs them to exist.
    transaction_ = IBPP::TransactionFactory(database_);
    transaction_->Start();
    statements_ = std::make_unique<Statements>(database_, transaction_);

    // Prepared only when DB_VERSION exists, since the server rejects an insert into an unknown
    // table. The row belongs to the open transaction, so without Commit or Close the table ends up
    // empty even for Row.
    if (schema_.versionTable == VersionTable::Row || schema_.versionTable == VersionTable::NullRow) {
        IBPP::Statement version = IBPP::StatementFactory(
            database_, transaction_, "INSERT INTO DB_VERSION (VERSION) VALUES (?)");
        if (schema_.versionTable == VersionTable::Row)
            version->Set(1, schema_.version);
        else
            version->SetNull(1);
        version->Execute();
    }
    // Goes through the prepared description insert, so it has to come after statements_ is built.
    // With listDescriptions off, the table exists but starts without rows.
    if (schema_.listDescriptions) {
        AddDescriptionName(std::string("NOTE"));
        AddDescriptionName(std::string("REMARK"));
    }
}

SampleDatabase::~SampleDatabase()
{
    // Without Close the rows are rolled back by the release of the transaction.
    statements_.reset();
    // The transaction is released before the database it runs on. After Close both handles are
    // already empty and nothing is left to do here.
    transaction_.clear();
    database_.clear();
}

// Binds all ten columns and returns the ID that AddSurvey and AddAssay take as measurementId.
int SampleDatabase::AddMeasurement(const Measurement& m)
{
    const int id = nextMeasurementId_;
    const IBPP::Statement& st = statements_->measurement;
    st->Set(1, id);
    SetOptional(st, 2, m.groupId);
    st->Set(3, m.dateTime);
    SetOptional(st, 4, m.serial);
    SetOptional(st, 5, m.note);
    SetOptional(st, 6, m.remark);
    SetOptional(st, 7, m.mode);
    SetOptional(st, 8, m.temperature);
    SetOptional(st, 9, m.operatorName);
    SetOptional(st, 10, m.downloaded);
    st->Execute();
    // Advanced only after the insert has succeeded, so a row that throws uses up no ID and the
    // next call tries the same number again.
    ++nextMeasurementId_;
    return id;
}

// Positions count separately from measurements, so the two IDs soon differ. The returned one
// belongs in gpsId of a survey or an assay.
int SampleDatabase::AddPosition(double latitude, double longitude, double altitude)
{
    const int id = nextPositionId_;
    const IBPP::Statement& st = statements_->position;
    st->Set(1, id);
    st->Set(2, latitude);
    st->Set(3, longitude);
    st->Set(4, altitude);
    st->Execute();
    ++nextPositionId_;
    return id;
}

// Stores the samples as an array and then the row that refers to it. For example, 3 samples with
// 30 declared elements are written as 3 values and 27 zeros, while NUM_SAMPLES becomes 3.
void SampleDatabase::AddSurvey(int measurementId, const Survey& survey)
{
    std::vector<int> samples = survey.samples;
    // WriteFrom is told to read sampleElements values, so the buffer must hold exactly that many.
    // The work is done on a copy because the original length is still needed for NUM_SAMPLES.
    samples.resize(static_cast<size_t>(schema_.sampleElements), 0);
    // Must come before the array is bound below: the row holds only a reference to the array, and
    // writing the elements is what creates it.
    statements_->samples->WriteFrom(IBPP::adInt32, samples.data(), schema_.sampleElements);

    const IBPP::Statement& st = statements_->survey;
    st->Set(1, measurementId);
    // Any negative count means the length of the list before padding or cutting: 40 samples in a
    // 30 element column store 30 values but a count of 40. A count of 0 or more is stored
    // unchecked, which lets a fixture make the two disagree.
    st->Set(2, survey.numSamples >= 0 ? survey.numSamples : static_cast<int>(survey.samples.size()));
    st->Set(3, survey.scanPeriod);
    st->Set(4, statements_->samples);
    SetOptional(st, 5, survey.gpsId);
    st->Execute();
}

// Writes the values as given; the totals and the dose are not worked out from the K, U and Th
// values here. GroundAssay does that for generated rows.
void SampleDatabase::AddAssay(int measurementId, const Assay& a)
{
    const IBPP::Statement& st = statements_->assay;
    st->Set(1, measurementId);
    st->Set(2, a.totalPpm);
    st->Set(3, a.totalCpm);
    st->Set(4, a.kPpm);
    st->Set(5, a.kCpm);
    st->Set(6, a.uPpm);
    st->Set(7, a.uCpm);
    st->Set(8, a.thPpm);
    st->Set(9, a.thCpm);
    st->Set(10, a.dose);
    SetOptional(st, 11, a.doseUnits);
    SetOptional(st, 12, a.gpsId);
    SetOptional(st, 13, a.spectrumId);
    st->Set(14, a.stabilized);
    st->Execute();
}

void SampleDatabase::AddDescriptionName(const std::optional<std::string>& name)
{
    SetOptional(statements_->description, 1, name);
    statements_->description->Execute();
}

void SampleDatabase::Commit()
{
    // The statements are bound to the transaction, so they go before it ends and are prepared
    // again once it has restarted. That makes a commit after every row costly. The ID counters
    // live in the builder and simply carry on.
    statements_.reset();
    transaction_->Commit();
    transaction_->Start();
    statements_ = std::make_unique<Statements>(database_, transaction_);
}

void SampleDatabase::Close()
{
    // Released from the inside out: statements, transaction, attachment. The commit has to come
    // before the transaction handle is cleared, because releasing an open transaction rolls it
    // back.
    statements_.reset();
    transaction_->Commit();
    transaction_.clear();
    database_->Disconnect();
    database_.clear();
}

// Returns a counted handle to the same attachment, not a second connection. After Close the
// builder returns an empty handle, and a copy taken earlier refers to a disconnected database.
IBPP::Database SampleDatabase::Database() const
{
    return database_;
}

// Shares the builder's transaction, so work done through it is committed or rolled back together
// with the added rows. Commit restarts this same object, so a handle taken before it remains
// usable.
IBPP::Transaction SampleDatabase::Transaction() const
{
    return transaction_;
}

// ---------------------------------------------------------------------------------------
// realistic data

namespace {

int SecondOf(int hours, int minutes, int seconds)
{
    return hours * 3600 + minutes * 60 + seconds;
}

// Splits a second of the day into clock time: 33430 gives 33430 / 3600 = 9 hours, 557 % 60 = 17
// minutes and 10 seconds, so 09:17:10. The second must lie between 0 and 86399, as nothing carries
// over into the next day.
IBPP::Timestamp At(const IBPP::Date& day, int second)
{
    return IBPP::Timestamp(day.Year(), day.Month(), day.Day(), second / 3600, second / 60 % 60,
                           second % 60);
}

// A local source of radiation seen by a walking instrument: a bell-shaped rise of the
// count rate around one second of the day.
struct Anomaly {
    int second;
    double peak;     // counts per second above the background at the centre
    double width;    // seconds
};

// Count rates of a survey walk: a background that drifts slowly with the ground, counting
// noise, and the anomalies the walk passes.
class CountRates {
public:
    CountRates(unsigned seed, double background, std::vector<Anomaly> anomalies)
        : random_(seed), background_(background), anomalies_(std::move(anomalies))
    {
    }

    // Draws the count for one second and moves the drift on by one step. The drift advances per
    // call, not per second, so the calls should follow the order of the walk.
    int At(int second)
    {
        // A random walk pulled back towards zero: each step adds noise of 0.6 and keeps 99.5 %, so
        // the drift settles at a spread of about 6 counts instead of wandering off.
        drift_ += std::normal_distribution<double>(0.0, 0.6)(random_);
        drift_ *= 0.995;
        // The sine swings the background by 12 % over about 94 minutes; a background of 145 moves
        // between roughly 128 and 162 before drift and anomalies.
        double rate = background_ * (1.0 + 0.12 * std::sin(second / 900.0)) + drift_;
        for (const Anomaly& a : anomalies_) {
            // Distance from the centre in widths. At the centre the full peak is added, one width
            // away about 61 % of it: 255 of a peak of 420.
            const double d = (second - a.second) / a.width;
            rate += a.peak * std::exp(-0.5 * d * d);
        }
        // A Poisson distribution needs a positive mean, and the drift may be negative, so the rate
        // is held at 1 or more.
        return std::poisson_distribution<int>(std::max(rate, 1.0))(random_);
    }

    // Hands out the engine itself, not a copy, so rates, tracks and assays of one instrument draw
    // from a single sequence. An extra draw anywhere changes every generated value after it in
    // that sequence.
    std::mt19937& Random() { return random_; }

private:
    std::mt19937 random_;
    double background_;
    std::vector<Anomaly> anomalies_;
    double drift_ = 0.0;
};

// A position that wanders a few metres between records.
struct Track {
    double latitude, longitude, altitude;

    void Step(std::mt19937& random)
    {
        // The fixed parts added below carry the track steadily north and east, 0.00012 degrees of
        // latitude being about 13 m, and this normal part scatters each step around them.
        std::normal_distribution<double> step(0.0, 0.00008);
        latitude += 0.00012 + step(random);
        longitude += 0.00005 + step(random);
        altitude += std::normal_distribution<double>(0.0, 0.4)(random);
    }
};

// One walk: survey records of 30 samples, back to back, in one group.
struct Walk {
    std::string serial;
    IBPP::Date day;
    int group;
    int startSecond;
    int records;
    int scanPeriod;
    int positionsUntil;                 // records from this index on have no position
    std::string operatorName;
    std::vector<std::pair<int, std::string>> notes;   // record index, NOTE text
};

// Adds the records in time order and leaves the rates and the track where the walk ends, so that
// the next call for the same instrument continues from there.
void AddWalk(SampleDatabase& db, const Walk& walk, CountRates& rates, Track& track)
{
    for (int r = 0; r < walk.records; ++r) {
        // A record lasts 30 samples times the scan period, so with a period of 2 record 20 starts
        // 20 * 60 = 1200 seconds after the walk does.
        const int start = walk.startSecond + r * 30 * walk.scanPeriod;
        Measurement m;
        m.serial = walk.serial;
        m.dateTime = At(walk.day, start);
        m.groupId = walk.group;
        m.mode = 1;
        // Rises from 18 to just under 24 degrees and starts again every two hours; at 09:00, 32400
        // % 7200 = 3600 gives 21.
        m.temperature = 18.0f + static_cast<float>(start % 7200) / 1200.0f;
        m.operatorName = walk.operatorName;
        m.downloaded = At(walk.day, SecondOf(17, 30, 0));
        for (const auto& note : walk.notes)
            if (note.first == r)
                m.note = note.second;
        const int id = db.AddMeasurement(m);

        Survey survey;
        survey.scanPeriod = walk.scanPeriod;
        for (int k = 0; k < 30; ++k)
            survey.samples.push_back(rates.At(start + k * walk.scanPeriod));
        // The track moves on even for records without a position, so positionsUntil affects
        // neither the path nor the later random draws.
        track.Step(rates.Random());
        if (r < walk.positionsUntil)
            survey.gpsId = db.AddPosition(track.latitude, track.longitude, track.altitude);
        db.AddSurvey(id, survey);
    }
}

// An assay whose values scatter around those of the ground it is taken on.
Assay GroundAssay(std::mt19937& random, double k, double u, double th, int doseUnits)
{
    std::normal_distribution<double> scatter(1.0, 0.05);
    Assay a;
    a.kPpm = static_cast<float>(k * scatter(random));
    a.uPpm = static_cast<float>(u * scatter(random));
    a.thPpm = static_cast<float>(th * scatter(random));
    a.kCpm = a.kPpm * 230.0f;
    a.uCpm = a.uPpm * 36.0f;
    a.thCpm = a.thPpm * 13.0f;
    a.totalPpm = a.kPpm + a.uPpm + a.thPpm;
    // The total rate lies 900 above the sum of the three channels. Without scatter, contents of
    // 1.2, 1.1 and 3.9 give 276 + 39.6 + 50.7 + 900 = 1266.3.
    a.totalCpm = a.kCpm + a.uCpm + a.thCpm + 900.0f;
    // Dose rate in nGy/h from the usual conversion factors of K (%), U and Th (ppm).
    const float nGy = 13.08f * a.kPpm + 5.68f * a.uPpm + 2.49f * a.thPpm;
    // The same three contents give about 31.7 nGy/h, stored as 22.2 for unit 1 and 3.6 for unit 2.
    // Any other code keeps the nGy/h value but is stored as given.
    a.dose = doseUnits == 1 ? nGy * 0.7f : doseUnits == 2 ? nGy / 8.7f : nGy;
    a.doseUnits = doseUnits;
    return a;
}

// What differs between the assays of one AddAssays call; the serial, the ground and the operator
// are shared. Group 0 is used for the single assays.
struct AssayRow {
    int second;
    int group;
    bool withPosition;
    std::optional<int> spectrum;
    int stabilized;
    std::optional<std::string> note;
    std::optional<std::string> remark;
};

// Adds one measurement and one assay per row, in the order of the list, which need not be the
// order of time. DOWNLOADED stays NULL for these rows, unlike those of AddWalk.
void AddAssays(SampleDatabase& db, const std::optional<std::string>& serial,
               const IBPP::Date& day, const std::vector<AssayRow>& rows, double k, double u,
               double th, int doseUnits, const std::string& operatorName, Track& track,
               std::mt19937& random)
{
    for (const AssayRow& row : rows) {
        Measurement m;
        m.serial = serial;
        m.dateTime = At(day, row.second);
        m.groupId = row.group;
        m.mode = 2;
        m.temperature = 22.0f;
        m.operatorName = operatorName;
        m.note = row.note;
        m.remark = row.remark;
        const int id = db.AddMeasurement(m);
        Assay a = GroundAssay(random, k, u, th, doseUnits);
        a.spectrumId = row.spectrum;
        a.stabilized = row.stabilized;
        track.Step(random);
        if (row.withPosition)
            a.gpsId = db.AddPosition(track.latitude, track.longitude, track.altitude);
        db.AddAssay(id, a);
    }
}

}  // namespace

// Each block has its own seed, so changing one instrument leaves the values of the others alone,
// though the IDs of later rows may shift. Grouped rows use the numbers 1 to 8, none of them shared
// between instruments.
void SampleDatabase::FillDefaultSample()
{
    const IBPP::Date june11(2024, 6, 11);
    const IBPP::Date june12(2024, 6, 12);

    // Instrument 12345678: a morning on a granite massif, then a second short day.
    {
        // Anomalies are matched by second of the day without regard to the date. The walk on the
        // second day ends at 08:40, long before the first peak, and so sees only background.
        CountRates rates(11, 145.0,
                         {{SecondOf(9, 17, 10), 420.0, 25.0}, {SecondOf(9, 31, 0), 150.0, 90.0},
                          {SecondOf(10, 26, 0), 260.0, 40.0}});
        Track track{49.19510, 16.60680, 251.0};
        std::mt19937& random = rates.Random();
        const std::string serial = "12345678";
        const std::string who = "J. Novak";

        AddAssays(*this, serial, june11,
                  {{SecondOf(8, 52, 10), 0, true, 1, 1, std::string("Calibration pad check"),
                    std::nullopt}},
                  1.2, 1.1, 3.9, 0, who, track, random);
        // 80 records of 30 seconds run from 09:00 to 09:40. Record 34 starts at 09:17:00, so the
        // outcrop note falls on the record that holds the peak at 09:17:10.
        AddWalk(*this, {serial, june11, 1, SecondOf(9, 0, 0), 80, 1, 80, who,
                        {{34, "Outcrop, granite boulder"}}},
                rates, track);
        AddAssays(*this, serial, june11,
                  {{SecondOf(9, 45, 0), 2, true, std::nullopt, 1,
                    std::string("Profile P1 start"), std::nullopt},
                   {SecondOf(9, 49, 0), 2, true, -1, 1, std::nullopt, std::nullopt},
                   {SecondOf(9, 53, 0), 2, true, std::nullopt, 1, std::nullopt, std::nullopt},
                   {SecondOf(9, 57, 0), 2, true, -1, 1, std::nullopt, std::nullopt},
                   {SecondOf(10, 1, 0), 2, true, std::nullopt, 1, std::nullopt,
                    std::string("Profile P1 end, 40 m")}},
                  3.4, 4.8, 18.5, 0, who, track, random);
        // With a scan period of 2 the 40 records last a minute each, from 10:10 to 10:50.
        // Positions stop with record 20 at 10:30, after the anomaly at 10:26.
        AddWalk(*this, {serial, june11, 3, SecondOf(10, 10, 0), 40, 2, 20, who, {}}, rates,
                track);
        AddAssays(*this, serial, june11,
                  {{SecondOf(11, 2, 30), 0, false, std::nullopt, 1,
                    std::string("Trench T2, no GPS signal"), std::nullopt},
                   {SecondOf(11, 10, 0), 4, true, 2, 1, std::string("Spectra at the dump"),
                    std::nullopt},
                   {SecondOf(11, 14, 0), 4, true, 3, 0, std::nullopt, std::nullopt},
                   {SecondOf(11, 18, 0), 4, true, 4, 1, std::nullopt,
                    std::string("Not stabilised in the middle one")}},
                  2.9, 12.4, 21.0, 0, who, track, random);

        AddWalk(*this, {serial, june12, 5, SecondOf(8, 30, 0), 20, 1, 20, who, {}}, rates,
                track);
        AddAssays(*this, serial, june12,
                  {{SecondOf(8, 42, 0), 0, true, 5, 1, std::nullopt,
                    std::string("Repeat of yesterday's pad")}},
                  1.2, 1.1, 3.9, 0, who, track, random);
    }

    // Instrument AB-17: an afternoon walk over sediments, dose rates in nSv/h.
    {
        CountRates rates(17, 90.0, {{SecondOf(13, 12, 0), 180.0, 30.0}});
        Track track{48.14860, 17.10770, 140.0};
        std::mt19937& random = rates.Random();
        const std::string serial = "AB-17";
        // UTF-8 bytes, to match the connection character set. The letter a is written as \x61
        // because a hex escape takes in every hex digit that follows, and a plain a would be read
        // as part of \xA5.
        const std::string who = "P. \xC5\xA0\xC5\xA5\x61stn\xC3\xA1";   // P. Šťastná

        // Record 24 starts 24 * 30 = 720 seconds into the walk, at 13:12:00, exactly at the centre
        // of the anomaly.
        AddWalk(*this, {serial, june11, 6, SecondOf(13, 0, 0), 60, 1, 60, who,
                        {{24, "Clay pit edge"}}},
                rates, track);
        AddAssays(*this, serial, june11,
                  {{SecondOf(13, 35, 0), 7, true, std::nullopt, 1, std::string("Clay pit"),
                    std::nullopt},
                   {SecondOf(13, 38, 0), 7, true, std::nullopt, 1, std::nullopt,
                    std::string("Clay pit, 20 m east")}},
                  2.1, 2.9, 11.0, 1, who, track, random);
    }

    // Instrument 0765432: a short check on the second day, dose rates in uR/h.
    {
        CountRates rates(7, 60.0, {{SecondOf(15, 4, 0), 90.0, 20.0}});
        Track track{50.08040, 14.42076, 235.0};
        std::mt19937& random = rates.Random();
        const std::string serial = "0765432";
        const std::string who = "M. Dvorak";

        AddWalk(*this, {serial, june12, 8, SecondOf(15, 0, 0), 15, 1, 15, who, {}}, rates,
                track);
        AddAssays(*this, serial, june12,
                  {{SecondOf(15, 10, 0), 0, true, 6, 1, std::string("Cellar floor"),
                    std::nullopt}},
                  1.5, 3.0, 8.0, 2, who, track, random);
    }

    // An assay imported without its instrument's serial.
    {
        Track track{49.0, 16.0, 200.0};
        std::mt19937 random(3);
        AddAssays(*this, std::nullopt, june11,
                  {{SecondOf(12, 0, 0), 0, false, std::nullopt, 1,
                    std::string("Imported, serial unknown"), std::nullopt}},
                  1.0, 1.0, 5.0, 0, "unknown", track, random);
    }

    // Two single assays of 12345678 typed in by hand after the download: they lie behind
    // every other row of the table, the later one first.
    {
        // Both assays need a call of their own because AddAssays takes one set of ground values
        // for all its rows. The second call goes on with the same track and engine.
        Track track{49.19700, 16.61010, 262.0};
        std::mt19937 random(23);
        const std::string serial = "12345678";
        const std::string who = "J. Novak";
        AddAssays(*this, serial, june11,
                  {{SecondOf(12, 40, 0), 0, true, std::nullopt, 1, std::string("Trench T3"),
                    std::nullopt}},
                  2.7, 10.8, 19.5, 0, who, track, random);
        AddAssays(*this, serial, june11,
                  {{SecondOf(12, 15, 0), 0, true, std::nullopt, 1,
                    std::string("Trench T2, second pit"), std::nullopt}},
                  2.8, 11.9, 20.2, 0, who, track, random);
    }
}

// Throws std::invalid_argument before adding any row if the counts do not fit. Temperature and
// operator keep the defaults of Measurement. The rows stay uncommitted, as with the other Add and
// Fill methods.
void SampleDatabase::FillBusyDay(const std::string& serial, const IBPP::Date& day,
                                 int surveyRecords, int assays)
{
    const int first = SecondOf(0, 10, 0);
    const int last = SecondOf(23, 59, 0);
    // The span is 85740 seconds. Allowing no more rows than that keeps both spacings at 1 or more
    // and every start before 23:59.
    if (surveyRecords < 0 || assays < 0 || surveyRecords > last - first ||
        assays > last - first)
        throw std::invalid_argument("FillBusyDay: more records than seconds in the day");

    // Records every 30 s while the day has room for it, closer together on a very busy day.
    const int spacing = surveyRecords > 0 ? std::min(30, (last - first) / surveyRecords) : 30;
    std::vector<Anomaly> anomalies;
    // One anomaly every 90 minutes from 00:40 on. The two cycles of 4 peaks and 3 widths differ in
    // length, so a pair repeats only after 12 anomalies: first 200 and 20, then 320 and 50, then
    // 440 and 80.
    for (int s = first + 1800; s < last; s += 5400)
        anomalies.push_back({s, 200.0 + (s / 5400 % 4) * 120.0, 20.0 + (s / 5400 % 3) * 30.0});
    CountRates rates(42, 130.0, anomalies);
    std::mt19937& random = rates.Random();
    Track track{49.2, 16.6, 250.0};

    const int recordsPerWalk = 100;
    for (int r = 0; r < surveyRecords; ++r) {
        const int start = first + r * spacing;
        Measurement m;
        m.serial = serial;
        m.dateTime = At(day, start);
        m.groupId = 1 + r / recordsPerWalk;
        m.mode = 1;
        if (r % 250 == 125)
            m.note = "Busy day mark " + std::to_string(r / 250 + 1);
        const int id = AddMeasurement(m);

        Survey survey;
        for (int k = 0; k < 30; ++k)
            survey.samples.push_back(rates.At(start + k));
        track.Step(random);
        if (r % 10 != 9)
            survey.gpsId = AddPosition(track.latitude, track.longitude, track.altitude);
        AddSurvey(id, survey);
    }

    const int assaySpacing = assays > 0 ? (last - first) / assays : 0;
    const int assaysPerGroup = 4;
    // Lies above the last survey group for any count: 3000 records fill groups 1 to 30 and the
    // assays start at 32.
    const int firstAssayGroup = 1 + surveyRecords / recordsPerWalk + 1;
    for (int a = 0; a < assays; ++a) {
        const int group = a / assaysPerGroup;
        Measurement m;
        m.serial = serial;
        // Half a spacing of offset puts each assay in the middle of its slot. With 1000 assays the
        // spacing is 85 seconds and the first one falls at 600 + 42 = 642, or 00:10:42.
        m.dateTime = At(day, first + a * assaySpacing + assaySpacing / 2);
        // Every fifth set of four becomes single assays with group 0, first assays 16 to 19. The
        // number that set would have had, 36 with the default counts, stays unused.
        m.groupId = group % 5 == 4 ? 0 : firstAssayGroup + group;
        m.mode = 2;
        if (a % 20 == 0)
            m.note = "Busy day assay " + std::to_string(a);
        const int id = AddMeasurement(m);
        Assay assay = GroundAssay(random, 2.0, 3.0, 10.0, 0);
        // Whole groups get a spectrum or none, one group in three. The flag and the position below
        // instead follow cycles of 17 and 7, so that the cases mix.
        if (group % 3 == 0)
            assay.spectrumId = 1000 + a;
        assay.stabilized = a % 17 == 0 ? 0 : 1;
        track.Step(random);
        if (a % 7 != 6)
            assay.gpsId = AddPosition(track.latitude, track.longitude, track.altitude);
        AddAssay(id, assay);
    }
}

// If filling throws, Close is not reached: the rows are rolled back, but the database with its
// tables remains and has to be removed before another try at the same target.
void CreateDefaultSample(const Target& target)
{
    SampleDatabase db(target);
    db.FillDefaultSample();
    db.Close();
}

}  // namespace qvsample
