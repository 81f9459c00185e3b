/*
 * Opens handles to the test server and turns the exception a call throws into a value a test can
 * compare. A new database is created, connected and then filled one statement at a time, each
 * through its own transaction. The two exception helpers report a wrong or absent exception as a
 * non-fatal failure, so the calling test carries on with a placeholder result.
 */
#include "tests/ibpp/test_database.h"

#include "tests/support/firebird_env.h"

#include <gtest/gtest.h>

namespace ibpptest {

IBPP::Database ServerDatabase(const std::string& path, const std::string& createParams)
{
    const qvtest::FirebirdServer& server = qvtest::Server();
    return IBPP::DatabaseFactory(server.server, path, server.user, server.password, "", "UTF8",
                                 createParams);
}

IBPP::Database NewDatabase(const std::string& stem, std::initializer_list<const char*> statements)
{
    IBPP::Database db =
        ServerDatabase(qvtest::NewDatabasePath(stem), "DEFAULT CHARACTER SET \"UTF8\"");
    // The argument is the SQL dialect. Connect must follow, as the statements below need an
    // attachment.
    db->Create(3);
    db->Connect();
    for (const char* sql : statements)
        ExecuteCommitted(db, sql);
    return db;
}

void ExecuteCommitted(IBPP::Database db, const std::string& sql)
{
    IBPP::Transaction tr = IBPP::TransactionFactory(db);
    tr->Start();
    IBPP::Statement st = IBPP::StatementFactory(db, tr);
    st->Execute(sql);
    tr->Commit();
}

int EngineCodeOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const IBPP::SQLException& e) {
        return e.EngineCode();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "expected an SQLException, got: " << e.what();
        // Here -1 marks a foreign exception, while 0 below marks none at all.
        return -1;
    }
    ADD_FAILURE() << "expected an SQLException, nothing was thrown";
    return 0;
}

std::string LogicMessageOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const IBPP::LogicException& e) {
        EXPECT_STREQ(e.what(), e.ErrorMessage());
        return e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "expected a LogicException, got: " << e.what();
        return "";
    }
    ADD_FAILURE() << "expected a LogicException, nothing was thrown";
    return "";
}

}  // namespace ibpptest
