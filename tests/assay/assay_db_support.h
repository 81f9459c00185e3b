// Shared by the assay graph tests that read the test server: attaching the plug-in's
// global connection to a database, and a graph that counts its redraw requests.
#ifndef QV_TESTS_ASSAY_ASSAY_DB_SUPPORT_H
#define QV_TESTS_ASSAY_ASSAY_DB_SUPPORT_H

#include <string>

#include "graphs/assaygraph.h"
#include "host/sample_database.h"
#include "plugin/globals.h"
#include "tests/support/firebird_env.h"

namespace assaytest {

inline qvsample::Target TargetFor(const std::string& path)
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    return { server.server, path, server.user, server.password };
}

// Connects the global DB to path on the test server; returns the database error code.
inline int ConnectGlobal(const std::string& path)
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    DB.ServerName = wxString::FromUTF8(server.server.c_str());
    DB.DatabaseName = wxString::FromUTF8(path.c_str());
    DB.UserName = wxT("SYSDBA");
    DB.UserPassword = wxString::FromUTF8(server.password.c_str());
    return DB.ConnectDatabase();
}

// The graph's redraw request has no panel to go to here: count it instead.
class CountingGraph : public TAssayGraph {
public:
    int refreshes = 0;
    void Refresh() override { refreshes++; }
};

inline wxDateTime Day(int year, int month, int day)
{
    return wxDateTime(wxDateTime::wxDateTime_t(day), wxDateTime::Month(month - 1), year, 12);
}

}  // namespace assaytest

#endif
