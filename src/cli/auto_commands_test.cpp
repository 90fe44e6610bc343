// The automatic profiles from the command line: the rules in the settings
// store, refusals that leave it alone, damaged entries skipped with a
// warning, the running program told of each change and asked for the window
// in front.

#include "cli/listening_window_for_test.h"
#include "cli/run_cli_for_test.h"
#include "core/base/atomic_file.h"
#include "core/base/ini_file.h"
#include "testsupport/temp_dir.h"

#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using kw::cli::testing::CliRun;
using kw::cli::testing::ListeningWindow;
using kw::cli::testing::runCli;

class AutoCommands : public ::testing::Test {
protected:
    // Each run keeps its settings and its socket's runtime folder under the test's temp folder.
    // DISPLAY, WAYLAND_DISPLAY and XDG_SESSION_TYPE are removed, so focus cannot reach a real
    // desktop.
    CliRun cli(const std::string& arguments) {
        // A session of its own: settings, runtime folder, and no display.
        return runCli(arguments, "XDG_CONFIG_HOME=" + (dir_ / "config").string() +
                                     " XDG_RUNTIME_DIR=" + runtime().string() +
                                     " env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_SESSION_TYPE");
    }
    std::filesystem::path runtime() const { return dir_ / "run"; }
    // The file the CLI writes under XDG_CONFIG_HOME. Tests read it directly to check that refused
    // commands left it alone.
    std::filesystem::path settings() const { return dir_ / "config" / "keyweave" / "settings.ini"; }
    // Runs auto list, expects success and returns the parsed JSON. A parse failure throws and
    // fails the calling test.
    nlohmann::json list() {
        const CliRun run = cli("auto list");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return nlohmann::json::parse(run.out);
    }

    kw::testing::TempDir dir_;
};

TEST_F(AutoCommands, EditTheRulesAndTellTheRunningProgram) {
    {
        // The listener lives only in this block, so the commands after it run with nobody
        // listening and must still succeed.
        ListeningWindow window(runtime() / "keyweave");
        ASSERT_EQ(cli("auto add game 1").exitCode, 0);
        // A single add sends exactly one notice: AUTO followed by a newline.
        EXPECT_EQ(window.take(2000), "AUTO\n");
    }
    ASSERT_EQ(cli("auto add --title '*ClipTube*' webbrowser 2").exitCode, 0);
    ASSERT_EQ(cli("auto add webbrowser 0").exitCode, 0);
    ASSERT_EQ(cli("auto default 1").exitCode, 0);
    ASSERT_EQ(cli("auto on").exitCode, 0);
    nlohmann::json rules = list();
    EXPECT_EQ(rules["enabled"], true);
    EXPECT_EQ(rules["noRule"], 1);
    ASSERT_EQ(rules["rules"].size(), 3u);
    // Index 1 is the second rule added, the one with the title pattern. JSON arrays count from 0,
    // while the "number" field counts from 1.
    EXPECT_EQ(rules["rules"][1]["app"], "webbrowser");
    EXPECT_EQ(rules["rules"][1]["title"], "*ClipTube*");
    EXPECT_EQ(rules["rules"][1]["profile"], 2);

    // Removing rule 1 drops the "game" rule, so the title rule moves to number 1 and index 0.
    ASSERT_EQ(cli("auto remove 1").exitCode, 0);
    ASSERT_EQ(cli("auto default stay").exitCode, 0);
    ASSERT_EQ(cli("auto off").exitCode, 0);
    rules = list();
    EXPECT_EQ(rules["enabled"], false);
    EXPECT_EQ(rules["noRule"], "stay");
    ASSERT_EQ(rules["rules"].size(), 2u);
    EXPECT_EQ(rules["rules"][0]["number"], 1);
    EXPECT_EQ(rules["rules"][0]["app"], "webbrowser");
}

