// Loading a day of one instrument into the assay graph from a real server: the per-second
// flags and series of each kind of record, the runs that fail half-way, and no connection.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "plugin/globals.h"
#include "tests/assay/counting_graph.h"
#include "tests/support/client_database.h"
#include "tests/support/database_object.h"
#include "tests/support/firebird_env.h"
#include "tests/support/sample_databases.h"

using assaytest::CountingGraph;
using assaytest::Day;
using qvtest::ServerTarget;
using qvsample::Assay;
using qvsample::Measurement;
using qvsample::SampleDatabase;
using qvsample::Survey;

namespace {

// The day every case loads.
IBPP::Timestamp At(int h, int m, int s)
{
    // The date must stay equal to the Day(2024, 6, 11) that the loads ask for, or the fixture rows
    // fall outside the loaded day.
    return IBPP::Timestamp(2024, 6, 11, h, m, s);
}

// Puts a record on another date, which FillCases uses for the neighbours just before and after the
// loaded day.
IBPP::Timestamp At(int h, int m, int s, const IBPP::Date& day)
{
    return IBPP::Timestamp(day.Year(), day.Month(), day.Day(), h, m, s);
}

// Index of a clock time in the graph's per-second arrays, counted from midnight: 10:00:00 gives
// 36000, and 23:59:50 gives 86390.
int Second(int h, int m, int s)
{
    return h * 3600 + m * 60 + s;
}

// Changes a fixture's schema behind the builder's back: each batch of statements runs and
// commits in a transaction of its own.
void AlterDatabase(const std::string& path, const std::vector<std::vector<std::string>>& batches)
{
    // Opens a connection of its own, separate from the global DB that the graph loads through.
    IBPP::Database db = qvtest::Attach(path);
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    // The order of the batches matters: Firebird lets statements use a new table or column only
    // after the transaction that created it has committed, so an INSERT into a new table belongs
    // in a later batch than its CREATE.
    for (const auto& batch : batches) {
        tr->Start();
        for (const std::string& sql : batch)
            st->Execute(sql);
        tr->Commit();
    }
    db->Disconnect();
}

// Loads the test day of instrument X and returns what the load wrote to standard output.
std::string LoadCapturingOutput(TAssayGraph& graph)
{
    // GoogleTest allows one capture of standard output at a time, so each start must be paired
    // with GetCapturedStdout before the next one.
    testing::internal::CaptureStdout();
    graph.LoadFromDB(Day(2024, 6, 11), wxT("X"));
    return testing::internal::GetCapturedStdout();
}

// Every second of the day that carries flags, with its flags.
std::map<int, int> FlaggedSeconds(const TAssayGraph& graph)
{
    // Keeping only nonzero entries lets a test compare the whole day in one step: a flag at an
    // unexpected second shows up as an extra key.
    std::map<int, int> flagged;
    for (int t = 0; t < graph.TimeLength; t++)
        if (graph.TimeFlags[t] != 0)
            flagged[t] = graph.TimeFlags[t];
    return flagged;
}

// What one second of the day must hold after the load; series not named may be anything.
struct Cell {
    int second;
    // The complete flag word, compared for equality, so a flag too many fails as well as a missing
    // one.
    int flags;
    // Keyed by series number, the first index of TimeFloat: 0 is the survey sample, 1 to 7 the
    // assay values from kPpm to dose, and 8, 9 and 10 latitude, longitude and altitude.
    std::map<int, float> floats;
    // Keyed by the first index of TimeInt: 0 holds the ID of the assay, 1 that of the survey
    // record, 2 that of the measurement with a note.
    std::map<int, int> ints;
};

// Survey and assay rows with every kind of record, each instrument (serial) one case.
struct Ids {
    // The cases read it with at(), which throws on a name that FillCases did not store, so a
    // misspelt name cannot pass as ID 0.
    std::map<std::string, int> of;   // a measurement's ID by a name the cases use
    double lat = 0, lon = 0, alt = 0;
    double lat2 = 0;
};

// The measurement goes in first because its ID links the survey row to it. The survey braces in
// the calls below read: samples, period in seconds, NUM_SAMPLES, position ID; empty braces at the
// end mean no position.
int AddSurveyRow(SampleDatabase& db, const std::string& serial, const IBPP::Timestamp& at,
                 int group, const Survey& survey, std::optional<std::string> note = {})
{
    const int id = db.AddMeasurement(qvtest::MeasurementRow(serial, at, group, note));
    db.AddSurvey(id, survey);
    return id;
}

// An assay's text goes into the remark field and its note stays empty, whereas a survey row
// carries its text as the note. The two helpers thus exercise the two description columns
// separately.
int AddAssayRow(SampleDatabase& db, const std::string& serial, const IBPP::Timestamp& at,
                int group, const Assay& assay, std::optional<std::string> remark = {})
{
    Measurement m = qvtest::MeasurementRow(serial, at, group, std::nullopt);
    m.remark = remark;
    const int id = db.AddMeasurement(m);
    db.AddAssay(id, assay);
    return id;
}

// Consecutive integers from the first argument on: Iota(1, 30) gives 1 to 30. A count of zero or
// less gives an empty vector.
std::vector<int> Iota(int from, int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; i++)
        v.push_back(from + i);
    return v;
}

