// The one way in which the database object catches the database library's failures:
// engine errors first, then every other library failure; nothing else is caught.
#ifndef QV_DATABASE_ERROR_SCHEME_H
#define QV_DATABASE_ERROR_SCHEME_H

#include <type_traits>
#include <utility>

#include "database/database.h"

namespace qvdb {

// Whether a caught failure is also written to the error log at once (the yes/no
// operations do so; the coded ones leave the reporting to ProcessError).
enum class Report { Quietly, AtOnce };

// The database error code of an engine error or of another library failure.
int CodeOf(const IBPP::SQLException& failure);
int CodeOf(const IBPP::Exception& failure);

// Records a caught failure: logs its text when asked to, keeps it in LastDBError, and
// returns the code.
int Caught(TQuorvanDatabase& db, Report report, int code, const IBPP::Exception& failure);

// How a guarded block ended: DBERR_NONE when it ran through, else the failure's code, and
// whether that failure was an engine error (IBPP::SQLException) or another library failure.
struct Guarded {
    int code;
    bool engineError;
};

// Runs one guarded block. The block returns a database error code, or nothing for
// DBERR_NONE. The handles the block made are its locals, so they are released (detaching
// and rolling back what only they held) before the failure is handled.
template <class Block>
Guarded RunGuardedBlock(TQuorvanDatabase& db, Report report, Block&& block)
{
    try {
        if constexpr (std::is_void_v<decltype(block())>) {
            block();
            return { DBERR_NONE, false };
        } else {
            return { block(), false };
        }
    } catch (const IBPP::SQLException& failure) {
        return { Caught(db, report, CodeOf(failure), failure), true };
    } catch (const IBPP::Exception& failure) {
        return { Caught(db, report, CodeOf(failure), failure), false };
    }
}

// RunGuardedBlock for the operations that need only the code.
template <class Block>
int RunGuarded(TQuorvanDatabase& db, Report report, Block&& block)
{
    return RunGuardedBlock(db, report, std::forward<Block>(block)).code;
}

}  // namespace qvdb

#endif