TEST_F(AutoCommands, RefusedInputSaysWhyAndChangesNothing) {
    ASSERT_EQ(cli("auto add keep 2").exitCode, 0);
    // Taken after a valid add and compared again at the end, to show that no refused command
    // rewrote the entry.
    const auto before = kw::getProfileString(settings(), "AutoProfiles", "Rule1App", "").text;
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"auto add '' 1", "the application id is empty"},
        {"auto add game 3", "the profile is not 0, 1 or 2"},
        {"auto add game -1", "the profile is not 0, 1 or 2"},
        {"auto add --title 'ends\\' game 1", "ends in a \\ that escapes nothing"},
        {"auto add game", "usage: auto add"},
        {"auto add --title", "--title needs a pattern"},
        {"auto remove 2", "(1..1)"},
        {"auto remove x", "(1..1)"},
        {"auto default 5", "usage: auto default"},
        {"auto on now", "takes no arguments"},
        {"auto sideways", "usage: auto list"},
    };
    for (const Case& c : cases) {
        const CliRun run = cli(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
    EXPECT_EQ(list()["rules"].size(), 1u);
    EXPECT_EQ(kw::getProfileString(settings(), "AutoProfiles", "Rule1App", "").text, before);
}

// Rule 2 has profile 9, out of range. Loading skips it with a warning and keeps rule 1.
TEST_F(AutoCommands, DamagedEntriesAreSkippedWithAWarning) {
    std::filesystem::create_directories(settings().parent_path());
    ASSERT_TRUE(kw::writeFileAtomically(settings(), "[AutoProfiles]\nEnabled=1\n"
                                                    "Rule1App=good\nRule1Profile=2\n"
                                                    "Rule2App=bad\nRule2Profile=9\n"));
    const CliRun run = cli("auto list");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_NE(run.err.find("rule 2 skipped: the profile is not 0, 1 or 2"), std::string::npos)
        << run.err;
    const auto rules = nlohmann::json::parse(run.out)["rules"];
    ASSERT_EQ(rules.size(), 1u);
    EXPECT_EQ(rules[0]["app"], "good");
}

// Rule 1 is the title rule and rule 2 the plain app rule; no default is set.
TEST_F(AutoCommands, FocusAsksTheRunningProgramAndNamesTheMatchingRule) {
    ASSERT_EQ(cli("auto add --title '*ClipTube*' webbrowser 2").exitCode, 0);
    ASSERT_EQ(cli("auto add webbrowser 1").exitCode, 0);
    struct Case {
        const char* answer;
        int exitCode;
        const char* expected; // in stdout, or in stderr when the command fails
    };
    // Case one must match rule 1 although its app id is capitalised and its title only contains
    // ClipTube. Case two misses the title pattern and gets rule 2's profile 1. Case three matches
    // nothing and shows stay.
    const Case cases[] = {
        {"OK {\"available\":true,\"appId\":\"Webbrowser\",\"title\":\"Music - ClipTube\","
         "\"source\":\"kwin\"}\n",
         0, "\"rule\": 1"},
        {"OK {\"available\":true,\"appId\":\"webbrowser\",\"title\":\"Mail\","
         "\"source\":\"gnome-shell\"}\n",
         0, "\"profile\": 1"},
        {"OK {\"available\":true,\"appId\":\"paintapp\",\"title\":\"\",\"source\":\"x11\"}\n", 0,
         "\"profile\": \"stay\""},
        {"OK {\"available\":false,\"source\":\"wlroots\",\"problem\":\"the compositor does "
         "not offer it\"}\n",
         1, "has no focus source (wlroots): the compositor does not offer it"},
        {"OK not json\n", 1, "answered something else"},
        // Switched off on a desktop only the program hears: it says so.
        {"OK {\"available\":false,\"stopped\":true,\"source\":\"kwin\",\"problem\":"
         "\"switching is off\"}\n",
         1, "has no focus source (kwin): switching is off"},
    };
    for (const Case& c : cases) {
        // Each case makes a fresh listener with its canned answer. take runs on another thread
        // because cli blocks until the reply arrives.
        ListeningWindow window(runtime() / "keyweave", c.answer);
        auto asked = std::async(std::launch::async, [&window] { return window.take(5000); });
        const CliRun run = cli("auto focus");
        EXPECT_EQ(asked.get(), "FOCUS\n");
        EXPECT_EQ(run.exitCode, c.exitCode) << c.answer << run.err;
        const std::string& text = c.exitCode == 0 ? run.out : run.err;
        EXPECT_NE(text.find(c.expected), std::string::npos) << c.answer << ": " << text;
        // Removes the socket the case left behind, before the next case makes its listener.
        std::filesystem::remove(runtime() / "keyweave" / "keyweave.socket");
    }
}

// With no listener and no display variables, the program cannot be asked and the focus source is
// None. That gives the "no graphical session" failure with exit 1.
TEST_F(AutoCommands, FocusWithoutAProgramOrADesktopSaysSo) {
    const CliRun run = cli("auto focus");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no graphical session"), std::string::npos) << run.err;
}

} // namespace
