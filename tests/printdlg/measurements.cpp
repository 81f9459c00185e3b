/*
 * Builds test databases and reopens them: a caller's fill can add measurements made by Row, and
 * the path that NewDatabase returns is what Attach connects to.
 */
#include "tests/printdlg/measurements.h"

#include "tests/support/firebird_env.h"

namespace printdlgtest {

qvsample::Measurement Row(const std::optional<std::string>& serial, const IBPP::Timestamp& when,
                          int group, const std::optional<std::string>& note)
{
    qvsample::Measurement m;
    m.serial = serial;
    m.dateTime = when;
    // An int always sets a group, 0 included; for NULL the caller resets groupId afterwards.
    m.groupId = group;
    m.note = note;
    return m;
}

std::string NewDatabase(const std::string& stem,
                        const std::function<void(qvsample::SampleDatabase&)>& fill)
{
    const auto& server = qvtest::Server();
    const std::string path = qvtest::NewDatabasePath(stem);
    qvsample::SampleDatabase db({server.server, path, server.user, server.password});
    fill(db);
    db.Close();
    return path;
}

IBPP::Database Attach(const std::string& path)
{
    const auto& server = qvtest::Server();
    IBPP::Database db =
        IBPP::DatabaseFactory(server.server, path, server.user, server.password, "", "UTF8", "");
    // The factory only creates the object; statements need this connection first.
    db->Connect();
    return db;
}

}  // namespace printdlgtest
