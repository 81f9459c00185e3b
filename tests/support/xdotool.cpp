#include "tests/support/xdotool.h"

#include <cstdlib>

#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

namespace {

// The text as one single-quoted shell word.
std::string ShellQuote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::future<int> RunXdotool(const std::string& script, int seconds)
{
    const std::string pid = std::to_string(getpid());
    const std::string preamble =
        "set -eo pipefail\n"
        "window() {\n"
        "  local w\n"
        "  w=$(xdotool search --sync --all --onlyvisible --pid " + pid +
        " --name \"$1\" | head -n1) || return 1\n"
        "  [ -n \"$w\" ] || return 1\n"
        "  xdotool windowactivate --sync \"$w\" >/dev/null 2>&1 || true\n"
        "  xdotool mousemove --window \"$w\" 5 5 || return 1\n"
        "  sleep 0.3\n"
        "  echo \"$w\"\n"
        "}\n"
        // A key press can be lost while the window manager is still handing over the focus,
        // so a closing key is pressed again, after a pause, while the window stays open.
        "press_until_closed() {\n"
        "  local title=$1 w\n"
        "  shift\n"
        "  window \"$title\" >/dev/null || return 1\n"
        "  for _ in 1 2 3 4 5 6 7 8; do\n"
        "    xdotool key \"$@\"\n"
        "    sleep 1\n"
        "    w=$(xdotool search --all --onlyvisible --pid " + pid +
        " --name \"$title\" | head -n1) || return 0\n"
        "    [ -n \"$w\" ] || return 0\n"
        "    xdotool windowactivate --sync \"$w\" >/dev/null 2>&1 || true\n"
        "  done\n"
        "  return 1\n"
        "}\n";
    const std::string command =
        "timeout " + std::to_string(seconds) + " bash -c " + ShellQuote(preamble + script);
    return std::async(std::launch::async, [command] {
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    });
}

}  // namespace qvtest
