// A compact C++ client layer for Firebird, written on the client library's C API.
//
// This is the one header that users of the layer include. It offers reference-counted
// handles to a database attachment, a transaction, a prepared statement, an array column
// and the services manager, the date and time types of the database, and the exceptions
// that every failure is reported by. The client library (libfbclient.so.2, or the file
// named by the environment variable IBPP_CLIENT_LIBRARY) is opened at the first factory
// call; when it cannot be opened, that factory throws LogicException.
//
// Handles follow the attachment's natural life: releasing the last handle of an attached
// database or services-manager connection detaches it, and releasing the last handle of a
// started transaction rolls it back. A statement and an array keep their database and
// transaction alive; a transaction keeps its database alive.
#ifndef IBPP_IBPP_H
#define IBPP_IBPP_H

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

namespace IBPP {

// ---------------------------------------------------------------------------------------
// handles

// A shared, reference-counted handle; null by default. Copying a handle shares the object.
template <class T>
class Ptr {
public:
    Ptr() = default;
    Ptr(std::nullptr_t) {}
    explicit Ptr(std::shared_ptr<T> object) : object_(std::move(object)) {}
    template <class U>
    Ptr(const Ptr<U>& other) : object_(other.shared()) {}

    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }
    T* intf() const { return object_.get(); }
    explicit operator bool() const { return object_ != nullptr; }
    bool operator==(std::nullptr_t) const { return object_ == nullptr; }
    bool operator!=(std::nullptr_t) const { return object_ != nullptr; }

    // Releases this handle; the object goes when its last handle does.
    void clear() { object_.reset(); }
    Ptr& operator=(std::nullptr_t) { clear(); return *this; }

    const std::shared_ptr<T>& shared() const { return object_; }

private:
    std::shared_ptr<T> object_;
};

// ---------------------------------------------------------------------------------------
// enumerations

// Column types as the layer reports them (IStatement::ColumnType).
enum SDT { sdArray, sdBlob, sdDate, sdTime, sdTimestamp, sdString,
           sdSmallint, sdInteger, sdLargeint, sdFloat, sdDouble };

// Element types of array transfers (IArray::ReadTo and WriteFrom): 32-bit integers, the
// one kind of array the measurement database holds.
enum ADT { adInt32 };

// Transaction parameters. The zero value of each is the layer's default.
enum TAM { amWrite = 0, amRead = 1 };
enum TIL { ilConcurrency = 0, ilReadDirty = 1, ilReadCommitted = 2, ilConsistency = 3 };
enum TLR { lrWait = 0, lrNoWait = 1 };
enum TFF { tfIgnoreLimbo = 0x1, tfAutoCommit = 0x2, tfNoAutoUndo = 0x4 };

// ---------------------------------------------------------------------------------------
// dates and times

// A calendar date (proleptic Gregorian), valid from year 1 to 9999.
class Date {
public:
    Date();                                 // 1 January 1900
    Date(int year, int month, int day);     // refuses an invalid date with LogicException
    void SetDate(int year, int month, int day);
    void GetDate(int& year, int& month, int& day) const;
    int Year() const;
    int Month() const;                      // 1 .. 12
    int Day() const;                        // 1 .. 31
    int GetDate() const { return days_; }   // days since 31 December 1899
    void SetDate(int days);
    bool operator==(const Date& other) const { return days_ == other.days_; }
    bool operator!=(const Date& other) const { return days_ != other.days_; }

protected:
    int days_ = 1;
};

// A time of day with a resolution of 1/10000 second.
class Time {
public:
    Time() = default;                       // 00:00:00
    Time(int hours, int minutes, int seconds, int tenthousandths = 0);
    void SetTime(int hours, int minutes, int seconds, int tenthousandths = 0);
    void GetTime(int& hours, int& minutes, int& seconds) const;
    void GetTime(int& hours, int& minutes, int& seconds, int& tenthousandths) const;
    int Hours() const;
    int Minutes() const;
    int Seconds() const;
    int SubSeconds() const;                 // 1/10000 s
    int GetTime() const { return ticks_; }  // 1/10000 s since midnight
    void SetTime(int ticks);
    bool operator==(const Time& other) const { return ticks_ == other.ticks_; }
    bool operator!=(const Time& other) const { return ticks_ != other.ticks_; }

protected:
    int ticks_ = 0;
};

