// A transaction on one database attachment.
#include "ibpp/impl.h"

#include <utility>

namespace IBPP {

namespace {

// How isc_start_multiple takes one database of a transaction.
struct TransactionElement {
    // Points at the attachment's own handle variable, so the client library reads the handle when
    // the transaction starts.
    isc_db_handle* database;
    // The length travels with the block because the bytes carry no terminator.
    int tpbLength;
    const char* tpb;
};

// Builds the parameter block in a fixed order: version, access, isolation, lock resolution, then
// the optional flags. Read-committed write access with lrNoWait and flags 0 gives five bytes:
// version3, write, read_committed, rec_version, nowait.
std::vector<char> MakeTpb(TAM access, TIL isolation, TLR lockResolution, int flags)
{
    std::vector<char> tpb{isc_tpb_version3};
    tpb.push_back(access == amRead ? isc_tpb_read : isc_tpb_write);
    switch (isolation) {
    case ilConsistency:
        tpb.push_back(isc_tpb_consistency);
        break;
    case ilReadCommitted:
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_rec_version);
        break;
    // Still reads committed data only. Without record versions, a reader that meets another
    // transaction's uncommitted change waits or fails, as the lock resolution below says.
    case ilReadDirty:
        tpb.push_back(isc_tpb_read_committed);
        tpb.push_back(isc_tpb_no_rec_version);
        break;
    // An isolation value not listed above also ends up here, so the block always names an
    // isolation.
    case ilConcurrency:
    default:
        tpb.push_back(isc_tpb_concurrency);
        break;
    }
    tpb.push_back(lockResolution == lrNoWait ? isc_tpb_nowait : isc_tpb_wait);
    if (flags & tfIgnoreLimbo)
        tpb.push_back(isc_tpb_ignore_limbo);
    if (flags & tfAutoCommit)
        tpb.push_back(isc_tpb_autocommit);
    if (flags & tfNoAutoUndo)
        tpb.push_back(isc_tpb_no_auto_undo);
    return tpb;
}

}  // namespace

TransactionImpl::TransactionImpl(std::shared_ptr<DatabaseImpl> database, TAM access,
                                 TIL isolation, TLR lockResolution, int flags)
    : database_(std::move(database)), tpb_(MakeTpb(access, isolation, lockResolution, flags))
{
    // The database is given a bare pointer to this object, so the destructor has to take it back.
    database_->Register(this);
}

TransactionImpl::~TransactionImpl()
{
    RollbackQuietly();
    database_->Unregister(this);
}

// Drops the status because a destructor must not throw. The handle is cleared even if the rollback
// fails.
void TransactionImpl::RollbackQuietly() noexcept
{
    if (handle_ == 0)
        return;
    ISC_STATUS_ARRAY status;
    Client().isc_rollback_transaction(status, &handle_);
    handle_ = 0;
}

// Starting a running transaction changes nothing. After Commit or Rollback succeeds, the same
// object can start again with the stored tpb_.
void TransactionImpl::Start()
{
    const char* context = "Transaction::Start";
    if (handle_ != 0)
        return;
    if (!database_->Connected())
        throw LogicException(context, "The database is not attached.");
    TransactionElement element{database_->Handle(), static_cast<int>(tpb_.size()),
                               tpb_.data()};
    ISC_STATUS_ARRAY status;
    Client().isc_start_multiple(status, &handle_, 1, &element);
    // An error is isc_arg_gds followed by a nonzero code. The handle is cleared before the throw,
    // so a failed start leaves the object not started.
    if (status[0] == isc_arg_gds && status[1] != 0)
        handle_ = 0;
    ThrowIfFailed(status, context, "isc_start_multiple failed");
}

void TransactionImpl::Commit()
{
    const char* context = "Transaction::Commit";
    if (handle_ == 0)
        throw LogicException(context, "The transaction is not started.");
    ISC_STATUS_ARRAY status;
    Client().isc_commit_transaction(status, &handle_);
    // A failure throws before the handle is cleared, so the caller can still roll back.
    ThrowIfFailed(status, context, "isc_commit_transaction failed");
    handle_ = 0;
}

void TransactionImpl::Rollback()
{
    const char* context = "Transaction::Rollback";
    if (handle_ == 0)
        throw LogicException(context, "The transaction is not started.");
    ISC_STATUS_ARRAY status;
    Client().isc_rollback_transaction(status, &handle_);
    ThrowIfFailed(status, context, "isc_rollback_transaction failed");
    handle_ = 0;
}

// ---------------------------------------------------------------------------------------
// factory

Ptr<ITransaction> TransactionFactory(Ptr<IDatabase> database, TAM access, TIL isolation,
                                     TLR lockResolution, int flags)
{
    LoadClientLibrary();
    // A null pointer and a foreign IDatabase implementation both come out of the cast as null.
    auto impl = std::dynamic_pointer_cast<DatabaseImpl>(database.shared());
    if (!impl)
        throw LogicException("TransactionFactory", "No database was given.");
    return Ptr<ITransaction>(
        std::make_shared<TransactionImpl>(impl, access, isolation, lockResolution, flags));
}

WorkingPair ResolveWorkingPair(const char* context, const Ptr<IDatabase>& database,
                               const Ptr<ITransaction>& transaction)
{
    WorkingPair pair{std::dynamic_pointer_cast<DatabaseImpl>(database.shared()),
                     std::dynamic_pointer_cast<TransactionImpl>(transaction.shared())};
    if (!pair.database || !pair.transaction)
        throw LogicException(context, "A database and a transaction are needed.");
    // Compares object identity: two attachments to the same database file do not match.
    if (pair.transaction->Database() != pair.database)
        throw LogicException(context, "The transaction belongs to another database.");
    return pair;
}

}  // namespace IBPP
