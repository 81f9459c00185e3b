// A client library for tests: the real Firebird client, except that detaching a database
// fails, without detaching, as many times as a test asks. Every other entry point is the
// real library's, found through this library's dependency on it. The engine gives no way
// to make a real detach fail on demand.
#include <ibase.h>

#include <dlfcn.h>

// The build hides symbols by default; these two are what the library is for.
#define FAILING_DETACH_EXPORT __attribute__((visibility("default")))

namespace {

int failures_left = 0;

using DetachFunction = decltype(&isc_detach_database);

DetachFunction RealDetach()
{
    static const auto real =
        reinterpret_cast<DetachFunction>(dlsym(RTLD_NEXT, "isc_detach_database"));
    return real;
}

}  // namespace

extern "C" {

// The next `count` detaches fail with a network error.
FAILING_DETACH_EXPORT void failing_detach_arm(int count)
{
    failures_left = count;
}

FAILING_DETACH_EXPORT ISC_STATUS ISC_EXPORT isc_detach_database(ISC_STATUS* status,
                                                                isc_db_handle* handle)
{
    if (failures_left > 0) {
        --failures_left;
        status[0] = isc_arg_gds;
        status[1] = isc_network_error;
        status[2] = isc_arg_end;
        return status[1];
    }
    return RealDetach()(status, handle);
}

}  // extern "C"