// Runs once for each of the two databases, so both hold the same records. The IDs are collected
// per database and must be used with the database they came from.
void FillCases(SampleDatabase& db, Ids& ids)
{
    ids.lat = 49.25;
    ids.lon = 16.5;
    ids.alt = 310.0;
    const int position = db.AddPosition(ids.lat, ids.lon, ids.alt);
    ids.lat2 = 48.75;
    const int position2 = db.AddPosition(ids.lat2, 17.0, 150.0);

    ids.of["END"] = AddSurveyRow(db, "END", At(23, 59, 50), 0,
                                 { { 11, 12, 13, 14 }, 5, 4, {} });
    // The next day's first record is not part of this day.
    AddSurveyRow(db, "END", At(0, 0, 5, IBPP::Date(2024, 6, 12)), 0, { { 99 }, 1, 1, {} });
    // A day earlier either.
    AddSurveyRow(db, "END", At(23, 59, 59, IBPP::Date(2024, 6, 10)), 0, { { 98 }, 1, 1, {} });

    // Claims 40 samples but supplies only 30 elements, so the count has to be limited by the
    // array.
    ids.of["N40"] = AddSurveyRow(db, "N40", At(10, 0, 0), 0, { Iota(1, 30), 2, 40, {} });
    ids.of["P0"] = AddSurveyRow(db, "P0", At(10, 0, 0), 0, { { 5, 6, 7 }, 0, 3, {} });
    ids.of["NEG"] = AddSurveyRow(db, "NEG", At(0, 0, 4), 0, { { 1, 2, 3, 4 }, -2, 4, {} });
    // Two elements are stored but the count says none, so the count has to win over the array
    // here.
    ids.of["ZERO"] = AddSurveyRow(db, "ZERO", At(10, 0, 0), 0, { { 1, 2 }, 1, 0, {} });

    // Group -1 on the first record gets no group mark, while a first record of group 0 does in the
    // other cases: the load behaves as if -1 were the group before the day's first record.
    AddSurveyRow(db, "GROUPS", At(8, 0, 0), -1, { { 1 }, 1, 1, {} });
    AddSurveyRow(db, "GROUPS", At(8, 1, 0), 3, { { 2 }, 1, 1, {} });
    AddSurveyRow(db, "GROUPS", At(8, 2, 0), 3, { { 3 }, 1, 1, {} });
    AddSurveyRow(db, "GROUPS", At(8, 3, 0), 4, { { 4 }, 1, 1, {} });

    Assay single;
    single.stabilized = 1;
    ids.of["A0"] = AddAssayRow(db, "ASSAYS", At(9, 0, 0), 0, single);
    // Each value differs from the others, so a value stored in the wrong series is noticed. This
    // is also the one assay with stabilized 0, hence the one expected without ST.
    Assay grouped;
    grouped.stabilized = 0;
    grouped.kPpm = 2.5f, grouped.kCpm = 500, grouped.uPpm = 3.5f, grouped.uCpm = 60;
    grouped.thPpm = 11, grouped.thCpm = 140, grouped.dose = 77;
    ids.of["A1"] = AddAssayRow(db, "ASSAYS", At(9, 1, 0), 7, grouped);
    // A spectrum ID of -1 counts as no spectrum: the record is flagged as a grouped assay, not as
    // one with a spectrum. It shares group 7 with the record before it and so gets no new group
    // mark.
    Assay minusOne;
    minusOne.spectrumId = -1;
    ids.of["A2"] = AddAssayRow(db, "ASSAYS", At(9, 2, 0), 7, minusOne);
    Assay withSpectrum;
    withSpectrum.spectrumId = 12;
    ids.of["A3"] = AddAssayRow(db, "ASSAYS", At(9, 3, 0), 7, withSpectrum);

    // One object is reused for three rows with units 1, 2 and NULL. The NULL in the last row must
    // not reset the unit, so 2 is expected.
    Assay units;
    units.doseUnits = 1;
    AddAssayRow(db, "UNITS", At(9, 0, 0), 0, units);
    units.doseUnits = 2;
    AddAssayRow(db, "UNITS", At(9, 1, 0), 0, units);
    units.doseUnits = std::nullopt;
    AddAssayRow(db, "UNITS", At(9, 2, 0), 0, units);

    // The two pairs mirror each other: at 12:00:00 the survey record has a position and the assay
    // none, at 12:10:00 the assay has one and the survey record none.
    ids.of["S1"] = AddSurveyRow(db, "SAME", At(12, 0, 0), 0, { { 100 }, 1, 1, position });
    ids.of["S1A"] = AddAssayRow(db, "SAME", At(12, 0, 0), 0, Assay());
    AddSurveyRow(db, "SAME", At(12, 10, 0), 0, { { 100 }, 1, 1, {} });
    Assay placed;
    placed.gpsId = position2;
    AddAssayRow(db, "SAME", At(12, 10, 0), 0, placed);

    // Two samples per record show that each second of a record gets the record's position, not
    // just its first.
    AddSurveyRow(db, "GPS", At(13, 0, 0), 0, { { 50, 60 }, 1, 2, {} });
    AddSurveyRow(db, "GPS", At(13, 10, 0), 0, { { 70, 80 }, 1, 2, position });

    ids.of["NS"] = AddSurveyRow(db, "NOTES", At(14, 0, 0), 0, { { 5 }, 1, 1, {} }, "walk start");
    ids.of["NA"] = AddAssayRow(db, "NOTES", At(14, 5, 0), 0, Assay(), "pad");

    // A period at the int limit: the next second lies beyond the day at once.
    ids.of["HUGE"] = AddSurveyRow(db, "HUGE", At(10, 0, 0), 0, { { 7, 8, 9 }, 2147483647, 3, {} });
    // Written as a subtraction because 2147483648 does not fit an int, so the smallest int cannot
    // be written as a plain negated literal. From 39600 the second sample would lie far before
    // midnight, and only the 6 is expected.
    AddSurveyRow(db, "HUGE", At(11, 0, 0), 0, { { 6, 5 }, -2147483647 - 1, 2, {} });

    // Records whose SAMPLES array is NULL (the builder writes one; it is cleared below),
    // the day's first survey record among them.
    ids.of["NULL1"] = AddSurveyRow(db, "NULLS", At(15, 0, 0), 0, { { 1, 2 }, 1, 2, {} }, "first");
    // Keeps its array between two records that lose theirs, which shows that loading goes on
    // normally after a missing array.
    ids.of["NULL2"] = AddSurveyRow(db, "NULLS", At(15, 10, 0), 0, { { 3, 4 }, 1, 2, {} });
    // Group 1 differs from the group 0 before it, so a group mark is due here even though no
    // sample is written.
    ids.of["NULL3"] = AddSurveyRow(db, "NULLS", At(15, 20, 0), 1, { { 5, 6 }, 1, 2, {} });
    AddAssayRow(db, "NULLS", At(15, 30, 0), 0, Assay());
}

