// Run with IBPP_CLIENT_LIBRARY naming the failing-detach client: an attachment whose detach
// failed stays with its handle and ends when the handle does.
#include <cstdlib>
#include <filesystem>

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <ibase.h>

#include "tests/support/client_database.h"
#include "tests/support/firebird_env.h"

namespace {

using qvtest::EngineCodeOf;
using qvtest::ServerDatabase;

// Makes the next `count` detaches of the loaded client fail.
void FailNextDetaches(int count)
{
    void* library = dlopen(std::getenv("IBPP_CLIENT_LIBRARY"), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the failing-detach client is not the one loaded";
    auto arm = reinterpret_cast<void (*)(int)>(dlsym(library, "failing_detach_arm"));
    ASSERT_NE(arm, nullptr);
    arm(count);
    dlclose(library);
}

TEST(FailingDetach, AttachmentThatCreateCouldNotDetachEndsWithItsHandle)
{
    for (bool release : {true, false}) {
        SCOPED_TRACE(release ? "released" : "disconnected");
        const std::string path = qvtest::NewDatabasePath("failing-detach");
        IBPP::Database created = ServerDatabase(path, "DEFAULT CHARACTER SET \"UTF8\"");
        FailNextDetaches(1);
        EXPECT_EQ(EngineCodeOf([&] { created->Create(3); }), isc_network_error);

        // The attachment is still open: nobody can drop the database meanwhile.
        IBPP::Database other = ServerDatabase(path);
        other->Connect();
        EXPECT_EQ(EngineCodeOf([&] { other->Drop(); }), isc_lock_timeout);

        if (release)
            created.clear();
        else
            created->Disconnect();
        other->Drop();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
}

}  // namespace
