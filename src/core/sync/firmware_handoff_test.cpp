/*
 * Tests the firmware hand-off against the sync fixture's simulated keyboard, recording prompter
 * and language. A RecordingLauncher's check and launch results are set per case. The fixture
 * writes a small update.bin into dataHome before each test, so the regular-file check passes
 * whenever that path is chosen. The expected strings show the fixture's language giving the key
 * name for the UPDATE_ERR_* keys and no wording for the backup and boot keys.
 */
#include "core/sync/firmware_handoff.h"
#include "core/sync/sync_test_fixture.h"

#include <fstream>
#include <gmock/gmock.h>

namespace kw {
namespace {

using ::testing::ElementsAre;

// Stands in for the desktop launcher: check returns whatever `checked` holds, and launch records
// the path before returning `succeeds`.
class RecordingLauncher : public ProgramLauncher {
public:
    ProgramCheck check(const std::filesystem::path&) override { return checked; }
    // Every attempt is recorded, failed ones too, so the size of `launched` counts launch attempts
    // rather than successful launches.
    bool launch(const std::filesystem::path& program) override {
        launched.push_back(program);
        return succeeds;
    }
    std::vector<std::filesystem::path> launched;
    ProgramCheck checked = ProgramCheck::Startable;
    bool succeeds = true;
};

class FirmwareHandoffTest : public testing::SyncTest {
protected:
    // EXPECT_TRUE rather than ASSERT: a failed write does not stop the constructor, and it shows
    // up later as NoProgram outcomes.
    FirmwareHandoffTest() { EXPECT_TRUE(writeFileAtomically(program, std::string_view("#!"))); }

