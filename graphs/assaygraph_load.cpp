// Loading one day of one instrument from the measurement database into the assay graph.
#include "graphs/assaygraph.h"

#include <string>

#include "database/database.h"
#include "database/database_action.h"
#include "database/date_time.h"
#include "database/description_names.h"
#include "database/identifier.h"
#include "ibpp/ibpp.h"
#include "plugin/globals.h"

namespace {

// The host's tables are joined in these exact texts; the description list goes between
// the select list and FROM.
const char survey_select[] =
    "SELECT DB_MEAS.ID,GROUP_ID,DATE_TIME,NUM_SAMPLES,SCAN_PERIOD,SAMPLES,GPS_ID,LATITUDE,"
    "LONGITUDE,ALTITUDE";
const char survey_from[] =
    "FROM DB_MEAS                     INNER JOIN DB_SURVEY_RESULTS                     "
    "ON DB_MEAS.ID = DB_SURVEY_RESULTS.MEAS_ID                     LEFT JOIN DB_GPS_COORDS"
    "                     ON DB_SURVEY_RESULTS.GPS_ID = DB_GPS_COORDS.ID                     "
    "WHERE CAST(DATE_TIME AS DATE)=? AND SERIAL=?";
const char assay_select[] =
    "SELECT DB_MEAS.ID,GROUP_ID,DATE_TIME,TOTAL_PPM,TOTAL_CPM,K_PPM,K_CPM,U_PPM,U_CPM,"
    "TH_PPM,TH_CPM,DOSE,DOSE_UNITS,GPS_ID,LATITUDE,LONGITUDE,ALTITUDE,SPECT_ID,STABILIZED";
const char assay_from[] =
    "FROM DB_MEAS                     INNER JOIN DB_ASSAY_RESULTS                     "
    "ON DB_MEAS.ID = DB_ASSAY_RESULTS.MEAS_ID                     LEFT JOIN DB_GPS_COORDS"
    "                     ON DB_ASSAY_RESULTS.GPS_ID = DB_GPS_COORDS.ID                     "
    "WHERE CAST(DATE_TIME AS DATE)=? AND SERIAL=?";

// The columns of the two select lists, numbered from 1 as the statement numbers them. Both
// lists start with the measurement's ID, group and time; the three position columns follow
// their GPS_ID; the description columns follow the list.
enum RowStartColumn {
    COLUMN_ID = 1,
    COLUMN_GROUP_ID = 2,
    COLUMN_DATE_TIME = 3,
};
enum SurveyColumn {
    SURVEY_NUM_SAMPLES = 4,
    SURVEY_SCAN_PERIOD = 5,
    SURVEY_SAMPLES = 6,
    SURVEY_GPS_ID = 7,
    SURVEY_FIRST_DESCRIPTION = 11,
};
enum AssayColumn {
    ASSAY_K_PPM = 6,
    ASSAY_K_CPM = 7,
    ASSAY_U_PPM = 8,
    ASSAY_U_CPM = 9,
    ASSAY_TH_PPM = 10,
    ASSAY_TH_CPM = 11,
    ASSAY_DOSE = 12,
    ASSAY_DOSE_UNITS = 13,
    ASSAY_GPS_ID = 14,
    ASSAY_SPECT_ID = 18,
    ASSAY_STABILIZED = 19,
    ASSAY_FIRST_DESCRIPTION = 20,
};

// The survey records hold exactly this many samples.
const int samples_per_record = 30;

// A row's position; a row without one has 0 in all three.
struct Position {
    bool known = false;
    double latitude = 0;
    double longitude = 0;
    double altitude = 0;
};

// Reads the position that a row's GPS_ID column points to, from the three columns after it.
Position ReadPosition(IBPP::IStatement& st, int gpsColumn)
{
    Position position;
    if (st.IsNull(gpsColumn))
        return position;
    position.known = true;
    st.Get(gpsColumn + 1, position.latitude);
    st.Get(gpsColumn + 2, position.longitude);
    st.Get(gpsColumn + 3, position.altitude);
    return position;
}

// True when any of the description columns from `first` on is not NULL.
bool HasNote(IBPP::IStatement& st, int first, int count)
{
    for (int i = 0; i < count; i++)
        if (!st.IsNull(first + i))
            return true;
    return false;
}

// The values of a row that are read without a NULL test. They outlive their row: a NULL
// keeps what the previous row, of either query, left in them.
struct RowValues {
    int id = 0;
    int group = 0;
    int numSamples = 0;
    int scanPeriod = 0;
    int samples[samples_per_record] = {};
    int spectId = 0;
    int stabilized = 0;
    float kPpm = 0, kCpm = 0, uPpm = 0, uCpm = 0, thPpm = 0, thCpm = 0, dose = 0;
    IBPP::Timestamp stamp;
};

// One load of the day into the graph's cells: the survey records, then the assay results,
// both through the one statement of the load's transaction.
class DayLoad {
public:
    DayLoad(TAssayGraph& graph, IBPP::IStatement& st, const std::string& descriptionList,
            int descriptionCount)
        : graph_(graph),
          st_(st),
          descriptionList_(descriptionList),
          descriptionCount_(descriptionCount),
          date_(qvdb::DatabaseDate(graph.Day)),
          serial_(wx2std(graph.Serial, &wxConvUTF8))
    {
    }

