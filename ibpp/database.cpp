// A database attachment.
#include "ibpp/impl.h"

#include <utility>

namespace IBPP {

namespace {

// A text inside a single-quoted SQL literal: quotes are doubled, so a path, user name or
// password that holds one stays that text and cannot end the literal early.
std::string QuoteLiteral(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

// The client library reads CREATE DATABASE itself, and its reader takes a character set or
// collation only as a bare name: "UTF8" in double quotes is refused. A quoted name that is
// upper case and plain means exactly the bare name, so it is passed bare; anything else,
// and every single-quoted literal, goes through as written.
std::string BareQuotedNames(const std::string& params)
{
    std::string out;
    for (size_t i = 0; i < params.size();) {
        const char c = params[i];
        if (c == '\'') {
            size_t end = i + 1;
            while (end < params.size()) {
                if (params[end] == '\'' && (end + 1 >= params.size() || params[end + 1] != '\''))
                    break;
                end += params[end] == '\'' ? 2 : 1;
            }
            out.append(params, i, end + 1 - i);
            i = end + 1;
        } else if (c == '"') {
            const size_t end = params.find('"', i + 1);
            if (end == std::string::npos) {
                out.append(params, i, std::string::npos);
                break;
            }
            const std::string name = params.substr(i + 1, end - i - 1);
            bool plain = !name.empty() && name[0] >= 'A' && name[0] <= 'Z';
            for (char n : name)
                plain = plain && ((n >= 'A' && n <= 'Z') || (n >= '0' && n <= '9') || n == '_' ||
                                  n == '$');
            out += plain ? name : params.substr(i, end + 1 - i);
            i = end + 1;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

DatabaseImpl::DatabaseImpl(std::string serverName, std::string databaseName,
                           std::string userName, std::string userPassword,
                           std::string roleName, std::string charSet,
                           std::string createParams)
    : serverName_(std::move(serverName)),
      databaseName_(std::move(databaseName)),
      userName_(std::move(userName)),
      userPassword_(std::move(userPassword)),
      roleName_(std::move(roleName)),
      charSet_(std::move(charSet)),
      createParams_(std::move(createParams))
{
}

DatabaseImpl::~DatabaseImpl()
{
    if (handle_ == 0)
        return;
    EndDependents();
    ISC_STATUS_ARRAY status;
    Client().isc_detach_database(status, &handle_);
    handle_ = 0;
}

std::string DatabaseImpl::ConnectString() const
{
    return serverName_.empty() ? databaseName_ : serverName_ + ":" + databaseName_;
}

void DatabaseImpl::CheckNames(const char* context) const
{
    if (databaseName_.empty())
        throw LogicException(context, "Unspecified database name.");
    if (userName_.empty())
        throw LogicException(context, "Unspecified user name.");
}

void DatabaseImpl::Connect()
{
    const char* context = "Database::Connect";
    if (handle_ != 0)
        return;
    CheckNames(context);

    ParameterBlock dpb(isc_dpb_version1);
    dpb.AddString(isc_dpb_user_name, userName_, context);
    if (!userPassword_.empty())
        dpb.AddString(isc_dpb_password, userPassword_, context);
    if (!roleName_.empty())
        dpb.AddString(isc_dpb_sql_role_name, roleName_, context);
    if (!charSet_.empty())
        dpb.AddString(isc_dpb_lc_ctype, charSet_, context);

    const std::string target = ConnectString();
    ISC_STATUS_ARRAY status;
    Client().isc_attach_database(status, 0, target.c_str(), &handle_, dpb.size(), dpb.data());
    if (status[0] == isc_arg_gds && status[1] != 0)
        handle_ = 0;
    ThrowIfFailed(status, context, "isc_attach_database failed");
    ReadDialect();
}

void DatabaseImpl::ReadDialect()
{
    const char items[] = {isc_info_db_sql_dialect, isc_info_end};
    char reply[32] = {};
    ISC_STATUS_ARRAY status;
    Client().isc_database_info(status, &handle_, sizeof items, items, sizeof reply, reply);
    if (status[0] == isc_arg_gds && status[1] != 0) {
        ISC_STATUS_ARRAY ignored;
        Client().isc_detach_database(ignored, &handle_);
        handle_ = 0;
        ThrowIfFailed(status, "Database::Connect", "isc_database_info failed");
    }
    if (reply[0] == isc_info_db_sql_dialect) {
        const int length = ReadInfoInt(reply + 1, 2);
        if (length > 0 && length <= 4)
            dialect_ = ReadInfoInt(reply + 3, length);
    }
}

void DatabaseImpl::EndDependents()
{
    // The engine refuses to detach while transactions are open, and statement handles
    // die with the attachment; both are ended here so that neither outlives it.
    for (StatementImpl* statement : statements_)
        statement->Orphan();
    for (TransactionImpl* transaction : transactions_)
        transaction->RollbackQuietly();
}

void DatabaseImpl::Disconnect()
{
    if (handle_ == 0)
        return;
    EndDependents();
    ISC_STATUS_ARRAY status;
    Client().isc_detach_database(status, &handle_);
    ThrowIfFailed(status, "Database::Disconnect", "isc_detach_database failed");
    handle_ = 0;
}

void DatabaseImpl::Create(int dialect)
{
    const char* context = "Database::Create";
    if (handle_ != 0)
        throw LogicException(context, "The database is attached: it cannot be created.");
    CheckNames(context);
    if (dialect != 1 && dialect != 3)
        throw LogicException(context, "The SQL dialect must be 1 or 3.");

    std::string sql = "CREATE DATABASE " + QuoteLiteral(ConnectString()) + " USER " +
                      QuoteLiteral(userName_);
    if (!userPassword_.empty())
        sql += " PASSWORD " + QuoteLiteral(userPassword_);
    if (!createParams_.empty())
        sql += " " + BareQuotedNames(createParams_);

    // The statement leaves an attachment to the new database. It is held as this object's
    // own, so that an attachment that a failure leaves open is still ended by a later
    // Disconnect or by the release of the object, instead of living on with the process.
    isc_tr_handle noTransaction = 0;
    ISC_STATUS_ARRAY status;
    Client().isc_dsql_execute_immediate(status, &handle_, &noTransaction, 0, sql.c_str(),
                                        static_cast<unsigned short>(dialect), nullptr);
    // The statement carries the password: it never goes into a message.
    ThrowIfFailed(status, context, "CREATE DATABASE failed");
    Client().isc_detach_database(status, &handle_);
    ThrowIfFailed(status, context, "isc_detach_database failed");
    handle_ = 0;
}

void DatabaseImpl::Drop()
{
    const char* context = "Database::Drop";
    if (handle_ == 0)
        throw LogicException(context, "The database is not attached: it cannot be dropped.");
    EndDependents();
    ISC_STATUS_ARRAY status;
    Client().isc_drop_database(status, &handle_);
    ThrowIfFailed(status, context, "isc_drop_database failed");
    handle_ = 0;
}

// ---------------------------------------------------------------------------------------
// factories

Ptr<IDatabase> DatabaseFactory(const std::string& serverName, const std::string& databaseName,
                               const std::string& userName, const std::string& userPassword,
                               const std::string& roleName, const std::string& charSet,
                               const std::string& createParams)
{
    LoadClientLibrary();
    return Ptr<IDatabase>(std::make_shared<DatabaseImpl>(serverName, databaseName, userName,
                                                         userPassword, roleName, charSet,
                                                         createParams));
}

Ptr<IDatabase> DatabaseFactory(const std::string& serverName, const std::string& databaseName,
                               const std::string& userName, const std::string& userPassword)
{
    return DatabaseFactory(serverName, databaseName, userName, userPassword, "", "", "");
}

}  // namespace IBPP