// A date with a time of day.
class Timestamp : public Date, public Time {
public:
    Timestamp() = default;
    Timestamp(int year, int month, int day);
    Timestamp(int year, int month, int day, int hours, int minutes, int seconds,
              int tenthousandths = 0);
    bool operator==(const Timestamp& other) const
    { return days_ == other.days_ && ticks_ == other.ticks_; }
    bool operator!=(const Timestamp& other) const { return !(*this == other); }
};

// ---------------------------------------------------------------------------------------
// exceptions

// The base of every failure the layer reports. what() and ErrorMessage() give the same
// full text: the context, the layer's own message and, for engine errors, every line of
// the engine's status.
class Exception : public std::exception {
public:
    Exception(std::string context, std::string message);
    const char* what() const noexcept override { return text_.c_str(); }
    const char* ErrorMessage() const noexcept { return text_.c_str(); }
    const char* Origin() const noexcept { return context_.c_str(); }

protected:
    Exception(std::string context, std::string message, std::string details);

private:
    std::string context_;
    std::string text_;
};

// A refusal by the layer itself: a wrong call, a missing argument, no client library.
class LogicException : public Exception {
public:
    using Exception::Exception;
};

// A value asked for in a form its column cannot give.
class WrongType : public LogicException {
public:
    using LogicException::LogicException;
};

// A failure that the engine reported with a status vector.
class SQLException : public Exception {
public:
    SQLException(std::string context, std::string message, int sqlCode, int engineCode,
                 std::string engineText);
    int SqlCode() const noexcept { return sqlCode_; }
    int EngineCode() const noexcept { return engineCode_; }

private:
    int sqlCode_;
    int engineCode_;
};

// ---------------------------------------------------------------------------------------
// interfaces

class IDatabase {
public:
    virtual ~IDatabase() = default;
    // Attaches; an empty database name or user name is refused with LogicException.
    virtual void Connect() = 0;
    // Rolls back the attachment's started transactions, then detaches; nothing when
    // already detached.
    virtual void Disconnect() = 0;
    virtual bool Connected() = 0;
    // Creates the database with the given SQL dialect and the creation parameters; the
    // handle stays detached. When detaching from the new database fails, the handle keeps
    // that attachment until Disconnect or its release ends it.
    virtual void Create(int dialect) = 0;
    // Deletes the attached database; the handle ends detached.
    virtual void Drop() = 0;
    virtual const std::string& ServerName() const = 0;
    virtual const std::string& DatabaseName() const = 0;
    virtual const std::string& Username() const = 0;
    virtual const std::string& CharSet() const = 0;
};

class ITransaction {
public:
    virtual ~ITransaction() = default;
    virtual void Start() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool Started() = 0;
};

class IArray;

class IStatement {
public:
    virtual ~IStatement() = default;
    virtual void Prepare(const std::string& sql) = 0;
    virtual void Execute() = 0;
    virtual void Execute(const std::string& sql) = 0;  // Prepare, then Execute
    // Moves to the next row of the result; false after the last.
    virtual bool Fetch() = 0;

    // Columns of the result are numbered from 1. A Get returns true when the value is
    // NULL and then leaves its output unchanged; a form the column cannot give throws
    // WrongType. Numbers convert between the numeric types (a scaled one read as an
    // integer rounds, and one outside the integer's range is refused); a date, a time and
    // a timestamp each come only from a column of their own type.
    virtual bool Get(int column, int& value) = 0;
    virtual bool Get(int column, int64_t& value) = 0;   // BIGINT without loss
    virtual bool Get(int column, float& value) = 0;
    virtual bool Get(int column, double& value) = 0;
    virtual bool Get(int column, std::string& value) = 0;
    virtual bool Get(int column, Date& value) = 0;
    virtual bool Get(int column, Time& value) = 0;
    virtual bool Get(int column, Timestamp& value) = 0;
    // Binds the array accessor (from ArrayFactory) to this row's array value.
    virtual bool Get(int column, Ptr<IArray>& value) = 0;
    virtual bool IsNull(int column) = 0;

