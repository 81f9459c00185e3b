/*
 * Makes and uses Firebird databases for the tests, through IBPP and through a separate isql
 * process. ServerDatabase builds each handle from the login that Server() holds; Attach and
 * NewDatabase connect it, and ExecuteCommitted runs the statements on it. Two checkers turn an
 * expected exception into its code or message and record a test failure for any other outcome.
 * RunIsql passes its script and result through two fixed files in the scratch folder, so its calls
 * must not overlap.
 */
#include "tests/support/client_database.h"

#include <spawn.h>
#include <sys/wait.h>

#include <vector>

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/firebird_env.h"

extern char** environ;

namespace qvtest {

IBPP::Database ServerDatabase(const std::string& path, const std::string& createParams)
{
    const FirebirdServer& server = Server();
    return IBPP::DatabaseFactory(server.server, path, server.user, server.password, "", "UTF8",
                                 createParams);
}

IBPP::Database Attach(const std::string& path)
{
    IBPP::Database db = ServerDatabase(path);
    db->Connect();
    return db;
}

IBPP::Database NewDatabase(const std::string& stem, std::initializer_list<const char*> statements)
{
    IBPP::Database db = ServerDatabase(NewDatabasePath(stem), "DEFAULT CHARACTER SET \"UTF8\"");
    // 3 is the SQL dialect. Creating does not attach the handle, hence the Connect that follows.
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
        // This handler has to stand before the one for std::exception, from which IBPP's
        // exceptions derive.
        return e.EngineCode();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "expected an SQLException, got: " << e.what();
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

// The password goes through the environment, never the command line.
std::string RunIsql(const std::string& path, const std::string& script)
{
    const std::string input = ScratchDir() + "/isql-input.sql";
    const std::string output = ScratchDir() + "/isql-output.txt";
    WriteFile(input, script);

    std::vector<std::string> env;
    // Inherited ISC_ variables are left out, so that only the login added below counts.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ISC_", 0) != 0)
            env.emplace_back(*e);
    env.push_back("ISC_USER=" + Server().user);
    env.push_back("ISC_PASSWORD=" + Server().password);
    std::vector<char*> envp;
    // These pointers lead into the strings of env, so env must not change from here until the
    // process is started.
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string target = Server().server + ":" + path;
    std::vector<std::string> args = {"isql-fb", "-q", "-ch", "UTF8", "-i", input, "-o", output,
                                     target};
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawnp(&pid, "isql-fb", nullptr, nullptr, argv.data(), envp.data()) != 0)
        return "isql-fb could not be started";
    int status = 0;
    // The output is complete only once isql has ended.
    waitpid(pid, &status, 0);
    return ReadFile(output);
}

}  // namespace qvtest
