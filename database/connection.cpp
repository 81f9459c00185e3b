// The shared connection to the measurement database and its schema version.
#include "database/database.h"
#include "database/database_action.h"
#include "database/error_scheme.h"
#include "database/login.h"

using qvdb::Report;
using qvdb::RunGuarded;

TQuorvanDatabase::TQuorvanDatabase()
    : UserName("SYSDBA"), UserFullName(UserName), UserGroup(0)
{
}

TQuorvanDatabase::~TQuorvanDatabase()
{
    // The handle goes first: releasing it detaches a connection that is still attached.
    Database.clear();
}

int TQuorvanDatabase::ConnectDatabase()
{
    if (Database) {
        // A failure to close the old connection is remembered but does not stop the new one.
        RunGuarded(*this, Report::Quietly, [&] { Database->Disconnect(); });
        Database.clear();
    }

    return RunGuarded(*this, Report::Quietly, [&]() -> int {
        const qvdb::Login login(*this);
        // Everything that passes through this connection is UTF-8.
        Database = IBPP::DatabaseFactory(login.server, login.database, login.user,
                                         login.password, "", "UTF8", "");
        Database->Connect();
        // Only whether the version table can be read matters here, not its value.
        GetDBVersion(Database);
        if (GetUserInfo() == 0) {
            Database->Disconnect();
            return DBERR_VERSION;
        }
        return DBERR_NONE;
    });
}

int TQuorvanDatabase::DisconnectDatabase()
{
    const int result = RunGuarded(*this, Report::Quietly, [&] {
        if (Database) {
            Database->Disconnect();
            Database.clear();
        }
    });
    UserFullName.clear();
    return result;
}

bool TQuorvanDatabase::IsConnected()
{
    return Database && Database->Connected();
}

bool TQuorvanDatabase::IsRoot()
{
    return UserName.CmpNoCase("SYSDBA") == 0;
}

int TQuorvanDatabase::GetDBVersion(IBPP::Ptr<IBPP::IDatabase> db)
{
    int version = 0;
    // Only read: the transaction is rolled back by its release.
    qvdb::InTransaction(db, qvdb::Ending::Release, [&](IBPP::Statement& statement) {
        statement->Prepare("SELECT VERSION FROM DB_VERSION");
        statement->Execute();
        if (statement->Fetch())
            statement->Get(1, version);
    });
    return version;
}

int TQuorvanDatabase::SetDBVersion(IBPP::Ptr<IBPP::IDatabase> db, int version)
{
    qvdb::InTransaction(db, qvdb::Ending::Commit, [&](IBPP::Statement& statement) {
        statement->Prepare("UPDATE DB_VERSION SET VERSION=?");
        statement->Set(1, version);
        statement->Execute();
    });
    return 1;
}
