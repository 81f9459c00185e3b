// Real keys for real windows: a bash script of xdotool commands run beside the test while a
// modal loop goes on, for the native dialogs that only keys reach.
#ifndef QV_TESTS_SUPPORT_XDOTOOL_H
#define QV_TESTS_SUPPORT_XDOTOOL_H

#include <future>
#include <string>

namespace qvtest {

// Runs `script` with bash on its own thread, bounded by `seconds`; PID in it names this
// process, $(window 'TITLE-REGEX') waits for this process's window of that title and
// activates it, and press_until_closed 'TITLE-REGEX' KEYS... presses the keys in that
// window until it is gone. The result is the script's exit status.
std::future<int> RunXdotool(const std::string& script, int seconds = 15);

}  // namespace qvtest

#endif
