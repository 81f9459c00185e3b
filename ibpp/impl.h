// The implementation classes behind ibpp.h. Only the layer's own sources include this.
//
// Every class here is a thin owner of one client-library handle: it knows which other
// objects must outlive that handle (a statement its transaction and database, a
// transaction its database) and holds them by shared_ptr, so that releasing handles in any
// order never leaves a client handle pointing at a detached attachment.
#ifndef IBPP_IMPL_H
#define IBPP_IMPL_H

#include "ibpp/ibpp.h"

#include <ibase.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace IBPP {

// ---------------------------------------------------------------------------------------
// the client library

// The entry points the layer calls, taken from the client library when it is loaded.
#define IBPP_CLIENT_ENTRY_POINTS(X) \
    X(isc_attach_database)          \
    X(isc_detach_database)          \
    X(isc_drop_database)            \
    X(isc_database_info)            \
    X(isc_start_multiple)           \
    X(isc_commit_transaction)       \
    X(isc_rollback_transaction)     \
    X(isc_dsql_allocate_statement)  \
    X(isc_dsql_prepare)             \
    X(isc_dsql_describe)            \
    X(isc_dsql_describe_bind)       \
    X(isc_dsql_sql_info)            \
    X(isc_dsql_execute)             \
    X(isc_dsql_execute2)            \
    X(isc_dsql_execute_immediate)   \
    X(isc_dsql_fetch)               \
    X(isc_dsql_free_statement)      \
    X(isc_array_lookup_bounds)      \
    X(isc_array_get_slice)          \
    X(isc_array_put_slice)          \
    X(isc_service_attach)           \
    X(isc_service_detach)           \
    X(isc_service_start)            \
    X(isc_service_query)            \
    X(isc_sqlcode)                  \
    X(fb_interpret)

struct ClientLibrary {
#define IBPP_DECLARE_ENTRY_POINT(name) decltype(&::name) name = nullptr;
    IBPP_CLIENT_ENTRY_POINTS(IBPP_DECLARE_ENTRY_POINT)
#undef IBPP_DECLARE_ENTRY_POINT
};

// Loads the client library on the first call; a failed load is tried again by the next
// call. Throws LogicException when the library or one of its entry points is missing.
void LoadClientLibrary();
// The loaded library's entry points; only valid after LoadClientLibrary succeeded.
const ClientLibrary& Client();

// ---------------------------------------------------------------------------------------
// status vectors and parameter blocks

// Throws SQLException built from the status vector when it reports an error.
void ThrowIfFailed(const ISC_STATUS* status, const char* context, const char* message);

// A database, transaction or services parameter block under construction.
class ParameterBlock {
public:
    explicit ParameterBlock(char version) { bytes_.push_back(version); }
    void AddTag(char tag) { bytes_.push_back(tag); }
    // A string with a one-byte length; refuses texts longer than 255 bytes.
    void AddString(char tag, const std::string& value, const char* context);
    // A string with a two-byte length (services actions).
    void AddLongString(char tag, const std::string& value, const char* context);
    void AddInt32(char tag, uint32_t value);
    const char* data() const { return bytes_.data(); }
    short size() const { return static_cast<short>(bytes_.size()); }

private:
    std::vector<char> bytes_;
};

// Text in the encoding of the process's current locale (LC_CTYPE), as UTF-8. Throws
// LogicException when the text is not valid in that encoding.
std::string LocaleToUtf8(const std::string& text, const char* context);

// Little-endian integers of information replies.
int32_t ReadInfoInt(const char* data, int length);

// ---------------------------------------------------------------------------------------
// dates and times in the engine's forms

ISC_DATE ToIscDate(const Date& date);
ISC_TIME ToIscTime(const Time& time);
ISC_TIMESTAMP ToIscTimestamp(const Timestamp& timestamp);
Date FromIscDate(ISC_DATE date);
Time FromIscTime(ISC_TIME time);
Timestamp FromIscTimestamp(const ISC_TIMESTAMP& timestamp);

// ---------------------------------------------------------------------------------------
// implementation classes

class TransactionImpl;
class StatementImpl;

