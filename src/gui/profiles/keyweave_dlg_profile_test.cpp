// The profile manager in the real main window on the simulated keyboard,
// driven by clicks: New, Load, Delete, the active mark, Apply, OK and Cancel.

#include "core/config/profile_file.h"
#include "gui/mainwnd/simulated_window_test_fixture.h"
#include "gui/profiles/keyweave_dlg_profile.h"
#include "testsupport/scripted_file_chooser.h"

#include <QTest>
#include <fstream>

namespace kw::gui {
namespace {

using namespace testing;
using namespace profiles;

// Id of the main window's command button whose click opens the profile manager; openManager clicks
// it.
constexpr int kProfileManagerButton = 1005;

// Presses and releases the left button at the control's centre, so the widget's own mouse handlers
// run; a null control fails the test and leaves this helper before any click.
void click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(control->width() / 2, control->height() / 2));
}

// Each test drives the real main window over the simulated keyboard, with the scripted file
// chooser standing in for the file dialog, so New and Load take their paths from files.answers in
// order.
class ProfileDialogTest : public SimulatedWindowTest {
protected:
    ProfileDialogTest() {
        startWithParts();
        // The chooser is handed to the window's parts once they are started, so every file
        // question in these tests is answered by `files`.
        parts->SetFileChooser(files);
    }

    // Clicks the folder button and runs `whileOpen` inside the manager's modal loop.
    void openManager(std::function<void(CKeyweave_DlgProfile&)> whileOpen) {
        // `ran` shows that the manager really opened: if the click never reached a modal dialog,
        // whileOpen is never called and the check below fails.
        bool ran = false;
        // The hook runs inside the dialog's modal loop; after the test's steps, a dialog that is
        // still shown is rejected so that loop ends and the click returns.
        parts->SetWhileDialogOpen([&](QDialog& dialog) {
            ran = true;
            // The hook receives a plain QDialog; the cast relies on the dialog opened by this
            // button being the profile manager.
            whileOpen(static_cast<CKeyweave_DlgProfile&>(dialog));
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        click(parts->Commands().button(kProfileManagerButton));
        EXPECT_TRUE(ran);
    }

    // Marks a row as the active one by setting its first-column check state directly, as a user's
    // tick would.
    void tick(CKeyweave_DlgProfile& d, int row) {
        d.List().item(row, 0)->setCheckState(Qt::Checked);
    }

    // A new SettingsStore at the default path on each call reads one entry of the PROFILES
    // section; "(none)" comes back for an absent entry, which is how the Cancel test shows that
    // nothing was stored.
    std::string stored(const std::string& entry) {
        SettingsStore store(SettingsStore::defaultPath());
        return store.readProfileString("PROFILES", entry, "(none)");
    }

    // The profile that the simulated keyboard's memory reports as active, separate from what the
    // window or dialog shows.
    int keyboardProfile() { return simulated.memory().info.activeProfile(); }

    kw::testing::ScriptedFileChooser files;
};

TEST_F(ProfileDialogTest, OpensOnTheThreeProfilesWithTheActiveOneMarked) {
    openManager([&](CKeyweave_DlgProfile& d) {
        ASSERT_EQ(d.List().rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            // Exactly the window's current profile row is checked, and Apply is expected to be
            // disabled before any change.
            EXPECT_EQ(d.List().item(row, 0)->checkState(),
                      row == profile() ? Qt::Checked : Qt::Unchecked)
                << row;
        }
        EXPECT_FALSE(d.Control(kApply)->isEnabled());
    });
}

TEST_F(ProfileDialogTest, NewWritesADefaultProfileFileAndApplyStoresTheList) {
    const auto file = dir / "mine" / "Work.fwc";
    std::filesystem::create_directories(file.parent_path());
    files.answers = {file};
    openManager([&](CKeyweave_DlgProfile& d) {
        click(d.Control(kNew));
        ASSERT_EQ(d.List().rowCount(), 4);
        EXPECT_EQ(d.List().item(3, 1)->text(), QStringLiteral("Work"));
        EXPECT_TRUE(d.Control(kApply)->isEnabled());
        // Ticking row 2 and applying must move the keyboard, the window and the command bar to
        // profile 2, store PROFILE00 as 4 (matching the four rows) and PROFILE04 as the file's
        // path, and clear the window's modified flag.
        tick(d, 2);
        click(d.Control(kApply));
        EXPECT_FALSE(d.Control(kApply)->isEnabled());
    });
    // The file chooser started in the data folder with the proposed name.
    ASSERT_FALSE(files.asked.empty());
    EXPECT_EQ(files.asked[0].proposedName, language.text("PROFILE_NEW"));
    // The new file is expected to have this exact size and to pass ValidateProfileFile with result
    // 1.
    EXPECT_EQ(std::filesystem::file_size(file), 32832u);
    EXPECT_EQ(ValidateProfileFile(file, prompter, language), 1);
    EXPECT_EQ(stored("PROFILE00"), "4");
    EXPECT_EQ(stored("PROFILE04"), file.string());
    EXPECT_EQ(keyboardProfile(), 2);
    EXPECT_EQ(profile(), 2);
    EXPECT_EQ(parts->Commands().selectedProfile(), 2);
    EXPECT_FALSE(window.Sync().modified.isSet());
}

TEST_F(ProfileDialogTest, NewIntoAPlaceThatCannotBeWrittenSaysSoAndAddsNothing) {
    // A folder that is a file: not even root can write there.
    std::ofstream(dir / "plain") << "x";
    files.answers = {dir / "plain" / "Work.fwc"};
    openManager([&](CKeyweave_DlgProfile& d) {
        click(d.Control(kNew));
        EXPECT_EQ(d.List().rowCount(), 3);
        EXPECT_FALSE(d.Control(kApply)->isEnabled());
    });
    // The failure must show exactly one message, PROFILE_NEW_FAILED, while the row count stays 3
    // and Apply stays disabled.
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0], language.text("PROFILE_NEW_FAILED"));
}

