/*
 * Installs a minimal application object and starts wxWidgets in the constructor, then winds it
 * down in the destructor.
 */
#include "bench/bench_toolkit.h"

#include <cstdio>

#include <wx/app.h>
#include <wx/init.h>

namespace {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

BenchToolkit::BenchToolkit(int argc, char** argv)
{
    // Set before wxEntryStart, which would otherwise create the application object itself.
    wxApp::SetInstance(new BenchApp);
    started_ = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    if (!started_)
        std::fprintf(stderr, "the toolkit could not start (is DISPLAY set?)\n");
}

BenchToolkit::~BenchToolkit()
{
    if (started_)
        wxTheApp->OnExit();
    wxEntryCleanup();
}