    virtual int Columns() = 0;
    virtual const char* ColumnName(int column) = 0;   // the column's own name
    virtual SDT ColumnType(int column) = 0;

    // Parameters are numbered from 1.
    virtual void Set(int parameter, int value) = 0;
    virtual void Set(int parameter, float value) = 0;
    virtual void Set(int parameter, double value) = 0;
    virtual void Set(int parameter, const std::string& value) = 0;
    virtual void Set(int parameter, const Date& value) = 0;
    virtual void Set(int parameter, const Timestamp& value) = 0;
    virtual void Set(int parameter, const Ptr<IArray>& value) = 0;
    virtual void SetNull(int parameter) = 0;
};

class IArray {
public:
    virtual ~IArray() = default;
    // Looks the column's element type and bounds up.
    virtual void Describe(const std::string& table, const std::string& column) = 0;
    virtual int ElementCount() = 0;
    // Reads the bound value; a count other than the column's element count is refused
    // with LogicException "Wrong count of array elements". Only an INTEGER array
    // transfers: any other element type, a scaled one (NUMERIC, DECIMAL) included, is
    // refused with WrongType, both ways.
    virtual void ReadTo(ADT type, void* data, int count) = 0;
    // Stores a new value; Set(parameter, array) then writes its id into a row.
    virtual void WriteFrom(ADT type, const void* data, int count) = 0;
};

// A user account of the server's security database. Its texts are UTF-8, both ways.
struct User {
    std::string username;
    std::string password;
    std::string firstname;
    std::string middlename;
    std::string lastname;
    unsigned userid = 0;
    unsigned groupid = 0;

    void clear()
    {
        username.clear(); password.clear(); firstname.clear();
        middlename.clear(); lastname.clear(); userid = 0; groupid = 0;
    }
};

class IService {
public:
    virtual ~IService() = default;
    // An empty user name or password is refused with LogicException (for the password,
    // with the message "Unspecified user password.").
    virtual void Connect() = 0;
    virtual void Disconnect() = 0;
    virtual bool Connected() = 0;
    virtual void GetVersion(std::string& version) = 0;
    virtual void GetUsers(std::vector<User>& users) = 0;
    // Fills the record of the user named in user.username.
    virtual void GetUser(User& user) = 0;
    // Additions and changes send the user name always, the other texts only when not
    // empty and the two ids only when not 0.
    virtual void AddUser(const User& user) = 0;
    virtual void ModifyUser(const User& user) = 0;
    virtual void RemoveUser(const std::string& username) = 0;
};

using Database = Ptr<IDatabase>;
using Transaction = Ptr<ITransaction>;
using Statement = Ptr<IStatement>;
using Array = Ptr<IArray>;
using Service = Ptr<IService>;

// ---------------------------------------------------------------------------------------
// factories

// The server name addresses "server:database"; empty, the database name alone (a local
// path with an empty server name is opened by the embedded engine). The role and the
// character set are sent only when not empty; the creation parameters are used by Create.
Ptr<IDatabase> DatabaseFactory(const std::string& serverName, const std::string& databaseName,
                               const std::string& userName, const std::string& userPassword,
                               const std::string& roleName, const std::string& charSet,
                               const std::string& createParams);
Ptr<IDatabase> DatabaseFactory(const std::string& serverName, const std::string& databaseName,
                               const std::string& userName, const std::string& userPassword);

Ptr<ITransaction> TransactionFactory(Ptr<IDatabase> database, TAM access = amWrite,
                                     TIL isolation = ilConcurrency, TLR lockResolution = lrWait,
                                     int flags = 0);

Ptr<IStatement> StatementFactory(Ptr<IDatabase> database, Ptr<ITransaction> transaction);
Ptr<IStatement> StatementFactory(Ptr<IDatabase> database, Ptr<ITransaction> transaction,
                                 const std::string& sql);

Ptr<IArray> ArrayFactory(Ptr<IDatabase> database, Ptr<ITransaction> transaction);

// An empty server name reaches the services manager of the local server. The user name
// and password are in the encoding of the process's locale.
Ptr<IService> ServiceFactory(const std::string& serverName, const std::string& userName,
                             const std::string& userPassword);

}  // namespace IBPP

#endif