// Clears the SAMPLES arrays of the records that the NULLS case names.
void ClearSampleArrays(const std::string& path, const Ids& ids)
{
    // The IDs come from the Ids of the same database as the path; the other database's IDs need
    // not match.
    std::vector<std::string> batch;
    for (const char* name : { "NULL1", "NULL3" })
        batch.push_back("UPDATE DB_SURVEY_RESULTS SET SAMPLES = NULL WHERE MEAS_ID = " +
                        std::to_string(ids.of.at(name)));
    AlterDatabase(path, { batch });
}

// One row of the table: what to load, from which database, and what the day must look like
// afterwards.
struct LoadCase {
    // Becomes the test's name once each character other than a letter or digit is replaced by an
    // underscore; two names must still differ after that.
    const char* name;
    const char* serial;
    bool namesListed;              // the database lists NOTE and REMARK
    // A function rather than a list, because the table is built before SetUpTestSuite has created
    // the records and their IDs are known only then.
    std::function<std::vector<Cell>(const Ids&)> cells;   // every cell with flags
    // Checked in every case; those that leave it out expect 0.
    int doseUnit = 0;
};

const int S = FLAG_SURVEY, A = FLAG_ASSAY, G = FLAG_GPS, SP = FLAG_SPECTRUM, N = FLAG_NOTE,
          SG = FLAG_SURVEY_GROUP, AG = FLAG_ASSAY_GROUP, ST = FLAG_STABILIZED,
          GA = FLAG_GROUPED_ASSAY;

