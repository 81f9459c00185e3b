// The embedded engine of a Firebird root whose security database cannot be opened: the
// database opens, but the services manager refuses every lookup with an engine error, as
// it does on a machine whose security database the user may not read. The client library
// reads its root once, when it is loaded, so this program points it there before the
// first call.
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "database/database.h"
#include "host/sample_database.h"
#include "tests/support/firebird_env.h"

namespace {

namespace fs = std::filesystem;

// A root beside the test environment's, sharing its libraries and messages; its security
// database lies in a folder that does not exist.
void UseRootWithoutSecurityDatabase()
{
    static const bool done = [] {
        const char* current = std::getenv("FIREBIRD");
        if (current == nullptr) throw std::runtime_error("FIREBIRD is not set");
        const fs::path root = fs::path(qvtest::ScratchDir()) / "no-security-root";
        fs::create_directories(root);
        for (const char* entry : {"UDF", "intl", "lib", "plugins", "firebird.msg",
                                  "plugins.conf"}) {
            const fs::path target = fs::path(current) / entry;
            if (fs::exists(target)) fs::create_symlink(fs::canonical(target), root / entry);
        }
        std::ofstream(root / "databases.conf");
        std::ofstream(root / "firebird.conf")
            << "SecurityDatabase = " << (root / "absent" / "security3.fdb").string() << "\n"
            << "UdfAccess = None\n";
        setenv("FIREBIRD", root.c_str(), 1);
        return true;
    }();
    (void)done;
}

TEST(LookupRefused, EveryUserStillConnectsWithoutTheirRecord)
{
    UseRootWithoutSecurityDatabase();
    const std::string path = qvtest::ScratchDir() + "/lookup-refused.fdb";
    qvsample::SampleDatabase({"", path, "SYSDBA", ""}).Close();

    struct Case {
        const char* user;
        const char* fullName;
    };
    for (const Case& c : {Case{"ALICE", " "}, Case{"SYSDBA", "Administrator"}}) {
        SCOPED_TRACE(c.user);
        TQuorvanDatabase db;
        db.DatabaseName = path;
        db.UserName = c.user;
        db.UserPassword = "some-password";
        db.UserGroup = 3;
        LastDBError.clear();

        ASSERT_EQ(db.ConnectDatabase(), DBERR_NONE) << LastDBError;
        EXPECT_TRUE(db.IsConnected());
        EXPECT_EQ(db.UserFullName, c.fullName);
        EXPECT_EQ(db.UserGroup, 0);
        // The engine's own refusal is what was recorded.
        EXPECT_TRUE(LastDBError.Contains("absent/security3.fdb")) << LastDBError;
        EXPECT_EQ(db.DisconnectDatabase(), DBERR_NONE);
    }
}

}  // namespace
