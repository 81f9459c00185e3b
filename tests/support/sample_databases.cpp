/*
 * Builds sample databases on the test server: a fresh path and the server's login form the
 * builder's target, an optional callback adds rows, and the builder is closed before the path is
 * returned.
 */
#include "tests/support/sample_databases.h"

#include "tests/support/firebird_env.h"

namespace qvtest {

qvsample::Target ServerTarget(const std::string& path)
{
    const FirebirdServer& server = Server();
    return {server.server, path, server.user, server.password};
}

std::string NewSampleDatabase(const std::string& stem, const qvsample::Schema& schema,
                              const SampleFill& fill)
{
    const std::string path = NewDatabasePath(stem);
    qvsample::SampleDatabase builder(ServerTarget(path), schema);
    // Calling an empty std::function would throw, so no fill means no call.
    if (fill)
        fill(builder);
    builder.Close();
    return path;
}

std::string NewSampleDatabase(const std::string& stem, const SampleFill& fill)
{
    // The explicit schema selects the three-argument overload; without it this function would call
    // itself forever.
    return NewSampleDatabase(stem, qvsample::Schema(), fill);
}

qvsample::Measurement MeasurementRow(const std::optional<std::string>& serial,
                                     const IBPP::Timestamp& when, int group,
                                     const std::optional<std::string>& note)
{
    qvsample::Measurement m;
    m.serial = serial;
    m.dateTime = when;
    m.groupId = group;
    m.note = note;
    return m;
}

}  // namespace qvtest
