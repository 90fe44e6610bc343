/*
 * Tests ProfileSwitcher and SetActiveProfile against the simulated keyboard of SyncTest. Every
 * test starts from a refresh, so the image and the cached profile (0) match the keyboard. The
 * switcher gets hooks that report an open key editor, record the profile manager's marks and run
 * ApplyConfiguration for the "Yes" answer. Tests script the user's answers and the keyboard's
 * failures and clear the keyboard's log. They then check the reports sent, the profile the
 * keyboard holds, keyboard.currentProfile and the modified flag.
 */
#include "core/sync/apply_pipeline.h"
#include "core/sync/keyboard_refresh.h"
#include "core/sync/profile_switch.h"
#include "core/sync/sync_test_fixture.h"

#include <chrono>
#include <future>
#include <gmock/gmock.h>
#include <thread>

namespace kw {
namespace {

using ::testing::ElementsAre;

constexpr KeyCode kEscape = 0x01;

class ProfileSwitchTest : public testing::SyncTest {
protected:
    // Reading the keyboard first makes keyboard.currentProfile known (0), which the refusal tests
    // expect to stay unchanged.
    ProfileSwitchTest() { RefreshFromKeyboard(context); }

    // The profile the simulated keyboard itself holds, as opposed to keyboard.currentProfile, the
    // program's own copy of it.
    int keyboardProfile() const { return link.keyboard.memory().info.activeProfile(); }

    // Gives the switch an unapplied edit to ask about: Escape disabled in one profile's table
    // under the image lock, with the modified flag set.
    void editEscape(int group) {
        std::lock_guard guard(config.lock);
        config.entry(group, KeyIndexOf(kEscape))->type = KeyEntryType::KeyDisabled;
        modified.set();
    }

    // Key-table offsets the keyboard received, one per table.
    std::vector<std::uint16_t> tablesWritten() const {
        std::vector<std::uint16_t> starts;
        for (const auto& r : sent()) {
            // A table sent in several reports is counted once, by the report at its starting
            // offset, a multiple of 0x200.
            if (r.command == kCmdWriteKeyMatrix && r.offset % 0x200 == 0) {
                starts.push_back(r.offset);
            }
        }
        return starts;
    }