// Each case must list all flagged seconds of its serial, since the test compares the complete day.
// Values in a cell are optional and checked only where given.
const LoadCase load_cases[] = {
    { "record at 23:59:50 with period 5 fills two seconds", "END", true,
      [](const Ids& ids) {
          // 86390 + 5 = 86395 is still inside the day; the third sample would fall at 86400, one
          // past the last second, so 13 and 14 are dropped.
          return std::vector<Cell>{
              { 86390, S | SG, { { 0, 11.f } }, { { 1, ids.of.at("END") } } },
              { 86395, S, { { 0, 12.f } }, { { 1, ids.of.at("END") } } } };
      } },
    { "NUM_SAMPLES 40 uses the 30 elements", "N40", true,
      [](const Ids& ids) {
          // Sample k lands at 36000 + 2k, the last one at 36058. Only the first second carries the
          // group mark.
          std::vector<Cell> cells;
          for (int k = 0; k < 30; k++)
              cells.push_back({ Second(10, 0, 0) + 2 * k, S | (k == 0 ? SG : 0),
                                { { 0, float(k + 1) }, { 8, 0.f } },
                                { { 1, ids.of.at("N40") } } });
          return cells;
      } },
    { "period 0 keeps the last sample in the first second", "P0", true,
      [](const Ids&) {
          // With period 0 all three samples go to second 36000, each overwriting the one before,
          // so 7 remains of 5, 6, 7.
          return std::vector<Cell>{ { Second(10, 0, 0), S | SG, { { 0, 7.f } }, {} } };
      } },
    { "negative period stops at midnight", "NEG", true,
      [](const Ids&) {
          // Time runs backwards from second 4: 4, 2, 0. The fourth sample would fall at -2 and is
          // not written.
          return std::vector<Cell>{ { 4, S | SG, { { 0, 1.f } }, {} },
                                    { 2, S, { { 0, 2.f } }, {} },
                                    { 0, S, { { 0, 3.f } }, {} } };
      } },
    { "NUM_SAMPLES 0 writes only the group mark", "ZERO", true,
      [](const Ids&) { return std::vector<Cell>{ { Second(10, 0, 0), SG, {}, {} } }; } },
    { "group flags at the first second of a new group", "GROUPS", true,
      [](const Ids&) {
          return std::vector<Cell>{ { Second(8, 0, 0), S, {}, {} },
                                    { Second(8, 1, 0), S | SG, {}, {} },
                                    { Second(8, 2, 0), S, {}, {} },
                                    { Second(8, 3, 0), S | SG, {}, {} } };
      } },
    { "single, grouped and spectrum assays", "ASSAYS", true,
      [](const Ids& ids) {
          // All but the first record belong to group 7. The spectrum flag takes the place of the
          // grouped flag in the last one, and the group mark appears only at 9:00:00 and 9:01:00,
          // where the group changes.
          return std::vector<Cell>{
              { Second(9, 0, 0), A | AG | ST, {}, { { 0, ids.of.at("A0") } } },
              { Second(9, 1, 0), A | AG | GA,
                { { 1, 2.5f }, { 2, 500.f }, { 3, 3.5f }, { 4, 60.f }, { 5, 11.f },
                  { 6, 140.f }, { 7, 77.f } },
                { { 0, ids.of.at("A1") } } },
              { Second(9, 2, 0), A | GA | ST, {}, { { 0, ids.of.at("A2") } } },
              { Second(9, 3, 0), A | SP | ST, {}, { { 0, ids.of.at("A3") } } } };
      } },
    { "DOSE_UNITS of the last row that has one", "UNITS", true,
      [](const Ids&) {
          return std::vector<Cell>{ { Second(9, 0, 0), A | AG | ST, {}, {} },
                                    { Second(9, 1, 0), A | ST, {}, {} },
                                    { Second(9, 2, 0), A | ST, {}, {} } };
      },
      2 },
    { "survey sample and assay in one second: the assay's position stays", "SAME", true,
      [](const Ids& ids) {
          // At 12:00:00 the assay without a position sets series 8 to 10 to 0, while the GPS flag
          // from the survey record remains. At 12:10:00 the assay's latitude 48.75 is there beside
          // the survey flag.
          return std::vector<Cell>{
              { Second(12, 0, 0), S | SG | G | A | AG | ST,
                { { 0, 100.f }, { 8, 0.f }, { 9, 0.f }, { 10, 0.f } },
                { { 0, ids.of.at("S1A") }, { 1, ids.of.at("S1") } } },
              { Second(12, 10, 0), S | A | G | ST, { { 8, float(ids.lat2) } }, {} } };
      } },
    { "a record without position is loaded with position 0", "GPS", true,
      [](const Ids& ids) {
          return std::vector<Cell>{
              { Second(13, 0, 0), S | SG, { { 0, 50.f }, { 8, 0.f } }, {} },
              { Second(13, 0, 1), S, { { 0, 60.f }, { 10, 0.f } }, {} },
              { Second(13, 10, 0), S | G,
                { { 0, 70.f }, { 8, float(ids.lat) }, { 9, float(ids.lon) },
                  { 10, float(ids.alt) } },
                {} },
              { Second(13, 10, 1), S | G, { { 8, float(ids.lat) } }, {} } };
      } },
    { "notes of survey records and assays", "NOTES", true,
      [](const Ids& ids) {
          return std::vector<Cell>{
              { Second(14, 0, 0), S | SG | N, {}, { { 2, ids.of.at("NS") } } },
              { Second(14, 5, 0), A | AG | ST | N, {}, { { 2, ids.of.at("NA") } } } };
      } },
    { "period at the int limit writes the first sample only", "HUGE", true,
      [](const Ids& ids) {
          return std::vector<Cell>{
              { Second(10, 0, 0), S | SG, { { 0, 7.f } }, { { 1, ids.of.at("HUGE") } } },
              { Second(11, 0, 0), S, { { 0, 6.f } }, {} } };
      } },
    { "records without a samples array write no samples", "NULLS", true,
      [](const Ids& ids) {
          // Without an array no sample is written, so the survey ID in series 1 stays 0 and the
          // survey flag is missing. The group mark and the note do not depend on samples and are
          // still set.
          return std::vector<Cell>{
              { Second(15, 0, 0), SG | N, {}, { { 1, 0 }, { 2, ids.of.at("NULL1") } } },
              { Second(15, 10, 0), S, { { 0, 3.f } }, { { 1, ids.of.at("NULL2") } } },
              { Second(15, 10, 1), S, { { 0, 4.f } }, {} },
              { Second(15, 20, 0), SG, { { 0, 0.f } }, { { 1, 0 } } },
              { Second(15, 30, 0), A | AG | ST, {}, {} } };
      } },
    { "no description names: no notes", "NOTES", false,
      [](const Ids&) {
          // The same records as in the NOTES case above, but from the database that lists no
          // description columns: the texts exist there, yet neither note flags nor note IDs
          // appear.
          return std::vector<Cell>{ { Second(14, 0, 0), S | SG, {}, { { 2, 0 } } },
                                    { Second(14, 5, 0), A | AG | ST, {}, { { 2, 0 } } } };
      } },
};