class DatabaseImpl : public IDatabase {
public:
    DatabaseImpl(std::string serverName, std::string databaseName, std::string userName,
                 std::string userPassword, std::string roleName, std::string charSet,
                 std::string createParams);
    ~DatabaseImpl() override;

    void Connect() override;
    void Disconnect() override;
    bool Connected() override { return handle_ != 0; }
    void Create(int dialect) override;
    void Drop() override;
    const std::string& ServerName() const override { return serverName_; }
    const std::string& DatabaseName() const override { return databaseName_; }
    const std::string& Username() const override { return userName_; }
    const std::string& CharSet() const override { return charSet_; }

    isc_db_handle* Handle() { return &handle_; }
    int Dialect() const { return dialect_; }
    // Transactions and statements announce themselves, so that a Disconnect can end them
    // before the attachment goes.
    void Register(TransactionImpl* transaction) { transactions_.insert(transaction); }
    void Unregister(TransactionImpl* transaction) { transactions_.erase(transaction); }
    void Register(StatementImpl* statement) { statements_.insert(statement); }
    void Unregister(StatementImpl* statement) { statements_.erase(statement); }

private:
    std::string ConnectString() const;
    void CheckNames(const char* context) const;
    void ReadDialect();
    void EndDependents();

    std::string serverName_, databaseName_, userName_, userPassword_;
    std::string roleName_, charSet_, createParams_;
    isc_db_handle handle_ = 0;
    int dialect_ = 3;
    std::set<TransactionImpl*> transactions_;
    std::set<StatementImpl*> statements_;
};

class TransactionImpl : public ITransaction {
public:
    TransactionImpl(std::shared_ptr<DatabaseImpl> database, TAM access, TIL isolation,
                    TLR lockResolution, int flags);
    ~TransactionImpl() override;

    void Start() override;
    void Commit() override;
    void Rollback() override;
    bool Started() override { return handle_ != 0; }

    isc_tr_handle* Handle() { return &handle_; }
    const std::shared_ptr<DatabaseImpl>& Database() const { return database_; }
    // Ends a started transaction without reporting failures (release and detach paths).
    void RollbackQuietly() noexcept;

private:
    std::shared_ptr<DatabaseImpl> database_;
    std::vector<char> tpb_;
    isc_tr_handle handle_ = 0;
};

// The database and transaction that a statement or an array works in: both must be the
// layer's own, and the transaction must belong to that database.
struct WorkingPair {
    std::shared_ptr<DatabaseImpl> database;
    std::shared_ptr<TransactionImpl> transaction;
};
WorkingPair ResolveWorkingPair(const char* context, const Ptr<IDatabase>& database,
                               const Ptr<ITransaction>& transaction);

// An XSQLDA with room for a given number of variables and a buffer for each.
class Sqlda {
public:
    Sqlda() { Resize(1); }
    void Resize(int count);
    XSQLDA* get() { return reinterpret_cast<XSQLDA*>(storage_.data()); }
    const XSQLDA* get() const { return reinterpret_cast<const XSQLDA*>(storage_.data()); }
    int Count() const { return get()->sqld; }
    XSQLVAR& Var(int index) { return get()->sqlvar[index]; }
    const XSQLVAR& Var(int index) const { return get()->sqlvar[index]; }
    // Points each variable at a buffer of the size its description asks for.
    void AllocateBuffers();
    // Points a variable at a buffer of the given size and returns it.
    char* Reserve(int index, size_t bytes);
    bool IsNull(int index) const;

private:
    std::vector<std::max_align_t> storage_;
    std::vector<std::vector<std::max_align_t>> buffers_;
    std::vector<ISC_SHORT> indicators_;
};

class StatementImpl : public IStatement {
public:
    StatementImpl(std::shared_ptr<DatabaseImpl> database,
                  std::shared_ptr<TransactionImpl> transaction);
    ~StatementImpl() override;

    void Prepare(const std::string& sql) override;
    void Execute() override;
    void Execute(const std::string& sql) override;
    bool Fetch() override;