    void SurveyRecords(IBPP::Array& samples);
    void AssayResults();

private:
    // Prepares and runs one of the two queries for the graph's day and instrument.
    void Execute(const char* select, const char* from);
    // Reads the columns that both queries start with; gives the row's second of the day.
    int ReadRowStart();
    void MarkNote(int s);
    void StorePosition(int s, const Position& position);

    TAssayGraph& graph_;
    IBPP::IStatement& st_;
    const std::string& descriptionList_;
    const int descriptionCount_;
    const IBPP::Date date_;
    const std::string serial_;
    RowValues row_;
};

void DayLoad::Execute(const char* select, const char* from)
{
    st_.Prepare(select + descriptionList_ + from);
    st_.Set(1, date_);
    st_.Set(2, serial_);
    st_.Execute();
}

int DayLoad::ReadRowStart()
{
    st_.Get(COLUMN_ID, row_.id);
    st_.Get(COLUMN_GROUP_ID, row_.group);
    st_.Get(COLUMN_DATE_TIME, row_.stamp);
    return qvdb::SecondOfDay(row_.stamp);
}

void DayLoad::MarkNote(int s)
{
    graph_.TimeFlags[s] |= FLAG_NOTE;
    graph_.TimeInt[SERIES_NOTE_ID][s] = row_.id;
}

void DayLoad::StorePosition(int s, const Position& position)
{
    graph_.TimeFloat[SERIES_LATITUDE][s] = float(position.latitude);
    graph_.TimeFloat[SERIES_LONGITUDE][s] = float(position.longitude);
    graph_.TimeFloat[SERIES_ALTITUDE][s] = float(position.altitude);
}

void DayLoad::SurveyRecords(IBPP::Array& samples)
{
    Execute(survey_select, survey_from);
    int previousGroup = -1;
    samples->Describe("DB_SURVEY_RESULTS", "SAMPLES");
    while (st_.Fetch()) {
        int s = ReadRowStart();
        st_.Get(SURVEY_NUM_SAMPLES, row_.numSamples);
        st_.Get(SURVEY_SCAN_PERIOD, row_.scanPeriod);
        // A record without a samples array has nothing to read, and the accessor would
        // still point at the previous record's array, if any.
        const bool hasSamples = !st_.Get(SURVEY_SAMPLES, samples);
        const Position position = ReadPosition(st_, SURVEY_GPS_ID);
        const bool hasNote = HasNote(st_, SURVEY_FIRST_DESCRIPTION, descriptionCount_);
        if (hasSamples)
            samples->ReadTo(IBPP::adInt32, row_.samples, samples_per_record);

        if (s >= graph_.TimeLength)
            continue;
        if (row_.group != previousGroup)
            graph_.TimeFlags[s] |= FLAG_SURVEY_GROUP;
        if (hasNote)
            MarkNote(s);
        const int sampleCount = hasSamples ? row_.numSamples : 0;
        for (int k = 0; k < sampleCount && k < samples_per_record; k++) {
            graph_.TimeInt[SERIES_SURVEY_ID][s] = row_.id;
            graph_.TimeFlags[s] |= FLAG_SURVEY;
            if (position.known)
                graph_.TimeFlags[s] |= FLAG_GPS;
            graph_.TimeFloat[SERIES_SURVEY][s] = float(row_.samples[k]);
            StorePosition(s, position);
            // A period near the int limit would overflow the second: step in 64 bits.
            const long long next = static_cast<long long>(s) + row_.scanPeriod;
            if (next < 0 || next >= graph_.TimeLength)
                break;
            s = static_cast<int>(next);
        }
        previousGroup = row_.group;
    }
}

void DayLoad::AssayResults()
{
    Execute(assay_select, assay_from);
    int previousGroup = -1;
    while (st_.Fetch()) {
        const int s = ReadRowStart();
        st_.Get(ASSAY_K_PPM, row_.kPpm);
        st_.Get(ASSAY_K_CPM, row_.kCpm);
        st_.Get(ASSAY_U_PPM, row_.uPpm);
        st_.Get(ASSAY_U_CPM, row_.uCpm);
        st_.Get(ASSAY_TH_PPM, row_.thPpm);
        st_.Get(ASSAY_TH_CPM, row_.thCpm);
        st_.Get(ASSAY_DOSE, row_.dose);
        st_.Get(ASSAY_DOSE_UNITS, graph_.DoseUnit);
        const Position position = ReadPosition(st_, ASSAY_GPS_ID);

        if (s >= graph_.TimeLength)
            continue;
        int& flags = graph_.TimeFlags[s];
        if (!st_.IsNull(ASSAY_SPECT_ID)) {
            st_.Get(ASSAY_SPECT_ID, row_.spectId);
            if (row_.spectId != -1)
                flags |= FLAG_SPECTRUM;
        }
        st_.Get(ASSAY_STABILIZED, row_.stabilized);
        if (HasNote(st_, ASSAY_FIRST_DESCRIPTION, descriptionCount_))
            MarkNote(s);
        if (row_.group != previousGroup)
            flags |= FLAG_ASSAY_GROUP;
        flags |= FLAG_ASSAY;
        if (row_.group != 0 && !(flags & FLAG_SPECTRUM))
            flags |= FLAG_GROUPED_ASSAY;
        if (position.known)
            flags |= FLAG_GPS;
        if (row_.stabilized != 0)
            flags |= FLAG_STABILIZED;
        graph_.TimeInt[SERIES_ASSAY_ID][s] = row_.id;
        graph_.TimeFloat[SERIES_K_PPM][s] = row_.kPpm;
        graph_.TimeFloat[SERIES_K_CPM][s] = row_.kCpm;
        graph_.TimeFloat[SERIES_U_PPM][s] = row_.uPpm;
        graph_.TimeFloat[SERIES_U_CPM][s] = row_.uCpm;
        graph_.TimeFloat[SERIES_TH_PPM][s] = row_.thPpm;
        graph_.TimeFloat[SERIES_TH_CPM][s] = row_.thCpm;
        graph_.TimeFloat[SERIES_DOSE][s] = row_.dose;
        StorePosition(s, position);
        previousGroup = row_.group;
    }
}

}  // namespace