    std::filesystem::path program = dataHome / "update.bin";
    RecordingLauncher launcher;
};

// Each case sets up the chosen path, whether the keyboard is present, the launch result and the
// check result. It then expects an outcome, the exact messages, whether boot mode was entered and
// whether the caller's path survives.
TEST_F(FirmwareHandoffTest, UpdateOutcomes) {
    struct Case {
        const char* name;
        bool chooseProgram;
        bool keyboardPresent;
        bool launchSucceeds;
        UpdateOutcome outcome;
        std::vector<std::string> messages;
        bool bootSent;
        bool choiceKept;
        // The default is Startable, so only the first two cases reach the check's refusal branch.
        ProgramCheck checked = ProgramCheck::Startable;
    } cases[] = {
        // Refused before the keyboard hears a single report.
        {"not executable",
         true,
         true,
         true,
         UpdateOutcome::CannotStart,
         {"无法执行更新文件! \nUPDATE_ERR_NOT_EXECUTABLE"},
         false,
         true,
         ProgramCheck::NotExecutable},
        {"program for another system",
         true,
         true,
         true,
         UpdateOutcome::CannotStart,
         {"无法执行更新文件! \nUPDATE_ERR_FOREIGN_PROGRAM"},
         false,
         true,
         ProgramCheck::ForeignProgram},
        {"nothing chosen",
         false,
         true,
         true,
         UpdateOutcome::NoProgram,
         {"请选择正确的更新文件! "},
         false,
         true},
        {"keyboard absent",
         true,
         false,
         true,
         UpdateOutcome::BootModeFailed,
         {"无法进入Boot模式! "},
         false,
         true},
        {"program does not start",
         true,
         true,
         false,
         UpdateOutcome::LaunchFailed,
         {"无法执行更新文件! \nUPDATE_ERR_RUN"},
         true,
         false},
        {"launched", true, true, true, UpdateOutcome::Launched, {}, true, false},
    };
    // Each case builds its own SimLink, so boot mode entered in one case cannot make a later case
    // look sent.
    for (const auto& c : cases) {
        sim::SimLink fresh(sim::KeyboardMemory::factory(), TransportTimings{200, 100, 2, 0});
        if (!c.keyboardPresent) {
            // With the keyboard unplugged, EnterBootMode fails, so the case ends as
            // BootModeFailed, and the launcher is never called.
            fresh.keyboard.unplug();
        }
        prompter.messages.clear();
        // Every question gets a Yes here, so no case stops at Declined; that path has its own
        // test.
        prompter.answers = {true};
        launcher.launched.clear();
        launcher.succeeds = c.launchSucceeds;
        launcher.checked = c.checked;
        // Without a choice the path names a file that was never written, which fails the
        // regular-file check.
        std::filesystem::path chosen = c.chooseProgram ? program : dataHome / "missing.bin";

        EXPECT_EQ(StartFirmwareUpdate(fresh.transport, chosen, launcher, prompter, language),
                  c.outcome)
            << c.name;

        EXPECT_EQ(prompter.messages, c.messages) << c.name;
        EXPECT_EQ(fresh.keyboard.inBootMode(), c.bootSent) << c.name;
        // A launch attempt happens exactly when boot mode was entered, so this ties the launcher's
        // record to the keyboard's state.
        EXPECT_EQ(launcher.launched.size(), c.bootSent ? 1u : 0u) << c.name;
        EXPECT_EQ(chosen.empty(), !c.choiceKept) << c.name;
        // A file the launcher refuses must not cause even one report to be written to the
        // keyboard.
        if (c.outcome == UpdateOutcome::CannotStart) {
            EXPECT_TRUE(fresh.written().empty()) << c.name;
        }
    }
}

// With no answer queued, the question is expected to end as Declined. The choice stays, and no
// message or boot command follows.
TEST_F(FirmwareHandoffTest, TheKeyboardGoesToBootModeOnlyAfterAYes) {
    std::filesystem::path chosen = program;
    EXPECT_EQ(StartFirmwareUpdate(link.transport, chosen, launcher, prompter, language),
              UpdateOutcome::Declined);
    EXPECT_THAT(prompter.questions, ElementsAre(Language::formatWithText(
                                        language.text("UPDATE_CONFIRM"), "update.bin")));
    EXPECT_FALSE(link.keyboard.inBootMode());
    EXPECT_TRUE(launcher.launched.empty());
    EXPECT_EQ(chosen, program) << "the choice is kept";
    EXPECT_TRUE(prompter.messages.empty());
}

// Builds a language from a folder holding one file with a worded key and an empty one. This covers
// three cases: wording present, key absent and empty value.
TEST(UpdateMessage, TheFixedTextComesWithTheLanguagesWordingWhereItHasOne) {
    kw::testing::TempDir folder;
    std::ofstream(folder / "Lang0409.ini") << "[TEXT]\nUPDATE_ERR_BOOT=No boot mode.\nEMPTY=\n";
    SettingsStore settings(folder / "settings.ini");
    const Language language(folder.path(), settings, [] { return std::uint16_t{1033}; });
    EXPECT_EQ(UpdateMessage("无法进入Boot模式! ", "UPDATE_ERR_BOOT", language),
              "无法进入Boot模式! \nNo boot mode.");
    EXPECT_EQ(UpdateMessage("备份成功!", "UPDATE_BACKUP_OK", language), "备份成功!");
    EXPECT_EQ(UpdateMessage("备份成功!", "EMPTY", language), "备份成功!");
}

// The second target lies in a folder that does not exist, so the write fails and returns 0. The
// messages then come in call order, success first.
TEST_F(FirmwareHandoffTest, BackupTellsWhetherItWasWritten) {
    // A default block gives the image something to write.
    config.createDefaultBlock();
    EXPECT_EQ(BackupConfiguration(config, dataHome / "backup.fwc", prompter, language), 1);
    EXPECT_EQ(
        BackupConfiguration(config, dataHome / "no-folder" / "backup.fwc", prompter, language), 0);
    EXPECT_THAT(prompter.messages, ElementsAre("备份成功!", "备份失败,请重新备份!"));
    EXPECT_TRUE(std::filesystem::exists(dataHome / "backup.fwc"));
}

} // namespace
} // namespace kw
