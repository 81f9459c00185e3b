// The toolkit started once for a harness: a plain application object on the display that
// scripts/fuzz.sh provides, so that dialogs, fonts and memory device contexts work.
#ifndef QV_TESTS_FUZZ_FUZZ_APP_H
#define QV_TESTS_FUZZ_FUZZ_APP_H

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/debug.h>
#include <wx/init.h>
#include <wx/log.h>

namespace qvfuzz {

// The toolkit's failed assertion would open a dialog that nobody answers, and the fuzzer
// would see only a time-out: it ends the input's run as a crash instead, saying where.
inline void AbortOnAssertion(const wxString& file, int line, const wxString& function,
                             const wxString& condition, const wxString& message)
{
    std::fprintf(stderr, "the toolkit's assertion failed: %s:%d in %s: \"%s\" %s\n",
                 static_cast<const char*>(file.utf8_str()), line,
                 static_cast<const char*>(function.utf8_str()),
                 static_cast<const char*>(condition.utf8_str()),
                 static_cast<const char*>(message.utf8_str()));
    std::abort();
}

inline void StartToolkit(char* program)
{
    wxApp::SetInstance(new wxApp);
    // The fuzzer's options are not the toolkit's: it sees the program's name alone.
    static char* arguments[] = {program, nullptr};
    int count = 1;
    if (!wxEntryStart(count, arguments) || !wxTheApp->CallOnInit()) {
        std::fprintf(stderr, "the toolkit could not start (is DISPLAY set?)\n");
        std::exit(2);
    }
    // What the code under test logs would otherwise open message boxes.
    wxLog::EnableLogging(false);
    wxSetAssertHandler(AbortOnAssertion);
}

}  // namespace qvfuzz

#endif