    bool Get(int column, int& value) override;
    bool Get(int column, int64_t& value) override;
    bool Get(int column, float& value) override;
    bool Get(int column, double& value) override;
    bool Get(int column, std::string& value) override;
    bool Get(int column, Date& value) override;
    bool Get(int column, Time& value) override;
    bool Get(int column, Timestamp& value) override;
    bool Get(int column, Ptr<IArray>& value) override;
    bool IsNull(int column) override;

    int Columns() override;
    const char* ColumnName(int column) override;
    SDT ColumnType(int column) override;

    void Set(int parameter, int value) override;
    void Set(int parameter, float value) override;
    void Set(int parameter, double value) override;
    void Set(int parameter, const std::string& value) override;
    void Set(int parameter, const Date& value) override;
    void Set(int parameter, const Timestamp& value) override;
    void Set(int parameter, const Ptr<IArray>& value) override;
    void SetNull(int parameter) override;

    // Forgets the client handle: the attachment it belonged to is going away.
    void Orphan() noexcept;

private:
    bool GetInteger(int column, const char* context, int64_t low, int64_t high,
                    int64_t& value);

    void CloseCursor() noexcept;
    void FreeHandle() noexcept;
    void RequirePrepared(const char* context) const;
    const XSQLVAR& OutputVar(int column, const char* context) const;
    // The column's variable, or null when the value is NULL.
    const XSQLVAR* CurrentValue(int column, const char* context) const;
    XSQLVAR& InputVar(int parameter, const char* context);
    // Describes the parameter anew as a value of the given type and length and returns
    // its buffer; refuses types that the parameter's column cannot take.
    char* BindInput(int parameter, short sqltype, short sqlscale, size_t bytes,
                    const char* context);

    std::shared_ptr<DatabaseImpl> database_;
    std::shared_ptr<TransactionImpl> transaction_;
    isc_stmt_handle handle_ = 0;
    bool prepared_ = false;
    int type_ = 0;
    bool cursorOpen_ = false;
    bool atEnd_ = false;
    bool hasRow_ = false;
    Sqlda output_;
    Sqlda input_;
    std::vector<XSQLVAR> describedInputs_;
    std::vector<bool> inputSet_;
    std::vector<std::string> names_;  // the columns' own names
};

class ArrayImpl : public IArray {
public:
    ArrayImpl(std::shared_ptr<DatabaseImpl> database,
              std::shared_ptr<TransactionImpl> transaction);

    void Describe(const std::string& table, const std::string& column) override;
    int ElementCount() override;
    void ReadTo(ADT type, void* data, int count) override;
    void WriteFrom(ADT type, const void* data, int count) override;

    // The array value of a row, as the statement reads or writes it.
    void SetId(const ISC_QUAD& id) { id_ = id; hasId_ = true; }
    bool HasId() const { return hasId_; }
    const ISC_QUAD& Id() const { return id_; }

private:
    void RequireDescribed(const char* context) const;
    void RequireStarted(const char* context) const;
    void CheckCount(int count, const char* context) const;
    int CountElements() const;

    std::shared_ptr<DatabaseImpl> database_;
    std::shared_ptr<TransactionImpl> transaction_;
    ISC_ARRAY_DESC desc_{};
    bool described_ = false;
    ISC_QUAD id_{};
    bool hasId_ = false;
};

class ServiceImpl : public IService {
public:
    ServiceImpl(std::string serverName, std::string userName, std::string userPassword);
    ~ServiceImpl() override;

    void Connect() override;
    void Disconnect() override;
    bool Connected() override { return handle_ != 0; }
    void GetVersion(std::string& version) override;
    void GetUsers(std::vector<User>& users) override;
    void GetUser(User& user) override;
    void AddUser(const User& user) override;
    void ModifyUser(const User& user) override;
    void RemoveUser(const std::string& username) override;

private:
    void RequireConnected(const char* context) const;
    void Start(const ParameterBlock& request, const char* context);
    // Runs a display action and reads the accounts it lists.
    std::vector<User> ReadUsers(const ParameterBlock& request, const char* context);
    void ChangeUser(char action, const User& user, const char* context);

    std::string serverName_, userName_, userPassword_;
    isc_svc_handle handle_ = 0;
};

}  // namespace IBPP

#endif
