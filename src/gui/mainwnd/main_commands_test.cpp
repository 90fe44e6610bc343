/*
 * Drives the main window's command controls through the shared window fixture and checks what
 * reaches the fake keyboard's log, the configuration, the prompter and the button marks. Each test
 * clicks a control or calls Command with a menu id, queuing the fake prompter's and file chooser's
 * answers in advance. It then reads back the commands sent, the configuration's entries and the
 * selected or enabled state of the buttons. The helpers below turn the fixture's raw state into
 * the shapes the expectations compare.
 */
#include "core/config/config_file.h"
#include "core/sync/profile_transfer.h"
#include "gui/mainwnd/main_window_test_fixture.h"

#include <QMenu>
#include <fstream>
#include <gmock/gmock.h>

namespace kw::gui {
namespace {

using ::testing::ElementsAre;

class MainCommandsTest : public testing::MainWindowTest {
protected:
    // The active profile as the fake keyboard's memory holds it; the first test asserts it is 0 at
    // the start.
    int keyboardProfile() const { return link.keyboard.memory().info.activeProfile(); }

    // An unapplied edit: key 0x01 of profile 0 disabled and the modified flag raised, as a
    // key-editor commit leaves it.
    void editEscape() {
        setEntry(0x01, {KeyEntryType::KeyDisabled, 0, 0});
        modified.set();
    }

    // One 0 or 1 per profile button 1135, 1136, 1137 in that order, so ElementsAre(0, 0, 1) means
    // only the third is marked.
    std::vector<int> profileMarks() {
        std::vector<int> marks;
        for (int id : {1135, 1136, 1137}) {
            marks.push_back(key(id).IsSelected() ? 1 : 0);
        }
        return marks;
    }

