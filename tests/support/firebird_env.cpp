/*
 * Tells the tests where their Firebird server is and hands out names that do not clash: database
 * paths, an address where nothing listens, and a scratch folder. The server's data comes from
 * environment variables and is read once, on the first call of Server(); NewDatabasePath builds on
 * it, while the other two work without a server.
 */
#include "tests/support/firebird_env.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace qvtest {

namespace {

std::string RequireEnv(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as missing.
    if (value == nullptr || *value == '\0')
        throw std::runtime_error(std::string("the test Firebird server is not available: ") +
                                 name + " is not set (run the tests through scripts/test.sh)");
    return value;
}

}  // namespace

const FirebirdServer& Server()
{
    // If a variable is missing, the exception leaves the static unset and the next call tries
    // again.
    static const FirebirdServer server = [] {
        FirebirdServer s;
        s.host = RequireEnv("QV_FB_HOST");
        s.port = std::stoi(RequireEnv("QV_FB_PORT"));
        s.server = s.host + "/" + std::to_string(s.port);
        s.user = "SYSDBA";
        s.password = RequireEnv("QV_FB_PASSWORD");
        s.dataDir = RequireEnv("QV_FB_DATA");
        return s;
    }();
    return server;
}

std::string NewDatabasePath(const std::string& stem)
{
    // The process id keeps parallel test programs apart, the counter the calls within one.
    static std::atomic<int> counter{0};
    std::string path = Server().dataDir + "/" + stem + "-" + std::to_string(getpid()) + "-" +
                       std::to_string(counter++) + ".fdb";
    std::error_code ignored;
    // Removes a leftover of an earlier process with the same id; usually there is none, so the
    // error is ignored.
    std::filesystem::remove(path, ignored);
    return path;
}

std::string UnreachableServer()
{
    // Bind a port and close it again: nothing listens there afterwards.
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reports.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 1;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    if (fd >= 0)
        close(fd);
    return "127.0.0.1/" + std::to_string(port);
}

std::string ScratchDir()
{
    static const std::string dir = [] {
        const char* base = std::getenv("TMPDIR");
        std::filesystem::path path = std::filesystem::path(base && *base ? base : "/tmp") /
                                     ("qvtest-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return dir;
}

}  // namespace qvtest