TEST_F(ProfileDialogTest, DeleteWorksOnFileRowsOnlyAndNeverMovesTheMark) {
    const auto notes = dir / "notes.fwc";
    std::ofstream(notes) << "not a profile";
    const int before = keyboardProfile();
    // The same file, which is not a profile, is loaded twice; both loads add a row, giving five
    // rows.
    files.answers = {notes, notes};
    openManager([&](CKeyweave_DlgProfile& d) {
        click(d.Control(kLoad));
        click(d.Control(kLoad));
        EXPECT_FALSE(d.Control(kDelete)->isEnabled()) << "nothing selected";
        for (int row = 0; row < 3; ++row) {
            d.List().selectRow(row);
            EXPECT_FALSE(d.Control(kDelete)->isEnabled()) << row;
            // Even asked directly, the keyboard's rows stay.
            d.Delete();
            EXPECT_EQ(d.List().rowCount(), 5) << row;
        }
        // Row 3 is a loaded file, so Delete is enabled; removing it leaves four rows with the mark
        // still on the keyboard row `before`.
        d.List().selectRow(3);
        ASSERT_TRUE(d.Control(kDelete)->isEnabled());
        click(d.Control(kDelete));
        EXPECT_EQ(d.List().rowCount(), 4);
        EXPECT_EQ(d.List().item(before, 0)->checkState(), Qt::Checked);
        click(d.Control(kOk));
    });
    // OK after the deletion keeps the keyboard profile and stores 4, for the three keyboard rows
    // plus the one file row left.
    EXPECT_EQ(keyboardProfile(), before);
    EXPECT_EQ(stored("PROFILE00"), "4");
}

TEST_F(ProfileDialogTest, CancelWritesNothingAndOkApplies) {
    const auto garbage = dir / "notes.fwc";
    std::ofstream(garbage) << "not a profile";
    files.answers = {garbage};
    const int before = keyboardProfile();
    openManager([&](CKeyweave_DlgProfile& d) {
        click(d.Control(kLoad));
        EXPECT_EQ(d.List().rowCount(), 4);
        d.List().selectRow(3);
        click(d.Control(kDelete));
        EXPECT_EQ(d.List().rowCount(), 3);
        // (before + 1) % 3 picks another keyboard row and wraps, so an active row 2 gives row 0.
        tick(d, (before + 1) % 3);
        click(d.Control(kCancel));
    });
    // After Cancel, PROFILE00 is absent and the keyboard keeps its profile, despite the load,
    // delete and re-tick.
    EXPECT_EQ(stored("PROFILE00"), "(none)");
    EXPECT_EQ(keyboardProfile(), before);

    files.answers = {garbage};
    openManager([&](CKeyweave_DlgProfile& d) {
        click(d.Control(kLoad));
        // A loaded row is listed, never loaded: marking it leaves the keyboard alone.
        tick(d, 3);
        click(d.Control(kOk));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_EQ(stored("PROFILE00"), "4");
    EXPECT_EQ(stored("PROFILE04"), garbage.string());
    EXPECT_EQ(keyboardProfile(), before);
}

} // namespace
} // namespace kw::gui
