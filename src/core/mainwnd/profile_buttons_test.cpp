/*
 * Checks the order of the profile button steps: each case records in a log which steps ran, and
 * both the returned value and the log must match the case exactly, so an extra or missing step
 * fails as surely as a wrong result.
 */
#include "core/mainwnd/profile_buttons.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kw {
namespace {

// Records the steps in order so a test sees what ran and what did not.
struct RecordedSteps {
    // What activeProfile returns; the select step replaces it only when switchResult is 1.
    int active = 0;
    int switchResult = 1;
    std::vector<std::string> log;
    // The keyboard's profile after a switch that answered 1; -2: the one clicked.
    int afterSwitch = -2;

    ProfileButtonSteps steps() {
        return {
            [this](int n) { log.push_back("lighting " + std::to_string(n)); },
            [this] { return active; },
            [this](int n) {
                log.push_back("select " + std::to_string(n));
                if (switchResult == 1) {
                    // -2 switches to the clicked profile; any other value becomes the profile read
                    // back afterwards, such as 0 for a switch the keyboard did not take or -1 for
                    // a keyboard that goes silent.
                    active = afterSwitch == -2 ? n : afterSwitch;
                }
                return switchResult;
            },
            [this](int n) { log.push_back("mark " + std::to_string(n)); },
            [this](int n) { log.push_back("lighting profile " + std::to_string(n)); },
        };
    }
};

TEST(ProfileButtonsTest, ClickRunsItsStepsInOrderAndStopsWhereItShould) {
    struct Case {
        const char* name;
        int active, switchResult, clicked, result;
        std::vector<std::string> log;
        int afterSwitch = -2;
    };
    // For example, in the case where the keyboard goes silent afterwards, the read after select
    // gives -1, which is not 0..2, so no lighting or mark follows and the result is 0. An
    // out-of-range click stops before any step runs.
    const Case cases[] = {
        {"switch", 0, 1, 2, 1, {"lighting 2", "select 2", "mark 2"}},
        {"already active", 1, 1, 1, 0, {"lighting 1"}},
        // Busy, or the edits could not be written first: back to profile 0.
        {"refused", 0, 0, 2, 0, {"lighting 2", "select 2", "lighting 0", "mark 0"}},
        {"not taken by the keyboard",
         0,
         1,
         2,
         0,
         {"lighting 2", "select 2", "lighting 0", "mark 0"},
         0},
        {"keyboard silent afterwards", 0, 1, 2, 0, {"lighting 2", "select 2"}, -1},
        {"unknown active profile", -1, 1, 0, 1, {"lighting 0", "select 0", "mark 0"}},
        {"refused while unknown", -1, 0, 0, 0, {"lighting 0", "select 0"}},
        {"out of range", 0, 1, 3, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fields are given in order: active, switchResult, an empty log, afterSwitch.
        RecordedSteps recorded{c.active, c.switchResult, {}, c.afterSwitch};
        EXPECT_EQ(SelectProfileButton(c.clicked, recorded.steps()), c.result);
        EXPECT_EQ(recorded.log, c.log);
    }
}

TEST(ProfileButtonsTest, MarksFollowTheKeyboardOnlyWhenItAnswers) {
    // Profile 2 is marked and then the lighting group follows it; an unknown profile logs nothing
    // and -1 is returned as it is.
    RecordedSteps known{2, 1, {}, -2};
    EXPECT_EQ(MarkProfileButtons(known.steps()), 2);
    EXPECT_EQ(known.log, (std::vector<std::string>{"mark 2", "lighting profile 2"}));

    RecordedSteps unknown{-1, 1, {}, -2};
    EXPECT_EQ(MarkProfileButtons(unknown.steps()), -1);
    EXPECT_TRUE(unknown.log.empty());
}

} // namespace
} // namespace kw