    bool editorOpen = false;
    std::vector<int> managerMarks;
    // The manager's unapplied-changes hook is left empty. The "Yes" answer runs ApplyConfiguration
    // directly, so the apply finishes before the switch goes on.
    ProfileSwitcher switcher{context,
                             {[this] { return editorOpen; }, nullptr,
                              [this](int p) { managerMarks.push_back(p); },
                              [this] { return ApplyConfiguration(context, nullptr); }}};
};

TEST_F(ProfileSwitchTest, SwitchesTheKeyboardAndTheView) {
    struct Case {
        int index;
        int active;
    } cases[] = {{1, 1}, {2, 2}, {3, 0}, {7, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(switcher.SelectProfile(c.index), 1);
        EXPECT_EQ(keyboardProfile(), c.active) << c.index;
        EXPECT_EQ(keyboard.currentProfile, c.active);
    }
    // The manager is marked with the profile switched to, not the index given: 3 and 7 both record
    // 0.
    EXPECT_THAT(managerMarks, ElementsAre(1, 2, 0, 0));
    EXPECT_TRUE(prompter.questions.empty());
    // One redraw comes from the constructor's refresh and one from each switch, including the
    // repeated switch to profile 0.
    EXPECT_EQ(keyRedraws, 1 + 4);
}

TEST_F(ProfileSwitchTest, RefusedWhileTheKeyEditorIsOpen) {
    editorOpen = true;
    // Clearing the log here lets the test show that a refused switch sends no report at all.
    link.keyboard.clearLog();
    EXPECT_EQ(switcher.SelectProfile(1), 0);
    EXPECT_THAT(prompter.messages, ElementsAre("PROFILE_SEELCT_PROMPT2"));
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(keyboard.currentProfile, 0);
}

TEST_F(ProfileSwitchTest, YesAppliesTheActiveProfileFirst) {
    editEscape(0);
    prompter.answers = {true};
    link.keyboard.clearLog();

    EXPECT_EQ(switcher.SelectProfile(2), 1);

    EXPECT_THAT(prompter.questions, ElementsAre("PROFILE_SELECT_PROMPT"));
    // Only profile 0's table, at offset 0x0000, is sent before the switch; profiles 1 and 2 are
    // not written.
    EXPECT_THAT(tablesWritten(), ElementsAre(0x0000)); // only the profile that was active
    // The active-profile write comes after the apply, as the last report.
    EXPECT_EQ(commands().back(), kCmdWriteDeviceInfo);
    const sim::KeyboardMemory memory = link.keyboard.memory();
    const auto& table = memory.keyTables[0];
    EXPECT_NE(table, link.keyboard.memory().defaultMatrix); // the edit reached the keyboard
    EXPECT_EQ(keyboardProfile(), 2);
    EXPECT_FALSE(modified.isSet());
    EXPECT_TRUE(managerMarks.empty());
}

TEST_F(ProfileSwitchTest, AFailedApplyOfYesKeepsTheProfileAndTheEdits) {
    editEscape(0);
    prompter.answers = {true};
    link.keyboard.answerStatus(1, kStatusFailed); // the write sequence is refused
    managerMarks.clear();

    // The switch is refused: the keyboard stays on profile 0, the disabled Escape stays in the
    // image and the modified flag stays set.
    EXPECT_EQ(switcher.SelectProfile(2), 0);

    EXPECT_THAT(prompter.messages, ::testing::Contains("PROFILE_SWITCH_NOT_APPLIED"));
    EXPECT_EQ(keyboardProfile(), 0);
    EXPECT_EQ(keyboard.currentProfile, 0);
    EXPECT_EQ(config.entry(0, KeyIndexOf(kEscape))->type, KeyEntryType::KeyDisabled);
    EXPECT_TRUE(modified.isSet());
    EXPECT_TRUE(managerMarks.empty());
}

TEST_F(ProfileSwitchTest, AnotherProgramHoldingTheKeyboardRefusesTheSwitch) {
    // A 20 ms wait makes the switch give up quickly while the other thread holds the sequence
    // lock. The `held` promise makes sure the lock is taken before SelectProfile runs. The `done`
    // promise keeps the lock held until the switch has returned.
    link.transport.sequenceLock().setWait(std::chrono::milliseconds(20));
    std::promise<void> held;
    std::promise<void> done;
    std::thread other([&] {
        KeyboardLockGuard guard(link.transport.sequenceLock());
        held.set_value();
        done.get_future().wait();
    });
    held.get_future().wait();
    link.keyboard.clearLog();

    EXPECT_EQ(switcher.SelectProfile(1), 0);

    done.set_value();
    other.join();
    EXPECT_EQ(prompter.messages.size(), 1u) << "the busy notice";
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(keyboard.currentProfile, 0);
    EXPECT_TRUE(managerMarks.empty());
}

TEST_F(ProfileSwitchTest, NoDiscardsTheEditsByReloadingTheFile) {
    editEscape(0);
    prompter.answers = {false};
    link.keyboard.clearLog();

    EXPECT_EQ(switcher.SelectProfile(1), 1);

    EXPECT_THAT(prompter.questions, ElementsAre("PROFILE_SELECT_PROMPT"));
    // "No" sends no key table; Escape returns to KeyDefault because the configuration file is
    // reloaded into the image, and the switch still goes through.
    EXPECT_TRUE(tablesWritten().empty());
    EXPECT_EQ(config.entry(0, KeyIndexOf(kEscape))->type, KeyEntryType::KeyDefault);
    EXPECT_EQ(keyboardProfile(), 1);
    EXPECT_FALSE(modified.isSet());
}

TEST_F(ProfileSwitchTest, FailedWritesLeaveTheProfileUnknown) {
    // The information read fails: nothing changes.
    link.keyboard.dropAnswers(2);
    EXPECT_EQ(SetActiveProfile(link.transport, keyboard, 1), 0);
    EXPECT_EQ(keyboard.currentProfile, 0);
    EXPECT_EQ(keyboardProfile(), 0);

    // The write is refused: the cached profile is forgotten.
    link.keyboard.answerStatus(2, kStatusFailed);
    EXPECT_EQ(SetActiveProfile(link.transport, keyboard, 1), 0);
    EXPECT_EQ(keyboard.currentProfile, kProfileUnknown);

    // Values the keyboard has no profile for are not sent.
    link.keyboard.clearLog();
    // Unlike SelectProfile, SetActiveProfile does not map 3 to profile 0: both 3 and -1 return 0
    // without a report.
    EXPECT_EQ(SetActiveProfile(link.transport, keyboard, 3), 0);
    EXPECT_EQ(SetActiveProfile(link.transport, keyboard, -1), 0);
    EXPECT_TRUE(sent().empty());
}

} // namespace
} // namespace kw