    // True once any key-matrix write appears in the sent log, whatever profile or offset it
    // carried.
    bool keyTableWritten() const {
        for (const auto& r : sent()) {
            if (r.command == kCmdWriteKeyMatrix) {
                return true;
            }
        }
        return false;
    }
};

// Clicking the already active profile re-reads its lighting (profile 0 in lightingShown) but
// writes no device info and moves no mark.
TEST_F(MainCommandsTest, ActiveProfileButtonOnlyRereadsTheLighting) {
    ASSERT_EQ(keyboardProfile(), 0);
    ASSERT_THAT(profileMarks(), ElementsAre(1, 0, 0));
    key(1135).click();
    EXPECT_THAT(lightingShown, ElementsAre(0));
    EXPECT_THAT(commands(), ::testing::Not(::testing::Contains(kCmdWriteDeviceInfo)));
    EXPECT_THAT(profileMarks(), ElementsAre(1, 0, 0));
}

// With edits pending, a yes must send the key matrix before the device-info write that switches
// profile; the iterator comparison checks that order in the command log. Afterwards profile 2 is
// active and marked, the flag is down and Apply (1006) is disabled.
TEST_F(MainCommandsTest, SwitchWithChangesAnsweredYesAppliesTheActiveProfileFirst) {
    editEscape();
    prompter.answers = {true};
    key(1137).click();

    EXPECT_THAT(prompter.questions, ElementsAre(language.text("PROFILE_SELECT_PROMPT")));
    const auto codes = commands();
    const auto table = std::find(codes.begin(), codes.end(), kCmdWriteKeyMatrix);
    const auto info = std::find(codes.begin(), codes.end(), kCmdWriteDeviceInfo);
    ASSERT_NE(table, codes.end());
    EXPECT_LT(table, info) << "the profile was switched before the edits were applied";
    EXPECT_EQ(keyboardProfile(), 2);
    EXPECT_THAT(profileMarks(), ElementsAre(0, 0, 1));
    EXPECT_FALSE(modified.isSet());
    EXPECT_FALSE(key(1006).isEnabled());
}

// A no discards the edits by reloading rather than writing: entry 0x01 of profile 0 is back to
// KeyDefault, and the switch to profile 1 still happens.
TEST_F(MainCommandsTest, SwitchWithChangesAnsweredNoReloadsTheFile) {
    editEscape();
    prompter.answers = {false};
    key(1136).click();

    EXPECT_FALSE(keyTableWritten());
    EXPECT_EQ(config.entry(0, 0x01)->type, KeyEntryType::KeyDefault) << "edits not discarded";
    EXPECT_EQ(keyboardProfile(), 1);
    EXPECT_THAT(profileMarks(), ElementsAre(0, 1, 0));
    EXPECT_FALSE(key(1006).isEnabled());
}

// The click on 1137 is made from inside the open key editor (opened by key 1058), so the switch is
// refused with a message and neither profile nor marks move.
TEST_F(MainCommandsTest, SwitchRefusedWhileTheEditorIsOpenKeepsTheMarks) {
    editor.whileOpen = [this] { key(1137).click(); };
    key(1058).click();
    EXPECT_THAT(prompter.messages, ElementsAre(language.text("PROFILE_SEELCT_PROMPT2")));
    EXPECT_EQ(keyboardProfile(), 0);
    EXPECT_THAT(profileMarks(), ElementsAre(1, 0, 0));
}

// A no leaves the configuration, the key face and the keyboard as they were.
TEST_F(MainCommandsTest, RestoreDefaultsAnsweredNoChangesNothing) {
    setEntry(0x1E, {KeyEntryType::KeyDisabled, 0, 0});
    keys.RefreshKeyButtons();
    prompter.answers = {false};
    key(1138).click();
    EXPECT_THAT(prompter.questions, ElementsAre(language.text("MAIN_PROMPT_DEFAULT")));
    EXPECT_EQ(config.entry(0, 0x1E)->type, KeyEntryType::KeyDisabled);
    EXPECT_TRUE(key(1058).IsSelected());
    EXPECT_TRUE(sent().empty());

    // With edits waiting the question says what becomes of them.
    modified.set();
    prompter.questions.clear();
    prompter.answers = {false};
    key(1138).click();
    // The pending-edits text is joined to the base question by a blank line; answering no still
    // keeps the flag raised and sends nothing.
    EXPECT_THAT(prompter.questions, ElementsAre(language.text("MAIN_PROMPT_DEFAULT") + "\n\n" +
                                                language.text("MAIN_PROMPT_DEFAULT_PENDING")));
    EXPECT_TRUE(modified.isSet());
    EXPECT_TRUE(sent().empty());
}

// A yes resets only the active profile 0: entries 0x1E and 264 return to a default KeyEntry while
// profile 1 keeps its disabled 0x1E, and the key table is written at once, so the flag ends down.
TEST_F(MainCommandsTest, RestoreDefaultsAnsweredYesWritesTheKeyboardAtOnce) {
    setEntry(0x1E, {KeyEntryType::KeyDisabled, 0, 0});
    setEntry(264, {KeyEntryType::KeyMacro, 0x0309, 1, 0x00FF00});
    setEntry(0x1E, {KeyEntryType::KeyDisabled, 0, 0}, 1);
    keys.RefreshKeyButtons();
    prompter.answers = {true};
    key(1138).click();

    EXPECT_EQ(*config.entry(0, 0x1E), KeyEntry{});
    EXPECT_EQ(*config.entry(0, 264), KeyEntry{}) << "G-key identity and colour mark stay";
    EXPECT_EQ(config.entry(1, 0x1E)->type, KeyEntryType::KeyDisabled);
    EXPECT_FALSE(key(1058).IsSelected());
    EXPECT_TRUE(keyTableWritten());
    EXPECT_FALSE(modified.isSet());
    EXPECT_EQ(defaultLightingWrites, 0) << "lighting view is off";

    // The default lighting is restored only while the lighting view is on, so the second yes
    // counts exactly one lighting write.
    lightingView = true;
    prompter.answers = {true};
    key(1138).click();
    EXPECT_EQ(defaultLightingWrites, 1);
}

// Key 1170 picks rate 3 for lighting profile 1, found at offset 1 * 42 + 15 = 57 of the parameter
// writes, so profile n's byte 15 sits at n * 42 + 15. The exchange is framed by begin and end
// transfer, 1170 is marked and 1147 not, and no Apply is needed.
TEST_F(MainCommandsTest, ReportRateButtonWritesByteFifteenOfTheShownProfile) {
    lighting.setProfile(1);
    key(1170).click();
    bool written = false;
    for (const auto& r : sent()) {
        if (r.command == kCmdWriteParameters && r.offset == 1 * 42 + 15) {
            ASSERT_FALSE(r.payload.empty());
            EXPECT_EQ(r.payload[0], 3);
            written = true;
        }
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(commands().front(), kCmdBeginTransfer);
    EXPECT_EQ(commands().back(), kCmdEndTransfer);
    EXPECT_EQ(mainCommands.reportRate(), 3);
    EXPECT_TRUE(key(1170).IsSelected());
    EXPECT_FALSE(key(1147).IsSelected());
    EXPECT_FALSE(modified.isSet()) << "the report rate needs no Apply";
}

// A file that is no valid profile shows the import error and leaves entry 0x1E disabled without
// any key-table write.
TEST_F(MainCommandsTest, ImportOfADamagedFileKeepsTheConfiguration) {
    setEntry(0x1E, {KeyEntryType::KeyDisabled, 0, 0});
    const auto damaged = dataHome / "damaged.fwc";
    std::ofstream(damaged, std::ios::binary) << "FD not really a profile";
    files.answers = {damaged};
    mainCommands.Command(32776);

    EXPECT_THAT(prompter.messages, ::testing::Contains(language.text("MAIN_PROMPT_INPORT")));
    EXPECT_EQ(config.entry(0, 0x1E)->type, KeyEntryType::KeyDisabled);
    EXPECT_FALSE(keyTableWritten());
}

// Export (32777) then import (32776) round-trips entry 0x1E; the export dialog's filter is
// described by FILTER_PROFILE_FILES, and the import asks once, redraws the keys and disables
// Apply.
TEST_F(MainCommandsTest, ExportThenImportRestoresTheConfiguration) {
    const auto file = dataHome / "backup.fwc";
    setEntry(0x1E, {KeyEntryType::KeyDisabled, 0, 0});
    files.answers = {file};
    mainCommands.Command(32777);
    ASSERT_TRUE(std::filesystem::exists(file));
    ASSERT_EQ(files.asked.size(), 1u);
    EXPECT_EQ(files.asked[0].description, language.text("FILTER_PROFILE_FILES"));

    setEntry(0x1E, {});
    modified.set();
    files.answers = {file};
    prompter.answers = {true};
    mainCommands.Command(32776);
    EXPECT_EQ(prompter.questions.size(), 1u) << "the restore asks first";
    EXPECT_EQ(config.entry(0, 0x1E)->type, KeyEntryType::KeyDisabled);
    EXPECT_TRUE(key(1058).IsSelected()) << "key buttons not redrawn";
    EXPECT_FALSE(key(1006).isEnabled());

    // With no chooser answer queued the import behaves as cancelled: nothing is sent, no message
    // appears and no further question is asked.
    link.keyboard.clearLog();
    mainCommands.Command(32776); // cancelled dialog
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_EQ(prompter.questions.size(), 1u);
}

// Apply is enabled just while the modified flag is up; clicking it writes the key table and lowers
// the flag again.
TEST_F(MainCommandsTest, ApplyButtonFollowsTheModifiedFlag) {
    EXPECT_FALSE(key(1006).isEnabled());
    editEscape();
    EXPECT_TRUE(key(1006).isEnabled());
    key(1006).click();
    EXPECT_TRUE(keyTableWritten());
    EXPECT_FALSE(key(1006).isEnabled());
}

// Separators aside, the menu holds six actions in a fixed order, each carrying its command id in
// data(); the language entry is a submenu with id 0, and autostart's check follows the hook's
// answer.
TEST_F(MainCommandsTest, ButtonMenuOffersFilesUpdateLanguageSessionStartAndAbout) {
    autostart = true;
    const auto menu = mainCommands.ButtonMenu();
    std::vector<QAction*> actions;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator()) {
            actions.push_back(action);
        }
    }
    const std::pair<const char*, int> expected[] = {{"MENU_1", 32776},         {"MENU_2", 32777},
                                                    {"MENU_UPDATE", 32780},    {"MENU_LANGUAGE", 0},
                                                    {"MENU_AUTOSTART", 32790}, {"MENU_3", 32773}};
    ASSERT_EQ(actions.size(), std::size(expected));
    for (std::size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i]->text().toStdString(), language.text(expected[i].first)) << i;
        EXPECT_EQ(actions[i]->data().toInt(), expected[i].second) << i;
    }
    EXPECT_TRUE(actions[4]->isChecked()) << "starts with the session";

    // Each language under its own name, the current one checked; choosing one hands it on.
    ASSERT_NE(actions[3]->menu(), nullptr);
    const auto languages = actions[3]->menu()->actions();
    ASSERT_EQ(languages.size(), 2);
    EXPECT_EQ(languages[0]->text().toStdString(), language.LookupText("LANGUAGE_NAME", 0));
    EXPECT_EQ(languages[1]->text().toStdString(), language.LookupText("LANGUAGE_NAME", 1));
    EXPECT_TRUE(languages[0]->isChecked());
    EXPECT_FALSE(languages[1]->isChecked());
    // Choosing language 1 hands index 1 to setLanguage, and command 32790 toggles autostart from
    // true to false.
    mainCommands.Command(languages[1]->data().toInt());
    mainCommands.Command(32790);
    EXPECT_THAT(languagesChosen, ElementsAre(1));
    EXPECT_FALSE(autostart);
}

// Ids 1121 and 1219 both open the skin's link, 1220 and 1221 the two project pages, in click
// order.
TEST_F(MainCommandsTest, WebButtonsOpenTheirPages) {
    for (int id : {1121, 1219, 1220, 1221}) {
        mainCommands.Command(id);
    }
    const QUrl home(QString::fromStdString(layout.link()));
    ASSERT_TRUE(home.isValid());
    EXPECT_THAT(urls, ElementsAre(home, home, QUrl(CMainCommands::kCommunityPage),
                                  QUrl(CMainCommands::kVideoPage)));
}

// The four lock indicators answer clicks with no write and no editor.
TEST_F(MainCommandsTest, LockIndicatorsDoNothing) {
    for (int id : {1125, 1126, 1127, 1128}) {
        key(id).click();
    }
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(editor.opened.empty());
}

} // namespace
} // namespace kw::gui
