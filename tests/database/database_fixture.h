// Shared helpers of the database object's tests: credentials for the test server, sample
// databases made by the builder, and a capture of the toolkit's error log.
#ifndef QV_TESTS_DATABASE_DATABASE_FIXTURE_H
#define QV_TESTS_DATABASE_DATABASE_FIXTURE_H

#include <string>
#include <vector>

#include <wx/log.h>

#include "database/database.h"
#include "host/sample_database.h"
#include "tests/support/firebird_env.h"

namespace qvtest {

// The object's four credentials for a database on the test server, as SYSDBA.
void UseServer(TQuorvanDatabase& db, const std::string& path);

// A sample database on the test server (only the builder's fixed rows unless filled), and
// its path. The builder has detached when this returns.
std::string MakeServerDatabase(const std::string& stem,
                               const qvsample::Schema& schema = qvsample::Schema());

// True when a fresh object can drop the database at path on the test server: nobody is
// attached to it any more.
bool DropsCleanly(const std::string& path);

// What Firebird's isql prints for a script run as SYSDBA on the database at path on the
// test server, with the connection's character set UTF8.
std::string RunIsql(const std::string& database, const std::string& script);

// Writes a file of the given size, every byte zero.
void WriteZeros(const std::string& path, size_t size);

// Collects what is written to the toolkit's error log while it lives, and counts flushes.
class LogCapture : public wxLog {
public:
    LogCapture();
    ~LogCapture() override;

    struct Line {
        wxLogLevel level;
        wxString text;
    };
    std::vector<Line> lines;
    int flushes = 0;
    // The number of lines that had been written at the first flush; -1 before any flush.
    int linesAtFirstFlush = -1;

    void Flush() override;

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo& info) override;

private:
    wxLog* previous_;
};

}  // namespace qvtest

#endif
