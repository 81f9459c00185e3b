// Creating, dropping and testing a measurement database, and yes/no queries. The first
// three use a connection of their own and leave the shared one alone.
#include "database/database.h"
#include "database/database_action.h"
#include "database/error_scheme.h"
#include "database/login.h"

using qvdb::Login;
using qvdb::Report;
using qvdb::RunGuarded;

// Works in two guarded steps: a failure to create or connect returns its code at once, and only a
// database that opened goes on to the disconnect, whose code is then the result.
int TQuorvanDatabase::CreateDatabase()
{
    // Declared outside the first step so that the second can close the same connection.
    IBPP::Database db;
    const int code = RunGuarded(*this, Report::Quietly, [&] {
        const Login login(*this);
        db = IBPP::DatabaseFactory(login.server, login.database, login.user, login.password,
                                   "", "", "DEFAULT CHARACTER SET \"UTF8\"");
        db->Create(3);
        db->Connect();
    });
    if (code != DBERR_NONE)
        return code;
    return RunGuarded(*this, Report::Quietly, [&] { db->Disconnect(); });
}

// Drop acts on an attached database, so the connection has to be opened first.
int TQuorvanDatabase::DropDatabase()
{
    return RunGuarded(*this, Report::Quietly, [&] {
        const Login login(*this);
        IBPP::Database db = IBPP::DatabaseFactory(login.server, login.database, login.user,
                                                  login.password, "", "", "");
        db->Connect();
        db->Drop();
    });
}

int TQuorvanDatabase::TestDatabase()
{
    return RunGuarded(*this, Report::Quietly, [&]() -> int {
        const Login login(*this);
        IBPP::Database db =
            IBPP::DatabaseFactory(login.server, login.database, login.user, login.password);
        db->Connect();
        // An empty version table reads as 0, which differs from 4099 and so gives DBERR_VERSION.
        const int result =
            GetDBVersion(db) == REQUIRED_DB_VERSION ? DBERR_NONE : DBERR_VERSION;
        // If this throws, the comparison's result is lost and the failure's code is returned
        // instead.
        db->Disconnect();
        return result;
    });
}

bool TQuorvanDatabase::CheckExists(wxString sql)
{
    bool found = false;
    const int code = RunGuarded(*this, Report::AtOnce, [&] {
        qvdb::InTransaction(Database, qvdb::Ending::Commit, [&](IBPP::Statement& statement) {
            statement->Prepare(wx2std(sql, &wxConvUTF8));
            statement->Execute();
            // One fetch settles it, whatever the row holds: a COUNT query that returns a single
            // row with 0 still counts as found.
            found = statement->Fetch();
        });
    });
    // A row fetched before a failed commit does not count.
    return code == DBERR_NONE && found;
}