void TAssayGraph::GetDescFieldList(wxString* list, int* count)
{
    *list = wxT(" ");
    *count = 0;
    qvdb::RunAction(DB.Database, qvdb::Ending::Commit, [&](IBPP::Statement& st) {
        qvdb::ReadDescriptionNames(st, qvdb::DescriptionRows::All, [&](const wxString& name) {
            // Names come from the data: only a plain identifier may enter a query text.
            if (!qvdb::IsPlainIdentifier(name))
                return;
            *list += wxT(",") + name;
            (*count)++;
        });
        *list += wxT(" ");
    });
}

void TAssayGraph::LoadFromDB(wxDateTime day, wxString serial)
{
    ResetData(true, true);
    Day = day;
    Serial = serial;
    if (!DB.IsConnected())
        return;

    wxString descList;
    int descCount = 0;
    GetDescFieldList(&descList, &descCount);
    // A listing that failed half-way lacks its closing blank, and its last name would run
    // into FROM: the load is to go on with the names it did get.
    if (!descList.EndsWith(wxT(" ")))
        descList += wxT(" ");
    const std::string descText = wx2std(descList, &wxConvUTF8);

    // The load only reads: its transaction ends by its release, which rolls it back.
    qvdb::RunAction(DB.Database, qvdb::Ending::Release,
                    [&](IBPP::Transaction& tr, IBPP::Statement& st) {
                        IBPP::Array samples = IBPP::ArrayFactory(DB.Database, tr);
                        DayLoad load(*this, *st, descText, descCount);
                        load.SurveyRecords(samples);
                        load.AssayResults();
                    });
    Refresh();
}
