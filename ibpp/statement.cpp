// A prepared SQL statement with its parameters and its current result row.
//
// Values are read from the row in the column's own type and converted here. Parameters
// are described anew for each value that is set: the engine converts a parameter that
// arrives in another type than the one it asked for, which keeps the layer free of a
// converter per column type.
#include "ibpp/impl.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

namespace IBPP {

namespace {

// The low bit of sqltype only says that the variable can be NULL, so it is masked off before types
// are compared: SQL_LONG is 496, and a nullable one arrives as 497.
int BaseType(const XSQLVAR& var)
{
    return var.sqltype & ~1;
}

bool IsIntegerType(int type)
{
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

bool IsSelect(int statementType)
{
    return statementType == isc_info_sql_stmt_select ||
           statementType == isc_info_sql_stmt_select_for_upd;
}

// Copies the bytes out rather than casting sqldata to a T pointer, so neither alignment nor
// aliasing matters. T must be trivially copyable and no larger than the variable's buffer, so
// callers check the column's type first.
template <class T>
T ReadAs(const XSQLVAR& var)
{
    T value;
    std::memcpy(&value, var.sqldata, sizeof value);
    return value;
}

// The default branch takes whatever is left as a 64-bit value, so callers must have established
// that the column has one of the three integer types.
int64_t ReadInteger(const XSQLVAR& var)
{
    switch (BaseType(var)) {
    case SQL_SHORT: return ReadAs<int16_t>(var);
    case SQL_LONG: return ReadAs<int32_t>(var);
    default: return ReadAs<int64_t>(var);
    }
}

// Scales of NUMERIC and DECIMAL columns are negative: a scale of -2 gives 0.01, the factor that
// turns the stored integer back into its value.
double PowerOfTen(int exponent)
{
    return std::pow(10.0, exponent);
}

std::string ColumnText(int column)
{
    return "Column " + std::to_string(column);
}

// Names in an XSQLVAR are counted, not reliably terminated, so the length decides where the text
// ends. A negative length gives an empty name, and at most 31 bytes are taken.
std::string NameOf(const char* text, ISC_SHORT length)
{
    if (length < 0)
        length = 0;
    return std::string(text, std::min<size_t>(static_cast<size_t>(length), 31));
}

}  // namespace

// Registers a raw pointer with the database, so the destructor must take it out again. Nothing is
// allocated on the server yet; the handle comes with the first Prepare.
StatementImpl::StatementImpl(std::shared_ptr<DatabaseImpl> database,
                             std::shared_ptr<TransactionImpl> transaction)
    : database_(std::move(database)), transaction_(std::move(transaction))
{
    database_->Register(this);
}

// Both steps need the database object, which is still there because database_ is released only
// after this body has run.
StatementImpl::~StatementImpl()
{
    FreeHandle();
    database_->Unregister(this);
}

// Ends the cursor but keeps the statement prepared, so it can be executed again. atEnd_ is left
// alone: Fetch sets it right after calling this, while Prepare and Execute clear it themselves.
void StatementImpl::CloseCursor() noexcept
{
    if (cursorOpen_ && handle_ != 0) {
        // A commit of the transaction has already closed it on the server; that refusal
        // is of no interest.
        ISC_STATUS_ARRAY status;
        Client().isc_dsql_free_statement(status, &handle_, DSQL_close);
    }
    // Cleared even when no cursor was open, because a procedure's output row sets hasRow_ without
    // one.
    cursorOpen_ = false;
    hasRow_ = false;
}

// Returns the object to its unprepared state. Without a live attachment the handle is merely
// forgotten, as there is nothing left to drop it from. A handle of zero makes a later Prepare
// allocate a new one.
void StatementImpl::FreeHandle() noexcept
{
    if (handle_ != 0 && database_->Connected()) {
        ISC_STATUS_ARRAY status;
        Client().isc_dsql_free_statement(status, &handle_, DSQL_drop);
    }
    handle_ = 0;
    prepared_ = false;
    cursorOpen_ = false;
    atEnd_ = false;
    hasRow_ = false;
}

// The statement stays registered, so the database's set does not change under a caller that is
// walking it. The object can be prepared again once the database is attached and the transaction
// started.
void StatementImpl::Orphan() noexcept
{
    FreeHandle();
}

void StatementImpl::RequirePrepared(const char* context) const
{
    if (!prepared_)
        throw LogicException(context, "The statement is not prepared.");
}

// ---------------------------------------------------------------------------------------
// preparing and running

void StatementImpl::Prepare(const std::string& sql)
{
    // The three checks run before anything is changed, so a call refused here leaves an earlier
    // prepared statement and its open cursor usable.
    const char* context = "Statement::Prepare";
    if (sql.empty())
        throw LogicException(context, "No SQL text was given.");
    if (!database_->Connected())
        throw LogicException(context, "The database is not attached.");
    if (!transaction_->Started())
        throw LogicException(context, "The transaction is not started.");

    CloseCursor();
    // Stays false until the last line of this method. A failure anywhere between leaves the
    // descriptors half rebuilt, and RequirePrepared then keeps the other methods away from them.
    prepared_ = false;
    atEnd_ = false;
    const ClientLibrary& client = Client();
    ISC_STATUS_ARRAY status;
    // An existing handle is used again, including one left by a Prepare that failed after
    // allocating it.
    if (handle_ == 0) {
        client.isc_dsql_allocate_statement(status, database_->Handle(), &handle_);
        ThrowIfFailed(status, context, "isc_dsql_allocate_statement failed");
    }

    const unsigned short dialect = static_cast<unsigned short>(database_->Dialect());
    // The number of columns is not known yet, so the first try has room for one. The client
    // reports the true count in sqld even when they do not fit: for five columns, prepare sets
    // sqld to 5, the area is resized to 5 and a second describe fills all of them. With no or one
    // column the first answer is complete.
    output_.Resize(1);
    // A length of 0 tells the client that the SQL text is null-terminated.
    client.isc_dsql_prepare(status, transaction_->Handle(), &handle_, 0, sql.c_str(), dialect,
                            output_.get());
    ThrowIfFailed(status, context, "isc_dsql_prepare failed");
    if (output_.Count() > 1) {
        output_.Resize(output_.Count());
        client.isc_dsql_describe(status, &handle_, SQLDA_VERSION1, output_.get());
        ThrowIfFailed(status, context, "isc_dsql_describe failed");
    }
    // Output buffers can be made now because the column types are final. Input buffers wait until
    // a value is set, since that value decides their type and size.
    output_.AllocateBuffers();

    // The same two-step sizing as for the columns, here for the parameters.
    input_.Resize(1);
    client.isc_dsql_describe_bind(status, &handle_, SQLDA_VERSION1, input_.get());
    ThrowIfFailed(status, context, "isc_dsql_describe_bind failed");
    if (input_.Count() > 1) {
        input_.Resize(input_.Count());
        client.isc_dsql_describe_bind(status, &handle_, SQLDA_VERSION1, input_.get());
        ThrowIfFailed(status, context, "isc_dsql_describe_bind failed");
    }
    // BindInput overwrites the type, scale and length in input_, so the engine's own description
    // is kept aside. Later type checks and SetNull depend on it.
    describedInputs_.clear();
    for (int i = 0; i < input_.Count(); ++i)
        describedInputs_.push_back(input_.Var(i));
    // Every parameter needs a value again after a Prepare. Between executions the marks and values
    // remain, so only the parameters that change have to be set anew.
    inputSet_.assign(input_.Count(), false);

    const char items[] = {isc_info_sql_stmt_type};
    char reply[16] = {};
    client.isc_dsql_sql_info(status, &handle_, sizeof items, items, sizeof reply, reply);
    ThrowIfFailed(status, context, "isc_dsql_sql_info failed");
    // Zero stands for an unknown type. It matches neither a select nor a procedure, so Execute
    // takes its plain path and Fetch refuses.
    type_ = 0;
    // The reply is a tag byte, a two-byte length and the value, low byte first. After the tag, the
    // bytes 4 0 1 0 0 0 give length 4 and type 1, which is isc_info_sql_stmt_select.
    if (reply[0] == isc_info_sql_stmt_type) {
        const int length = ReadInfoInt(reply + 1, 2);
        if (length > 0 && length <= 4)
            type_ = ReadInfoInt(reply + 3, length);
    }

    names_.clear();
    for (int i = 0; i < output_.Count(); ++i) {
        const XSQLVAR& var = output_.Var(i);
        names_.push_back(NameOf(var.sqlname, var.sqlname_length));
    }
    prepared_ = true;
}

void StatementImpl::Execute()
{
    const char* context = "Statement::Execute";
    RequirePrepared(context);
    if (!transaction_->Started())
        throw LogicException(context, "The transaction is not started.");
    // SetNull counts as giving a value; only a parameter that was not touched since Prepare is
    // refused. The message counts from 1, as the callers do.
    for (size_t i = 0; i < inputSet_.size(); ++i)
        if (!inputSet_[i])
            throw LogicException(context,
                                 "Parameter " + std::to_string(i + 1) + " has no value.");

    // The previous run's cursor must be closed before the same handle is executed again. This also
    // drops the old row, so a failed execution leaves nothing to read.
    CloseCursor();
    atEnd_ = false;
    const XSQLDA* input = input_.Count() > 0 ? input_.get() : nullptr;
    ISC_STATUS_ARRAY status;
    // A select only opens its cursor here. No output area is passed, and there is no current row
    // until Fetch succeeds.
    if (IsSelect(type_)) {
        Client().isc_dsql_execute2(status, transaction_->Handle(), &handle_, SQLDA_VERSION1,
                                   input, nullptr);
        ThrowIfFailed(status, context, "isc_dsql_execute2 failed");
        cursorOpen_ = true;
    } else if (type_ == isc_info_sql_stmt_exec_procedure && output_.Count() > 0) {
        // A procedure's outputs come back with the call itself, as the current row.
        Client().isc_dsql_execute2(status, transaction_->Handle(), &handle_, SQLDA_VERSION1,
                                   input, output_.get());
        ThrowIfFailed(status, context, "isc_dsql_execute2 failed");
        // The row can be read with Get at once. Fetch would throw, because the statement is not a
        // select.
        hasRow_ = true;
    } else {
        Client().isc_dsql_execute(status, transaction_->Handle(), &handle_, SQLDA_VERSION1,
                                  input);
        ThrowIfFailed(status, context, "isc_dsql_execute failed");
    }
}

// Suits SQL without parameters. If the text has some, Prepare succeeds and Execute throws for the
// first one without a value; the statement then stays prepared, so the values can be set and
// Execute called without text.
void StatementImpl::Execute(const std::string& sql)
{
    Prepare(sql);
    Execute();
}

bool StatementImpl::Fetch()
{
    const char* context = "Statement::Fetch";
    RequirePrepared(context);
    if (!IsSelect(type_))
        throw LogicException(context, "The statement yields no rows to fetch.");
    // Reaching the end closes the cursor, so atEnd_ tells a finished result from one that was not
    // opened. Repeated calls after the last row keep returning false until the next Execute or
    // Prepare.
    if (!cursorOpen_) {
        if (atEnd_)
            return false;
        throw LogicException(context, "The statement is not executed.");
    }
    ISC_STATUS_ARRAY status;
    const ISC_STATUS result =
        Client().isc_dsql_fetch(status, &handle_, SQLDA_VERSION1, output_.get());
    // 100 is the client's answer for no more rows, not an error. Closing the cursor also clears
    // hasRow_, so a Get after the end throws instead of returning the last row again.
    if (result == 100) {
        CloseCursor();
        atEnd_ = true;
        return false;
    }
    // Cleared before the check because a failed fetch may already have written into the buffers;
    // the previous row must not be readable after that.
    hasRow_ = false;
    ThrowIfFailed(status, context, "isc_dsql_fetch failed");
    hasRow_ = true;
    return true;
}

// ---------------------------------------------------------------------------------------
// the result row

const XSQLVAR& StatementImpl::OutputVar(int column, const char* context) const
{
    // This has to come first: after a failed Prepare, output_ may hold a partial description whose
    // count means nothing. Columns are numbered from 1, the variables from 0.
    RequirePrepared(context);
    if (column < 1 || column > output_.Count())
        throw LogicException(context, ColumnText(column) + " is out of range (the result has " +
                                          std::to_string(output_.Count()) + " columns).");
    return output_.Var(column - 1);
}

// Null means SQL NULL and nothing else; a bad column or a missing row throws. The pointer leads
// into output_, whose contents the next Fetch replaces. The Get methods turn null into a return
// value of true and leave the caller's variable untouched.
const XSQLVAR* StatementImpl::CurrentValue(int column, const char* context) const
{
    const XSQLVAR& var = OutputVar(column, context);
    if (!hasRow_)
        throw LogicException(context, "There is no current row.");
    return output_.IsNull(column - 1) ? nullptr : &var;
}

bool StatementImpl::IsNull(int column)
{
    return CurrentValue(column, "Statement::IsNull") == nullptr;
}

// A scaled number (NUMERIC, DECIMAL) gives its nearest integer; one outside [low, high]
// is refused rather than wrapped.
bool StatementImpl::GetInteger(int column, const char* context, int64_t low, int64_t high,
                               int64_t& value)
{
    // Returns true for NULL, like the public Get methods built on it.
    const XSQLVAR* var = CurrentValue(column, context);
    if (var == nullptr)
        return true;
    if (!IsIntegerType(BaseType(*var)))
        throw WrongType(context, ColumnText(column) + " cannot be read as an integer.");
    const int64_t raw = ReadInteger(*var);
    // Unscaled values are compared as 64-bit integers, without rounding: 3000000000 from an
    // SQL_INT64 column is refused for an int but accepted for an int64_t.
    if (var->sqlscale == 0) {
        if (raw < low || raw > high)
            throw WrongType(context, ColumnText(column) + " does not fit an integer.");
        value = raw;
        return false;
    }
    // A NUMERIC value 12.75 is stored as 1275 with scale -2; 1275 * 0.01 is 12.75, which rounds to
    // 13. std::round takes halves away from zero.
    const double scaled = std::round(static_cast<double>(raw) * PowerOfTen(var->sqlscale));
    // high + 1 as a double is exact for int, and 2^63 for int64_t, which is itself outside.
    if (!(scaled >= static_cast<double>(low) && scaled < static_cast<double>(high) + 1.0))
        throw WrongType(context, ColumnText(column) + " does not fit an integer.");
    // The range check is what makes this cast defined; converting a double outside the range of
    // int64_t is undefined behaviour.
    value = static_cast<int64_t>(scaled);
    return false;
}

bool StatementImpl::Get(int column, int& value)
{
    int64_t wide = 0;
    if (GetInteger(column, "Statement::Get[int]", std::numeric_limits<int>::min(),
                   std::numeric_limits<int>::max(), wide))
        return true;
    // The limits passed to GetInteger guarantee that this narrowing loses nothing.
    value = static_cast<int>(wide);
    return false;
}

bool StatementImpl::Get(int column, int64_t& value)
{
    int64_t wide = 0;
    if (GetInteger(column, "Statement::Get[int64]", std::numeric_limits<int64_t>::min(),
                   std::numeric_limits<int64_t>::max(), wide))
        return true;
    value = wide;
    return false;
}

bool StatementImpl::Get(int column, double& value)
{
    const char* context = "Statement::Get[double]";
    const XSQLVAR* var = CurrentValue(column, context);
    if (var == nullptr)
        return true;
    switch (BaseType(*var)) {
    case SQL_FLOAT:
        value = ReadAs<float>(*var);
        break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        value = ReadAs<double>(*var);
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Stored digits are scaled on the way out: 1235 with scale -2 gives about 12.35, as near
        // as a double comes.
        value = static_cast<double>(ReadInteger(*var));
        if (var->sqlscale != 0)
            value *= PowerOfTen(var->sqlscale);
        break;
    default:
        throw WrongType(context, ColumnText(column) + " cannot be read as a number.");
    }
    return false;
}

bool StatementImpl::Get(int column, float& value)
{
    double wide = 0;
    // Reads through the double overload and rethrows only its type error, so that the message
    // names this method. Other exceptions pass through unchanged.
    try {
        if (Get(column, wide))
            return true;
    } catch (const WrongType&) {
        throw WrongType("Statement::Get[float]",
                        ColumnText(column) + " cannot be read as a number.");
    }
    value = static_cast<float>(wide);
    return false;
}

bool StatementImpl::Get(int column, std::string& value)
{
    const char* context = "Statement::Get[string]";
    const XSQLVAR* var = CurrentValue(column, context);
    if (var == nullptr)
        return true;
    switch (BaseType(*var)) {
    case SQL_TEXT:
        // A CHAR value comes at its full declared length, trailing blanks included, and they are
        // not trimmed. The length is read as unsigned so that a large one does not turn negative.
        value.assign(var->sqldata, static_cast<unsigned short>(var->sqllen));
        break;
    case SQL_VARYING: {
        // A VARCHAR buffer starts with a two-byte length, followed by the text. The smaller of
        // that length and the described size is used, which keeps the read inside the buffer.
        const auto length = ReadAs<uint16_t>(*var);
        value.assign(var->sqldata + sizeof(ISC_SHORT),
                     std::min<size_t>(length, static_cast<unsigned short>(var->sqllen)));
        break;
    }
    // Numbers, dates and blobs are not turned into text here; they end in this error.
    default:
        throw WrongType(context, ColumnText(column) + " cannot be read as a string.");
    }
    return false;
}

bool StatementImpl::Get(int column, Date& value)
{
    const char* context = "Statement::Get[Date]";
    const XSQLVAR* var = CurrentValue(column, context);
    if (var == nullptr)
        return true;
    // Only a pure date column qualifies. A timestamp is not cut down to its date part but has to
    // be read as a Timestamp.
    if (BaseType(*var) != SQL_TYPE_DATE)
        throw WrongType(context, ColumnText(column) + " cannot be read as a date.");
    value = FromIscDate(ReadAs<ISC_DATE>(*var));
    return false;
}

bool StatementImpl::Get(int column, Time& value)
{
    const char* context = "Statement::Get[Time]";
    const XSQLVAR* var = CurrentValue(column, context);
    if (var == nullptr)
        return true;
    if (BaseType(*var) != SQL_TYPE_TIME)
        throw WrongType(context, ColumnText(column) + " cannot be read as a time.");
    value = FromIscTime(ReadAs<ISC_TIME>(*var));
    return false;
}

bool StatementImpl::Get(int column, Timestamp& value)
{
    const char* context = "Statement::Get[Timestamp]";
    const XSQLVAR* var = CurrentValue(column, context);
    if (var == nullptr)
        return true;
    // The counterpart of the date check: a date column is not widened to a timestamp.
    if (BaseType(*var) != SQL_TIMESTAMP)
        throw WrongType(context, ColumnText(column) + " cannot be read as a timestamp.");
    value = FromIscTimestamp(ReadAs<ISC_TIMESTAMP>(*var));
    return false;
}

bool StatementImpl::Get(int column, Ptr<IArray>& value)
{
    const char* context = "Statement::Get[Array]";
    const XSQLVAR* var = CurrentValue(column, context);
    if (var == nullptr)
        return true;
    if (BaseType(*var) != SQL_ARRAY)
        throw WrongType(context, ColumnText(column) + " is not an array column.");
    // The caller must pass in an existing accessor. Only the array's id is stored in it; the
    // elements are read later with ReadTo. For a NULL value the method has already returned, so
    // the accessor keeps the id it had before.
    auto array = std::dynamic_pointer_cast<ArrayImpl>(value.shared());
    if (!array)
        throw LogicException(context, "An array accessor from ArrayFactory is needed.");
    array->SetId(ReadAs<ISC_QUAD>(*var));
    return false;
}

// ---------------------------------------------------------------------------------------
// the result's description

int StatementImpl::Columns()
{
    // Zero is a normal answer, for a statement that returns no columns.
    RequirePrepared("Statement::Columns");
    return output_.Count();
}

const char* StatementImpl::ColumnName(int column)
{
    // Called only for its checks; the index into names_ below relies on them. The returned text
    // lives until the next Prepare rebuilds names_ or the statement is destroyed.
    OutputVar(column, "Statement::ColumnName");
    return names_[column - 1].c_str();
}

// Needs a prepared statement but no current row. The answer follows the storage type and ignores
// the scale, so an SQL_LONG column with scale -2 is reported as sdInteger.
SDT StatementImpl::ColumnType(int column)
{
    const char* context = "Statement::ColumnType";
    switch (BaseType(OutputVar(column, context))) {
    case SQL_TEXT:
    case SQL_VARYING: return sdString;
    case SQL_SHORT: return sdSmallint;
    case SQL_LONG: return sdInteger;
    case SQL_INT64: return sdLargeint;
    case SQL_FLOAT: return sdFloat;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return sdDouble;
    case SQL_TIMESTAMP: return sdTimestamp;
    case SQL_TYPE_DATE: return sdDate;
    case SQL_TYPE_TIME: return sdTime;
    case SQL_BLOB: return sdBlob;
    case SQL_ARRAY: return sdArray;
    default:
        throw LogicException(context, ColumnText(column) +
                                          " has a type that the layer does not handle.");
    }
}

// ---------------------------------------------------------------------------------------
// parameters

XSQLVAR& StatementImpl::InputVar(int parameter, const char* context)
{
    RequirePrepared(context);
    if (parameter < 1 || parameter > input_.Count())
        throw LogicException(context, "Parameter " + std::to_string(parameter) +
                                          " is out of range (the statement has " +
                                          std::to_string(input_.Count()) + " parameters).");
    return input_.Var(parameter - 1);
}

// Returns a buffer that the caller must fill with exactly the given number of bytes. The parameter
// is already marked as set by then, so nothing that can fail should come between this call and the
// copy.
char* StatementImpl::BindInput(int parameter, short sqltype, short sqlscale, size_t bytes,
                               const char* context)
{
    XSQLVAR& var = InputVar(parameter, context);
    const XSQLVAR& described = describedInputs_[parameter - 1];
    const int describedType = BaseType(described);
    const bool arrayValue = sqltype == SQL_ARRAY;
    // Arrays go only with array parameters, and a blob parameter takes only text. Other pairs are
    // left to the engine's conversion: a double for a VARCHAR passes, an int for a blob throws.
    // The check comes before any change, so a refused value leaves the earlier one in place.
    if ((describedType == SQL_ARRAY) != arrayValue ||
        (describedType == SQL_BLOB && sqltype != SQL_TEXT))
        throw WrongType(context, "Parameter " + std::to_string(parameter) +
                                     " cannot take a value of this type.");
    // The low bit marks the variable as nullable, which makes the client look at the indicator.
    var.sqltype = static_cast<ISC_SHORT>(sqltype | 1);
    var.sqlscale = sqlscale;
    var.sqllen = static_cast<ISC_SHORT>(bytes);
    // A text keeps the character set the engine described for a text parameter; a text
    // meant for a parameter of another type only carries digits or a date.
    const bool describedText = describedType == SQL_TEXT || describedType == SQL_VARYING;
    var.sqlsubtype = (sqltype == SQL_TEXT && describedText) || arrayValue
                         ? described.sqlsubtype
                         : static_cast<ISC_SHORT>(0);
    char* buffer = input_.Reserve(parameter - 1, bytes);
    *var.sqlind = 0;
    inputSet_[parameter - 1] = true;
    return buffer;
}

void StatementImpl::Set(int parameter, int value)
{
    // SQL_LONG is a 32-bit value on the wire whatever the width of int. The scale of 0 says it is
    // a whole number, and the engine fits it to the parameter's own type.
    const int32_t wire = value;
    std::memcpy(BindInput(parameter, SQL_LONG, 0, sizeof wire, "Statement::Set[int]"), &wire,
                sizeof wire);
}

void StatementImpl::Set(int parameter, float value)
{
    std::memcpy(BindInput(parameter, SQL_FLOAT, 0, sizeof value, "Statement::Set[float]"),
                &value, sizeof value);
}

void StatementImpl::Set(int parameter, double value)
{
    std::memcpy(BindInput(parameter, SQL_DOUBLE, 0, sizeof value, "Statement::Set[double]"),
                &value, sizeof value);
}

void StatementImpl::Set(int parameter, const std::string& value)
{
    const char* context = "Statement::Set[string]";
    // The length travels in the signed 16-bit sqllen: 32767 bytes still fit, 32768 would wrap to a
    // negative number.
    if (value.size() > static_cast<size_t>(std::numeric_limits<ISC_SHORT>::max()))
        throw LogicException(context, "The text is longer than 32767 bytes.");
    char* buffer = BindInput(parameter, SQL_TEXT, 0, value.size(), context);
    // An empty string is sent as a text of length zero, which is not NULL; SetNull is the way to
    // send that.
    if (!value.empty())
        std::memcpy(buffer, value.data(), value.size());
}

void StatementImpl::Set(int parameter, const Date& value)
{
    const ISC_DATE wire = ToIscDate(value);
    std::memcpy(BindInput(parameter, SQL_TYPE_DATE, 0, sizeof wire, "Statement::Set[Date]"),
                &wire, sizeof wire);
}

void StatementImpl::Set(int parameter, const Timestamp& value)
{
    const ISC_TIMESTAMP wire = ToIscTimestamp(value);
    std::memcpy(
        BindInput(parameter, SQL_TIMESTAMP, 0, sizeof wire, "Statement::Set[Timestamp]"),
        &wire, sizeof wire);
}

void StatementImpl::Set(int parameter, const Ptr<IArray>& value)
{
    const char* context = "Statement::Set[Array]";
    auto array = std::dynamic_pointer_cast<ArrayImpl>(value.shared());
    if (!array)
        throw LogicException(context, "An array accessor from ArrayFactory is needed.");
    // An id is present once SetId has run, so an array that Get filled from a row can be passed on
    // to another statement as it is.
    if (!array->HasId())
        throw LogicException(context, "The array holds no value: write it first.");
    // The id is copied now. If the accessor receives another id later, the parameter keeps the old
    // one until Set is called again.
    const ISC_QUAD wire = array->Id();
    std::memcpy(BindInput(parameter, SQL_ARRAY, 0, sizeof wire, context), &wire, sizeof wire);
}

void StatementImpl::SetNull(int parameter)
{
    const char* context = "Statement::SetNull";
    // Goes past BindInput and its type check, since NULL suits a parameter of any type, arrays and
    // blobs included.
    XSQLVAR& var = InputVar(parameter, context);
    const XSQLVAR& described = describedInputs_[parameter - 1];
    // An earlier Set may have left another type here, so the engine's own description is put back.
    // The added low bit lets the indicator of -1 take effect.
    var.sqltype = static_cast<ISC_SHORT>(described.sqltype | 1);
    var.sqlscale = described.sqlscale;
    var.sqlsubtype = described.sqlsubtype;
    var.sqllen = described.sqllen;
    size_t bytes = static_cast<unsigned short>(described.sqllen);
    // A described VARCHAR length leaves out the two-byte length prefix: 20 bytes of text need a
    // buffer of 22.
    if (BaseType(described) == SQL_VARYING)
        bytes += sizeof(ISC_SHORT);
    // The buffer is left unfilled, because with an indicator of -1 its contents carry no value.
    input_.Reserve(parameter - 1, bytes);
    *var.sqlind = -1;
    inputSet_[parameter - 1] = true;
}

// ---------------------------------------------------------------------------------------
// factories

Ptr<IStatement> StatementFactory(Ptr<IDatabase> database, Ptr<ITransaction> transaction)
{
    const char* context = "StatementFactory";
    // Must come before the statement exists, because its methods call Client(), which is valid
    // only after a successful load.
    LoadClientLibrary();
    WorkingPair pair = ResolveWorkingPair(context, database, transaction);
    return Ptr<IStatement>(std::make_shared<StatementImpl>(pair.database, pair.transaction));
}

Ptr<IStatement> StatementFactory(Ptr<IDatabase> database, Ptr<ITransaction> transaction,
                                 const std::string& sql)
{
    Ptr<IStatement> statement = StatementFactory(std::move(database), std::move(transaction));
    // Needs an attached database and a started transaction, unlike the overload without SQL. If it
    // throws, the local statement is destroyed on the way out, and its destructor drops any handle
    // already allocated.
    statement->Prepare(sql);
    return statement;
}

}  // namespace IBPP