// GoogleTest finds this overload by argument lookup and prints the serial in its messages instead
// of the raw bytes of the struct.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.serial;
}

// Building a database is slow next to loading a day, so both are built once and shared by all
// cases, which only read them.
class AssayLoad : public testing::TestWithParam<LoadCase> {
public:
    static void SetUpTestSuite()
    {
        listedPath = new std::string(qvtest::NewDatabasePath("assay-load"));
        SampleDatabase listed(ServerTarget(*listedPath));
        // Names that are not plain identifiers must stay out of the query.
        listed.AddDescriptionName(std::string("NOTE TEXT"));
        // Together these rows cover a space, a quote, an empty name and NULL. If one got into the
        // query text, the load would print an error and the check for empty output would fail.
        listed.AddDescriptionName(std::string("x'y"));
        listed.AddDescriptionName(std::string(""));
        listed.AddDescriptionName(std::nullopt);
        listedIds = new Ids;
        FillCases(listed, *listedIds);
        // The builder is closed before ClearSampleArrays opens its own connection to the same
        // database.
        listed.Close();
        ClearSampleArrays(*listedPath, *listedIds);

        unlistedPath = new std::string(qvtest::NewDatabasePath("assay-load-unlisted"));
        qvsample::Schema schema;
        schema.listDescriptions = false;
        SampleDatabase unlisted(ServerTarget(*unlistedPath), schema);
        unlistedIds = new Ids;
        FillCases(unlisted, *unlistedIds);
        unlisted.Close();
        ClearSampleArrays(*unlistedPath, *unlistedIds);
    }
    static void TearDownTestSuite()
    {
        // The cases leave the global DB connected; it is released here so that later tests do not
        // start on this suite's database.
        DB.DisconnectDatabase();
        delete listedPath;
        delete unlistedPath;
        delete listedIds;
        delete unlistedIds;
    }

