// Opens the Firebird client library at run time and fills the table of its entry points.
//
// The library is opened with dlopen rather than linked, so that a machine without it still
// loads the plug-in and learns of the missing client through a clear exception instead of
// a loader failure.
#include "ibpp/impl.h"

#include <cstdlib>
#include <mutex>
#include <string>

#include <dlfcn.h>

namespace IBPP {

namespace {

const char kDefaultLibrary[] = "libfbclient.so.2";

ClientLibrary gClient;
bool gLoaded = false;
std::mutex gLoadMutex;

std::string LibraryFileName()
{
    const char* name = std::getenv("IBPP_CLIENT_LIBRARY");
    return (name != nullptr && *name != '\0') ? name : kDefaultLibrary;
}

}  // namespace

void LoadClientLibrary()
{
    std::lock_guard<std::mutex> lock(gLoadMutex);
    if (gLoaded)
        return;

    const std::string fileName = LibraryFileName();
    void* library = dlopen(fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        const char* reason = dlerror();
        throw LogicException("ClientLibrary::Load",
                             "Could not load the Firebird client library \"" + fileName +
                                 "\": " + (reason != nullptr ? reason : "unknown reason"));
    }

    ClientLibrary loaded;
    const char* missing = nullptr;
#define IBPP_LOAD_ENTRY_POINT(name)                                              \
    if (missing == nullptr) {                                                    \
        loaded.name = reinterpret_cast<decltype(loaded.name)>(dlsym(library, #name)); \
        if (loaded.name == nullptr)                                              \
            missing = #name;                                                     \
    }
    IBPP_CLIENT_ENTRY_POINTS(IBPP_LOAD_ENTRY_POINT)
#undef IBPP_LOAD_ENTRY_POINT

    if (missing != nullptr) {
        dlclose(library);
        throw LogicException("ClientLibrary::Load",
                             "The library \"" + fileName +
                                 "\" is not a usable Firebird client library: it lacks the "
                                 "entry point " + missing + ".");
    }
    // The library stays loaded for the life of the process: handles it gave out may be
    // released as late as static destruction.
    gClient = loaded;
    gLoaded = true;
}

const ClientLibrary& Client()
{
    return gClient;
}

}  // namespace IBPP
