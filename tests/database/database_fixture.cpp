#include "tests/database/database_fixture.h"

#include <fstream>

namespace qvtest {

void UseServer(TQuorvanDatabase& db, const std::string& path)
{
    db.ServerName = Server().server;
    db.DatabaseName = path;
    db.UserName = Server().user;
    db.UserPassword = Server().password;
}

std::string MakeServerDatabase(const std::string& stem, const qvsample::Schema& schema)
{
    const std::string path = NewDatabasePath(stem);
    qvsample::SampleDatabase builder({Server().server, path, Server().user, Server().password},
                                     schema);
    builder.Close();
    return path;
}

bool DropsCleanly(const std::string& path)
{
    TQuorvanDatabase db;
    UseServer(db, path);
    return db.DropDatabase() == DBERR_NONE;
}

void WriteZeros(const std::string& path, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string zeros(size, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

LogCapture::LogCapture() : previous_(wxLog::SetActiveTarget(this))
{
}

LogCapture::~LogCapture()
{
    wxLog::SetActiveTarget(previous_);
}

void LogCapture::Flush()
{
    if (flushes++ == 0)
        linesAtFirstFlush = static_cast<int>(lines.size());
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    lines.push_back({level, msg});
}

}  // namespace qvtest