    static std::string* listedPath;
    static std::string* unlistedPath;
    static Ids* listedIds;
    static Ids* unlistedIds;
};

std::string* AssayLoad::listedPath;
std::string* AssayLoad::unlistedPath;
Ids* AssayLoad::listedIds;
Ids* AssayLoad::unlistedIds;

TEST_P(AssayLoad, FillsExactlyTheExpectedSeconds)
{
    const LoadCase& c = GetParam();
    // A result of 0 means connected. Going on without a connection would make the load return
    // early and hide the real cause behind many failed cells.
    ASSERT_EQ(qvtest::ConnectToServer(DB, c.namesListed ? *listedPath : *unlistedPath), 0);
    const Ids& ids = c.namesListed ? *listedIds : *unlistedIds;

    CountingGraph graph;
    // No case expects a flag at second 500, so one left over would show as an extra entry in the
    // final comparison.
    graph.TimeFlags[500] = FLAG_ASSAY;   // left by an earlier load: cleared
    testing::internal::CaptureStdout();
    graph.LoadFromDB(Day(2024, 6, 11), wxString::FromUTF8(c.serial));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "") << "the load reported a failure";
    EXPECT_EQ(graph.refreshes, 1);
    EXPECT_EQ(graph.Serial, wxString::FromUTF8(c.serial));
    EXPECT_EQ(graph.DoseUnit, c.doseUnit);

    std::map<int, int> expected;
    // Values are checked cell by cell as the map of expected flags is built; a case must name each
    // second once, as a repeated one would replace the flags of the first.
    for (const Cell& cell : c.cells(ids)) {
        expected[cell.second] = cell.flags;
        for (const auto& [series, value] : cell.floats)
            EXPECT_FLOAT_EQ(graph.TimeFloat[series][cell.second], value)
                << "float series " << series << " at second " << cell.second;
        for (const auto& [series, value] : cell.ints)
            EXPECT_EQ(graph.TimeInt[series][cell.second], value)
                << "int series " << series << " at second " << cell.second;
    }
    const std::map<int, int> actual = FlaggedSeconds(graph);
    EXPECT_EQ(actual, expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AssayLoad, testing::ValuesIn(load_cases),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores here. The
                             // cast to unsigned char is needed because isalnum is undefined for
                             // negative char values.
                             std::string name = info.param.name;
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// ---------------------------------------------------------------------------------------

TEST(AssayLoadFailures, NotConnectedClearsAndStoresOnly)
{
    // Another test may have left the shared DB connected, so the state is forced here.
    DB.DisconnectDatabase();
    CountingGraph graph;
    // Leftovers of an earlier load: the old data must go even when no new data can be read.
    graph.TimeFlags[100] = FLAG_SURVEY;
    graph.TimeFloat[0][100] = 42;
    graph.HighlightedId = 5;
    testing::internal::CaptureStdout();
    graph.LoadFromDB(Day(2023, 1, 2), wxT("AB-17"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(graph.TimeFlags[100], 0);
    EXPECT_EQ(graph.TimeFloat[0][100], 0);
    EXPECT_EQ(graph.HighlightedId, -1);
    EXPECT_EQ(graph.Serial, wxT("AB-17"));
    EXPECT_EQ(graph.Day.GetYear(), 2023);
    EXPECT_EQ(graph.Day.GetDay(), 2);
    // Without a connection no redraw is requested, unlike the failed loads below, which each end
    // with exactly one.
    EXPECT_EQ(graph.refreshes, 0);
}

int CellsWithFlags(const TAssayGraph& graph)
{
    int n = 0;
    for (int t = 0; t < graph.TimeLength; t++)
        n += graph.TimeFlags[t] != 0;
    return n;
}

TEST(AssayLoadFailures, SamplesOfAnotherSizeEndTheLoadAtTheFirstSurveyRecord)
{
    const std::string path = qvtest::NewDatabasePath("assay-load-20");
    qvsample::Schema schema;
    // The samples array gets 20 elements, and the load is expected to refuse that size rather than
    // read a shorter array.
    schema.sampleElements = 20;
    {
        SampleDatabase db(ServerTarget(path), schema);
        // The group and the note would each set a flag if they were handled before the array was
        // checked; the expected count of 0 rules that out. It also shows that the assay at
        // 11:00:00 is not loaded.
        AddSurveyRow(db, "X", At(10, 0, 0), 1, { { 5, 6 }, 1, 2, {} }, "a note");
        AddAssayRow(db, "X", At(11, 0, 0), 0, Assay());
        db.Close();
    }
    ASSERT_EQ(qvtest::ConnectToServer(DB, path), 0);
    CountingGraph graph;
    const std::string out = LoadCapturingOutput(graph);
    EXPECT_NE(out.find("Wrong count of array elements"), std::string::npos) << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_EQ(CellsWithFlags(graph), 0);
    EXPECT_EQ(graph.refreshes, 1);
    DB.DisconnectDatabase();
}

TEST(AssayLoadFailures, FailureInTheAssayQueryKeepsWhatWasLoaded)
{
    const std::string path = qvtest::NewDatabasePath("assay-load-trap");
    // The ID for which the computed column divides by zero. For any other ID the division works
    // and both branches yield NULL, so the column adds no notes to the rows that load.
    int trapId = 0;
    {
        SampleDatabase db(ServerTarget(path));
        AddSurveyRow(db, "X", At(8, 0, 0), 1, { { 5, 6 }, 1, 2, {} });
        AddSurveyRow(db, "X", At(8, 10, 0), 1, { { 7 }, 1, 1, {} });
        AddAssayRow(db, "X", At(9, 0, 0), 0, Assay());
        AddAssayRow(db, "X", At(9, 1, 0), 0, Assay());
        // Two assays before this one and one after it: the first two must be loaded and the last
        // must not be reached.
        trapId = AddAssayRow(db, "X", At(9, 2, 0), 0, Assay());
        AddAssayRow(db, "X", At(9, 3, 0), 0, Assay());
        db.Close();
    }
    // A description column that the server cannot compute for one measurement: its row
    // fails while it is fetched, in the middle of the assay query.
    AlterDatabase(path, {
        { "ALTER TABLE DB_MEAS ADD TRAP COMPUTED BY (IIF(1 / (ID - " + std::to_string(trapId) +
          ") = 0, CAST(NULL AS VARCHAR(8)), CAST(NULL AS VARCHAR(8))))" },
        { "INSERT INTO DB_MEAS_DESCRIPTION (NAME) VALUES ('TRAP')" } });
    ASSERT_EQ(qvtest::ConnectToServer(DB, path), 0);
    CountingGraph graph;
    const std::string out = LoadCapturingOutput(graph);
    // Part of the server's message for a division by zero, which proves that the load stopped at
    // the trap and not for some other reason.
    EXPECT_NE(out.find("divide"), std::string::npos) << out;

    const std::map<int, int> actual = FlaggedSeconds(graph);
    // The survey records are complete, with no second group mark at 8:10:00 because the group is
    // still 1. Of the assays only 9:00:00 and 9:01:00 are present.
    const std::map<int, int> expected = {
        { Second(8, 0, 0), S | SG }, { Second(8, 0, 1), S }, { Second(8, 10, 0), S },
        { Second(9, 0, 0), A | AG | ST }, { Second(9, 1, 0), A | ST } };
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(graph.refreshes, 1);
    DB.DisconnectDatabase();
}

TEST(AssayLoadFailures, ListingThatFailsHalfWayLoadsWithTheNamesItGot)
{
    const std::string path = qvtest::NewDatabasePath("assay-desc-trap");
    qvsample::Schema schema;
    // Leaves the builder's list empty; the table is then replaced by a view of the same name.
    schema.listDescriptions = false;
    int surveyId = 0;
    {
        SampleDatabase db(ServerTarget(path), schema);
        surveyId = AddSurveyRow(db, "X", At(8, 0, 0), 1, { { 5, 6 }, 1, 2, {} }, "a note");
        AddAssayRow(db, "X", At(9, 0, 0), 0, Assay(), "a remark");
        db.Close();
    }
    // The list of description columns as a view whose second row the server cannot
    // compute: NOTE is read, then the listing fails.
    AlterDatabase(path, {
        { "DROP TABLE DB_MEAS_DESCRIPTION",
          "CREATE TABLE DESC_SOURCE (POS INTEGER, NAME VARCHAR(31))",
          "CREATE VIEW DB_MEAS_DESCRIPTION (NAME) AS SELECT IIF(1 / (2 - POS) = 0,"
          " NAME, NAME) FROM DESC_SOURCE ORDER BY POS" },
        { "INSERT INTO DESC_SOURCE VALUES (1, 'NOTE')",
          "INSERT INTO DESC_SOURCE VALUES (2, 'REMARK')" } });
    // In the view, POS 1 gives 1 / (2 - 1) and passes NOTE on; POS 2 divides by zero. ORDER BY
    // fixes that order, without which the failure could come before NOTE is read.
    ASSERT_EQ(qvtest::ConnectToServer(DB, path), 0);
    CountingGraph graph;
    const std::string out = LoadCapturingOutput(graph);
    EXPECT_NE(out.find("divide"), std::string::npos) << out;

    const std::map<int, int> actual = FlaggedSeconds(graph);
    // NOTE was listed and marks the survey record; REMARK was not and the assay has none.
    const std::map<int, int> expected = {
        { Second(8, 0, 0), S | SG | N }, { Second(8, 0, 1), S }, { Second(9, 0, 0), A | AG | ST } };
    EXPECT_EQ(actual, expected);
    // The flag alone would not show which record the note belongs to; series 2 must hold the
    // survey record's ID.
    EXPECT_EQ(graph.TimeInt[2][Second(8, 0, 0)], surveyId);
    EXPECT_EQ(graph.refreshes, 1);
    DB.DisconnectDatabase();
}

// NOTE and REMARK come from the builder's default list. Of the three names added, 2ND starts with
// a digit and a.b contains a dot, so only K$X joins them.
TEST(AssayLoadFailures, DescriptionListHoldsOnlyPlainNames)
{
    const std::string path = qvtest::NewDatabasePath("assay-desc");
    {
        SampleDatabase db(ServerTarget(path));
        db.AddDescriptionName(std::string("2ND"));
        db.AddDescriptionName(std::string("K$X"));
        db.AddDescriptionName(std::string("a.b"));
        db.Close();
    }
    ASSERT_EQ(qvtest::ConnectToServer(DB, path), 0);
    TAssayGraph graph;
    wxString list;
    // Starts at a value that no list can have, so a call that leaves the count untouched is
    // noticed.
    int count = -1;
    graph.GetDescFieldList(&list, &count);
    // The exact form matters: a comma stands before the first name as well as between names, with
    // a space at each end.
    EXPECT_EQ(list, wxT(" ,NOTE,REMARK,K$X "));
    EXPECT_EQ(count, 3);
    DB.DisconnectDatabase();
}

}  // namespace
