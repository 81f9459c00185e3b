// One database action of the plug-in (filling a list, the print lookup, reading the
// report's record, a graph's description columns or data, the schema version): one
// transaction of its own, started with the database library's defaults (read-write,
// concurrency isolation, waiting on lock conflicts, no flags), and one statement on it that
// the action's queries share, each preparing it anew.
#ifndef QV_DATABASE_DATABASE_ACTION_H
#define QV_DATABASE_DATABASE_ACTION_H

#include <type_traits>

#include "ibpp/ibpp.h"

namespace qvdb {

// How an action that ran through ends. Only the graph's data load and the schema-version
// read end by releasing their transaction, which rolls it back; every other action commits.
enum class Ending { Commit, Release };

// Runs body on a started transaction and a statement on it, then ends as asked. body takes
// the statement, or the transaction and the statement when it needs more handles on the
// same transaction. A failure of the database library passes to the caller, after the
// handles have been released (which rolls the transaction back).
template <class Body>
void InTransaction(const IBPP::Database& database, Ending ending, Body&& body)
{
    IBPP::Transaction transaction = IBPP::TransactionFactory(database);
    IBPP::Statement statement = IBPP::StatementFactory(database, transaction);
    transaction->Start();
    if constexpr (std::is_invocable_v<Body&, IBPP::Statement&>)
        body(statement);
    else
        body(transaction, statement);
    if (ending == Ending::Commit)
        transaction->Commit();
}

// What every action does with a failed query: the database library's message, which has
// several lines of its own, goes to standard output closed by one line end, and nothing is
// shown to the user.
void PrintQueryFailure(const IBPP::Exception& failure);

// An action as the dialogs, the graph and the report run start it: InTransaction, with a
// failure of the database library printed by PrintQueryFailure. What the body did before
// the failure stays done (a list keeps its rows, a graph its samples). False after a
// failure.
template <class Body>
bool RunAction(const IBPP::Database& database, Ending ending, Body&& body)
{
    try {
        InTransaction(database, ending, body);
        return true;
    } catch (const IBPP::Exception& failure) {
        PrintQueryFailure(failure);
        return false;
    }
}

}  // namespace qvdb

#endif
