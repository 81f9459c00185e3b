// The shared connection to the measurement database and its schema version.
#include "database/database.h"
#include "database/error_scheme.h"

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
        const std::string server = wx2std(ServerName, wxConvCurrent);
        const std::string database = wx2std(DatabaseName, wxConvCurrent);
        const std::string user = wx2std(UserName, wxConvCurrent);
        const std::string password = wx2std(UserPassword, wxConvCurrent);

        // Everything that passes through this connection is UTF-8.
        Database = IBPP::DatabaseFactory(server, database, user, password, "", "UTF8", "");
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
    IBPP::Transaction transaction =
        IBPP::TransactionFactory(db, IBPP::amWrite, IBPP::ilConcurrency, IBPP::lrWait, 0);
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(db, transaction);
    statement->Prepare("SELECT VERSION FROM DB_VERSION");
    statement->Execute();
    if (statement->Fetch())
        statement->Get(1, version);
    // Only read: the transaction is rolled back by its release.
    return version;
}

int TQuorvanDatabase::SetDBVersion(IBPP::Ptr<IBPP::IDatabase> db, int version)
{
    IBPP::Transaction transaction =
        IBPP::TransactionFactory(db, IBPP::amWrite, IBPP::ilConcurrency, IBPP::lrWait, 0);
    transaction->Start();
    IBPP::Statement statement = IBPP::StatementFactory(db, transaction);
    statement->Prepare("UPDATE DB_VERSION SET VERSION=?");
    statement->Set(1, version);
    statement->Execute();
    transaction->Commit();
    return 1;
}
