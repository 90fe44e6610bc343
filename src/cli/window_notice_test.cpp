// A command that changed the keyboard tells the running window so; one that
// only read it does not. The window is a listener on the socket in the
// command's runtime folder.

#include "cli/listening_window_for_test.h"
#include "cli/run_cli_for_test.h"
#include "sim/simkbd_mount.h"
#include "testsupport/temp_dir.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace {

using kw::cli::testing::ListeningWindow;
using kw::cli::testing::runCli;

TEST(WindowNotice, ChangingCommandsTellTheWindowReadingOnesDoNot) {
    kw::testing::TempDir dir;
    kw::sim::SimkbdMount mount(kw::testing::programFolder() / "keyweave-simkbd", dir / "root");
    if (!mount.available()) {
        GTEST_SKIP() << "FUSE tests skipped: " << mount.reason();
    }
    // A runtime folder of this test's own, so no other test's window answers.
    const auto runtime = dir / "run";
    ListeningWindow window(runtime / "keyweave");
    const std::string env = "XDG_RUNTIME_DIR=" + runtime.string();
    const std::string root = "--hid-root " + mount.root().string() + " ";

    ASSERT_EQ(runCli(root + "macro list", env).exitCode, 0);
    EXPECT_EQ(window.take(0), "");
    const auto added = runCli(root + "macro add ONE \"A down 10, A up 10\"", env);
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(window.take(2000), "CHANGED\n");
}

} // namespace
