/*
 * Prepares databases on the test server, runs scripts against them and captures the toolkit's log
 * for the database tests. A test usually makes a database, points an object at it with UseServer,
 * and ends with DropsCleanly, which is check and cleanup in one. Connections must be closed before
 * that last call, because a database in use cannot be dropped.
 */
#include "tests/database/database_fixture.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <sstream>

extern char** environ;

namespace qvtest {

void UseServer(TQuorvanDatabase& db, const std::string& path)
{
    db.ServerName = Server().server;
    db.DatabaseName = path;
    db.UserName = Server().user;
    db.UserPassword = Server().password;
}

std::string MakeServerDatabase(const std::string& stem, const qvsample::Schema& schema)
{
    const std::string path = NewDatabasePath(stem);
    qvsample::SampleDatabase builder({Server().server, path, Server().user, Server().password},
                                     schema);
    builder.Close();
    return path;
}

bool DropsCleanly(const std::string& path)
{
    // Uses an object of its own, so the caller's connection state has no part in the result.
    // Success deletes the database, so this belongs at the end of a test.
    TQuorvanDatabase db;
    UseServer(db, path);
    return db.DropDatabase() == DBERR_NONE;
}

void WriteZeros(const std::string& path, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const std::string zeros(size, '\0');
    out.write(zeros.data(), static_cast<std::streamsize>(zeros.size()));
}

// Runs Firebird's isql on a script; the password goes through the environment, never the
// command line.
std::string RunIsql(const std::string& database, const std::string& script)
{
    const std::string input = ScratchDir() + "/isql-input.sql";
    const std::string output = ScratchDir() + "/isql-output.txt";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before isql starts.
    std::ofstream(input) << script;

    std::vector<std::string> env;
    // Inherited ISC_ variables are left out so that the two credentials added below are the only
    // ones the child sees.
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ISC_", 0) != 0)
            env.emplace_back(*e);
    env.push_back("ISC_USER=" + Server().user);
    env.push_back("ISC_PASSWORD=" + Server().password);
    // The pointers refer into the strings of env, so env must not grow or change from here until
    // the spawn. The same holds for args and argv, and both arrays must end with a null pointer.
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    std::string target = Server().server + ":" + database;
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
    // Waits for isql to exit, since the output file is complete only then.
    waitpid(pid, &status, 0);
    std::stringstream text;
    text << std::ifstream(output).rdbuf();
    return text.str();
}

LogCapture::LogCapture() : previous_(wxLog::SetActiveTarget(this))
{
}

LogCapture::~LogCapture()
{
    // Captures that overlap must end in reverse order, as each one puts back the target it found.
    wxLog::SetActiveTarget(previous_);
}

void LogCapture::Flush()
{
    // Only the first flush records the count: with two lines written before it, the value stays 2
    // however many lines and flushes follow.
    if (flushes++ == 0)
        linesAtFirstFlush = static_cast<int>(lines.size());
}

void LogCapture::DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&)
{
    // Overriding at this level keeps the bare message, before a timestamp or level prefix is
    // added.
    lines.push_back({level, msg});
}

}  // namespace qvtest
