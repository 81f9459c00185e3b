// Loading one day of one instrument from the measurement database into the assay graph.
#include "graphs/assaygraph.h"

#include <cstdio>
#include <string>

#include "database/database.h"
#include "database/identifier.h"
#include "database/query_failure.h"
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

// The survey records hold exactly this many samples.
const int samples_per_record = 30;

// Reads the position that a row's GPS_ID column (`gpsColumn`) points to, from the three
// columns after it; a row without a position keeps 0 and gives false.
bool ReadPosition(IBPP::IStatement& st, int gpsColumn, double* lat, double* lon, double* alt)
{
    *lat = *lon = *alt = 0;
    if (st.IsNull(gpsColumn))
        return false;
    st.Get(gpsColumn + 1, *lat);
    st.Get(gpsColumn + 2, *lon);
    st.Get(gpsColumn + 3, *alt);
    return true;
}

// True when any of the description columns from `first` on is not NULL.
bool HasNote(IBPP::IStatement& st, int first, int count)
{
    for (int i = 0; i < count; i++)
        if (!st.IsNull(first + i))
            return true;
    return false;
}

}  // namespace

void TAssayGraph::GetDescFieldList(wxString* list, int* count)
{
    *list = wxT(" ");
    *count = 0;
    try {
        IBPP::Transaction tr = IBPP::TransactionFactory(DB.Database);
        IBPP::Statement st = IBPP::StatementFactory(DB.Database, tr);
        tr->Start();
        st->Prepare("SELECT NAME FROM DB_MEAS_DESCRIPTION");
        st->Execute();
        while (st->Fetch()) {
            std::string raw;
            st->Get(1, raw);
            wxString name = std2wx(raw, &wxConvUTF8);
            // Names come from the data: only a plain identifier may enter a query text.
            if (!IsPlainIdentifier(name))
                continue;
            *list += wxT(",") + name;
            (*count)++;
        }
        *list += wxT(" ");
        tr->Commit();
    } catch (const IBPP::Exception& e) {
        PrintQueryFailure(e);
    }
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

    // Row variables outlive their row: a column read without a NULL test keeps what the
    // previous row (of either query) left in it.
    int id = 0;
    int group = 0;
    int numSamples = 0;
    int scanPeriod = 0;
    int samples[samples_per_record] = {};
    int spectId = 0;
    int stabilized = 0;
    float kPpm = 0, kCpm = 0, uPpm = 0, uCpm = 0, thPpm = 0, thCpm = 0, dose = 0;
    IBPP::Timestamp stamp;

    try {
        IBPP::Transaction tr = IBPP::TransactionFactory(DB.Database);
        IBPP::Statement st = IBPP::StatementFactory(DB.Database, tr);
        IBPP::Array ar = IBPP::ArrayFactory(DB.Database, tr);
        tr->Start();

        const IBPP::Date date(Day.GetYear(), Day.GetMonth() + 1, Day.GetDay());
        const std::string serialText = wx2std(Serial, &wxConvUTF8);

        // ---- survey records
        st->Prepare(survey_select + descText + survey_from);
        st->Set(1, date);
        st->Set(2, serialText);
        st->Execute();
        int previousGroup = -1;
        ar->Describe("DB_SURVEY_RESULTS", "SAMPLES");
        while (st->Fetch()) {
            double lat, lon, alt;
            st->Get(1, id);
            st->Get(2, group);
            st->Get(3, stamp);
            st->Get(4, numSamples);
            st->Get(5, scanPeriod);
            // A record without a samples array has nothing to read, and the accessor
            // would still point at the previous record's array, if any.
            const bool hasSamples = !st->Get(6, ar);
            const bool hasPosition = ReadPosition(*st, 7, &lat, &lon, &alt);
            const bool hasNote = HasNote(*st, 11, descCount);
            if (hasSamples)
                ar->ReadTo(IBPP::adInt32, samples, samples_per_record);

            int s = SecondOfDay(stamp);
            if (s >= TimeLength)
                continue;
            if (group != previousGroup)
                TimeFlags[s] |= FLAG_SURVEY_GROUP;
            if (hasNote) {
                TimeFlags[s] |= FLAG_NOTE;
                TimeInt[2][s] = id;
            }
            const int sampleCount = hasSamples ? numSamples : 0;
            for (int k = 0; k < sampleCount && k < samples_per_record; k++) {
                TimeInt[1][s] = id;
                TimeFlags[s] |= FLAG_SURVEY;
                if (hasPosition)
                    TimeFlags[s] |= FLAG_GPS;
                TimeFloat[0][s] = float(samples[k]);
                TimeFloat[8][s] = float(lat);
                TimeFloat[9][s] = float(lon);
                TimeFloat[10][s] = float(alt);
                // A period near the int limit would overflow the second: step in 64 bits.
                const long long next = static_cast<long long>(s) + scanPeriod;
                if (next < 0 || next >= TimeLength)
                    break;
                s = static_cast<int>(next);
            }
            previousGroup = group;
        }

        // ---- assay results
        st->Prepare(assay_select + descText + assay_from);
        st->Set(1, date);
        st->Set(2, serialText);
        st->Execute();
        previousGroup = -1;
        while (st->Fetch()) {
            double lat, lon, alt;
            st->Get(1, id);
            st->Get(2, group);
            st->Get(3, stamp);
            st->Get(6, kPpm);
            st->Get(7, kCpm);
            st->Get(8, uPpm);
            st->Get(9, uCpm);
            st->Get(10, thPpm);
            st->Get(11, thCpm);
            st->Get(12, dose);
            st->Get(13, DoseUnit);
            const bool hasPosition = ReadPosition(*st, 14, &lat, &lon, &alt);

            const int s = SecondOfDay(stamp);
            if (s >= TimeLength)
                continue;
            if (!st->IsNull(18)) {
                st->Get(18, spectId);
                if (spectId != -1)
                    TimeFlags[s] |= FLAG_SPECTRUM;
            }
            st->Get(19, stabilized);
            const bool hasNote = HasNote(*st, 20, descCount);
            if (hasNote) {
                TimeFlags[s] |= FLAG_NOTE;
                TimeInt[2][s] = id;
            }
            if (group != previousGroup)
                TimeFlags[s] |= FLAG_ASSAY_GROUP;
            TimeFlags[s] |= FLAG_ASSAY;
            if (group != 0 && !(TimeFlags[s] & FLAG_SPECTRUM))
                TimeFlags[s] |= FLAG_GROUPED_ASSAY;
            if (hasPosition)
                TimeFlags[s] |= FLAG_GPS;
            if (stabilized != 0)
                TimeFlags[s] |= FLAG_STABILIZED;
            TimeInt[0][s] = id;
            TimeFloat[1][s] = kPpm;
            TimeFloat[2][s] = kCpm;
            TimeFloat[3][s] = uPpm;
            TimeFloat[4][s] = uCpm;
            TimeFloat[5][s] = thPpm;
            TimeFloat[6][s] = thCpm;
            TimeFloat[7][s] = dose;
            TimeFloat[8][s] = float(lat);
            TimeFloat[9][s] = float(lon);
            TimeFloat[10][s] = float(alt);
            previousGroup = group;
        }

        // The load only reads: releasing the started transaction rolls it back.
        ar.clear();
        st.clear();
        tr.clear();
    } catch (const IBPP::Exception& e) {
        PrintQueryFailure(e);
    }
    Refresh();
}
