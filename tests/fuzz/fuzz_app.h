// The toolkit started once for a harness: a plain application object on the display that
// scripts/fuzz.sh provides, so that dialogs, fonts and memory device contexts work.
#ifndef QV_TESTS_FUZZ_FUZZ_APP_H
#define QV_TESTS_FUZZ_FUZZ_APP_H

#include <cstdio>
#include <cstdlib>

#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace qvfuzz {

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
}

}  // namespace qvfuzz

#endif
