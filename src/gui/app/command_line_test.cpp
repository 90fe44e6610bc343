/*
 * Checks parseCommandLine case by case: which words count as instance switches and in what order
 * they are kept, the keyboard and screenshot options in both value forms, which words set the
 * error, and that help and version are flagged whatever else is given.
 */
#include "gui/app/command_line.h"

#include <gtest/gtest.h>

namespace kw::app {
namespace {

using S = InstanceSwitch;

struct SwitchCase {
    std::vector<std::string> args;
    std::vector<InstanceSwitch> expected;
};

TEST(CommandLineTest, InstanceSwitchesAreWholeWordsInAnyCaseAndKeepTheirOrder) {
    // Each case lists the argument words and the switches expected from them, in order; an empty
    // list expects no switch.
    const SwitchCase cases[] = {
        {{}, {}},
        {{"/Start"}, {S::Start}},
        {{"/kill"}, {S::Kill}},
        {{"/START", "/KiLl"}, {S::Start, S::Kill}},
        {{"/Kill", "/start"}, {S::Kill, S::Start}},
        // Only whole words with the slash count.
        {{"/Started", "-Start", "Start", "/Kil", "--kill", "x/Kill"}, {}},
    };
    for (const SwitchCase& c : cases) {
        EXPECT_EQ(parseCommandLine(c.args).switches, c.expected)
            << ::testing::PrintToString(c.args);
    }
}

TEST(CommandLineTest, KeyboardAndScreenshotOptions) {
    CommandLine line = parseCommandLine({"--simulate=/tmp/kb.state", "--screenshot", "out.png"});
    EXPECT_TRUE(line.keyboard.simulate);
    EXPECT_EQ(line.keyboard.simulateState, std::filesystem::path("/tmp/kb.state"));
    EXPECT_EQ(line.screenshot, std::filesystem::path("out.png"));
    EXPECT_TRUE(line.error.empty());

    // "--simulate" alone leaves simulateState empty, and a switch after it is still taken.
    line = parseCommandLine({"--simulate", "/Start"});
    EXPECT_TRUE(line.keyboard.simulate);
    EXPECT_FALSE(line.keyboard.simulateState);
    EXPECT_EQ(line.switches, std::vector<InstanceSwitch>{S::Start});

    line = parseCommandLine({"--hid-root=/srv/tree"});
    EXPECT_FALSE(line.keyboard.simulate);
    EXPECT_EQ(line.keyboard.hidRoot, std::filesystem::path("/srv/tree"));
    // In the separate form the next word becomes the value.
    EXPECT_EQ(parseCommandLine({"--hid-root", "/srv/tree"}).keyboard.hidRoot,
              std::filesystem::path("/srv/tree"));
}

TEST(CommandLineTest, UnknownOrIncompleteOptionsAreErrorsAndOtherWordsAreIgnored) {
    const std::vector<std::string> errors[] = {
        {"--hid-root"}, {"--screenshot="}, {"--something"}, {"-x"},
        {"-Start"},     {"--kill"},        {"-"},           {"/Start", "--simulate", "--bogus=1"},
    };
    for (const auto& args : errors) {
        EXPECT_FALSE(parseCommandLine(args).error.empty()) << ::testing::PrintToString(args);
    }
    // Only the first unknown option is named; the later one is not reported.
    EXPECT_EQ(parseCommandLine({"--frobnicate", "--other"}).error, "unknown option --frobnicate");
    // Words not beginning with '-' are ignored, even ones close to a switch.
    const CommandLine line = parseCommandLine({"file.txt", "/Started", "Start"});
    EXPECT_TRUE(line.error.empty());
    EXPECT_TRUE(line.switches.empty());
    EXPECT_FALSE(line.keyboard.simulate);
}

TEST(CommandLineTest, HelpAndVersionAreAnsweredWhateverElseIsGiven) {
    EXPECT_TRUE(parseCommandLine({"--help"}).help);
    EXPECT_TRUE(parseCommandLine({"-h"}).help);
    // help is only a flag here; main acts on it before anything else runs.
    EXPECT_TRUE(parseCommandLine({"--simulate", "/Start", "--help"}).help);
    EXPECT_TRUE(parseCommandLine({"--version"}).version);
    EXPECT_FALSE(parseCommandLine({"--simulate"}).help);
    EXPECT_FALSE(parseCommandLine({"--simulate"}).version);
    // Only the beginnings of the two texts are checked.
    EXPECT_EQ(CommandLineHelp().rfind("Usage: keyweave ", 0), 0u);
    EXPECT_EQ(VersionText().rfind("keyweave ", 0), 0u);
}

} // namespace
} // namespace kw::app
