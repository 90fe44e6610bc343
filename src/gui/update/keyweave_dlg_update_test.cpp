// The firmware update dialog in the real main window on the simulated
// keyboard: the menu opens it, Update's four outcomes, Backup's two.

#include "core/config/profile_file.h"
#include "core/device/commands.h"
#include "gui/mainwnd/simulated_window_test_fixture.h"
#include "gui/skin/color_static.h"
#include "gui/update/keyweave_dlg_update.h"
#include "testsupport/scoped_env.h"
#include "testsupport/scripted_file_chooser.h"

#include <QMessageBox>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <fstream>

namespace kw::gui {
namespace {

using namespace testing;
using namespace update;

// The menu command id that opens the update dialog through Commands().
constexpr int kUpdateCommand = 32780;

// Clicks the widget's centre. On a null control the fatal assertion leaves only this helper, and
// the calling test goes on with a failure recorded.
void click(QWidget* control) {
    ASSERT_NE(control, nullptr);
    QTest::mouseClick(control, Qt::LeftButton, {},
                      QPoint(control->width() / 2, control->height() / 2));
}

// Looks only at the latest message, so each check sees what the last action said. An empty list
// gives false.
bool contains(const std::vector<std::string>& messages, const std::string& text) {
    return !messages.empty() && messages.back().find(text) != std::string::npos;
}

class UpdateDialogTest : public SimulatedWindowTest {
protected:
    // Each test gets the simulated main window, a scripted file chooser, a prompter that answers
    // yes, and a startable shell script as the update program.
    UpdateDialogTest() {
        startWithParts();
        // parts exists only after startWithParts, so the chooser is installed after it.
        parts->SetFileChooser(files);
        prompter.yes = true; // go ahead when asked before boot mode
        // A shebang script with owner execute permission is the program that can be started.
        std::ofstream(program) << "#!/bin/sh\n";
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        // The system's file types stay known; its applications do not.
        if (!systemMimeFolder.empty()) {
            // XDG_DATA_DIRS points only at dir/system, so the system's MIME folder is linked there
            // to keep file types detectable; no link is made when the system has none.
            std::filesystem::create_directories(dir / "system");
            std::filesystem::create_directory_symlink(systemMimeFolder, dir / "system" / "mime");
        }
    }

    // Whether the keyboard ever received the boot-mode command.
    bool bootCommandSent() const {
        const auto log = simulated.log();
        // Counts host-sent reports longer than three bytes whose byte at index 3 is the boot-mode
        // command.
        return std::any_of(log.begin(), log.end(), [](const sim::SimLogEntry& e) {
            return e.fromHost && e.bytes.size() > 3 && e.bytes[3] == kCmdEnterBootMode;
        });
    }

    // The menu command, with `whileOpen` inside the dialog's modal loop.
    void openUpdate(std::function<void(CKeyweave_DlgUpdate&)> whileOpen) {
        // ran shows the hook fired; without it, a dialog that never opened would pass silently.
        bool ran = false;
        parts->SetWhileDialogOpen([&](QDialog& dialog) {
            ran = true;
            whileOpen(static_cast<CKeyweave_DlgUpdate&>(dialog));
            // Rejecting a still-open dialog ends its modal loop so Command can return.
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        parts->Commands().Command(kUpdateCommand);
        EXPECT_TRUE(ran);
    }
    // Scripts the chooser's next answer and clicks Open; an empty path stands for a cancelled
    // choice.
    void choose(CKeyweave_DlgUpdate& d, const std::filesystem::path& file) {
        files.answers = {file};
        click(d.Control(kOpen));
    }

    kw::testing::ScriptedFileChooser files;
    std::filesystem::path program = dir / "flash-tool";
    // The desktop's application lists are the test's own: none at first.
    std::filesystem::path systemMimeFolder =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("mime"),
                               QStandardPaths::LocateDirectory)
            .toStdString();
    // Each ScopedEnv restores its variable after the test. These members follow dir, which they
    // read.
    kw::testing::ScopedEnv dataHome{"XDG_DATA_HOME", (dir / "share").string().c_str()};
    kw::testing::ScopedEnv dataDirs{"XDG_DATA_DIRS", (dir / "system").string().c_str()};
    kw::testing::ScopedEnv configDirs{"XDG_CONFIG_DIRS", (dir / "system").string().c_str()};
};

TEST_F(UpdateDialogTest, UpdateWithoutAProgramAsksForOneAndStays) {
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        // With nothing chosen, one message holds both the fixed text and the UPDATE_ERR_FILE text.
        click(d.Control(kUpdate));
        EXPECT_TRUE(contains(prompter.messages, "请选择正确的更新文件! "));
        EXPECT_TRUE(contains(prompter.messages, language.text("UPDATE_ERR_FILE")));
        EXPECT_TRUE(d.isVisible());
        // A cancelled choice empties it.
        choose(d, program);
        choose(d, {});
        click(d.Control(kUpdate));
        // Two messages: one from each Update click made with nothing chosen.
        EXPECT_EQ(prompter.messages.size(), 2u);
    });
    ASSERT_FALSE(files.asked.empty());
    // The first Open starts in Package under the program folder.
    EXPECT_EQ(files.asked[0].startFolder, kw::testing::programFolder() / "Package");
    EXPECT_FALSE(simulated.inBootMode());
    EXPECT_TRUE(shell.started.empty());
}

TEST_F(UpdateDialogTest, WithTheKeyboardAbsentNothingIsStarted) {
    // Waits for the link to see the removal before opening, so Update finds no keyboard.
    simulated.unplug();
    ASSERT_TRUE(waitFor([&] { return link.devicePresent == 0; }));
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        choose(d, program);
        click(d.Control(kUpdate));
        EXPECT_TRUE(contains(prompter.messages, "无法进入Boot模式! "));
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(shell.started.empty());
    // The choice is kept for the next try.
    EXPECT_EQ(parts->UpdateProgram(), program);
}

TEST_F(UpdateDialogTest, AFileThatCannotBeStartedLeavesTheKeyboardAlone) {
    const auto notExecutable = dir / "flash-tool.bin";
    std::ofstream(notExecutable) << "#!/bin/sh\n";
    const auto windowsProgram = dir / "flash.exe";
    // A .exe file that no desktop application is registered to run, which is refused as a foreign
    // program.
    std::ofstream(windowsProgram, std::ios::binary) << std::string("MZ\x90\0\3\0\0\0", 8);
    std::filesystem::permissions(windowsProgram, std::filesystem::perms::owner_all);
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        for (const auto& [file, why] : {std::pair{notExecutable, "UPDATE_ERR_NOT_EXECUTABLE"},
                                        std::pair{windowsProgram, "UPDATE_ERR_FOREIGN_PROGRAM"}}) {
            choose(d, file);
            click(d.Control(kUpdate));
            EXPECT_TRUE(contains(prompter.messages, "无法执行更新文件! ")) << why;
            EXPECT_TRUE(contains(prompter.messages, language.text(why))) << why;
            EXPECT_TRUE(d.isVisible()) << why;
            // The choice stays, to be tried again once it may run.
            EXPECT_EQ(static_cast<QLabel*>(d.Control(kPath))->text(),
                      QString::fromStdString(file.string()));
        }
    });
    // Neither refused file may send the boot-mode command or start anything.
    EXPECT_FALSE(bootCommandSent());
    EXPECT_FALSE(simulated.inBootMode());
    EXPECT_TRUE(shell.started.empty());
}

TEST_F(UpdateDialogTest, AWindowsProgramStartsThroughTheApplicationTheDesktopNames) {
    const auto windowsProgram = dir / "flash.exe";
    std::ofstream(windowsProgram, std::ios::binary) << std::string("MZ\x90\0\3\0\0\0", 8);
    const auto applications = dir / "share" / "applications";
    std::filesystem::create_directories(applications);
    // Example: Exec reads sh -c "exit 0" %f, and the started command is "sh -c exit 0 " followed
    // by the file's path, with the quotes dropped and %f replaced.
    std::ofstream(applications / "runner.desktop")
        << "[Desktop Entry]\nType=Application\nName=Runner\nExec=sh -c \"exit 0\" %f\n";
    // The cache in XDG_DATA_HOME names runner.desktop for the Windows executable type.
    std::ofstream(applications / "mimeinfo.cache")
        << "[MIME Cache]\napplication/x-ms-dos-executable=runner.desktop;\n";
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        choose(d, windowsProgram);
        click(d.Control(kUpdate));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(prompter.messages.empty());
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_EQ(shell.started[0],
              QStringLiteral("sh -c exit 0 ") + QString::fromStdString(windowsProgram.string()));
    EXPECT_TRUE(bootCommandSent());
}

TEST_F(UpdateDialogTest, AProgramThatDoesNotStartAfterBootModeIsSaidAndTheDialogStays) {
    // Boot mode is entered, then the start fails; the choice is cleared but the dialog stays.
    shell.startResult = false;
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        choose(d, program);
        click(d.Control(kUpdate));
        EXPECT_TRUE(contains(prompter.messages, "无法执行更新文件! "));
        EXPECT_TRUE(contains(prompter.messages, language.text("UPDATE_ERR_RUN")));
        EXPECT_TRUE(static_cast<QLabel*>(d.Control(kPath))->text().isEmpty());
        // The keyboard left for its boot mode; its removal closes the editors,
        // not this dialog.
        EXPECT_TRUE(waitFor([&] { return link.devicePresent == 0; }));
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_TRUE(simulated.inBootMode());
    EXPECT_TRUE(parts->UpdateProgram().empty());
}

TEST_F(UpdateDialogTest, ItsMessagesSurviveTheEditorsBeingClosed) {
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        // A message over the dialog, as the real prompter shows one.
        QMessageBox message(QMessageBox::Information, QString(), QStringLiteral("shown"),
                            QMessageBox::Ok, &d);
        message.open();
        window.CloseEditors(); // what a removal of the keyboard does
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(message.isVisible());
        message.accept();
    });
}

TEST_F(UpdateDialogTest, UpdateSendsTheKeyboardToBootModeStartsTheProgramAndCloses) {
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        choose(d, program);
        EXPECT_EQ(static_cast<QLabel*>(d.Control(kPath))->text(),
                  QString::fromStdString(program.string()));
        click(d.Control(kUpdate));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(prompter.messages.empty());
    EXPECT_TRUE(simulated.inBootMode());
    ASSERT_EQ(shell.started.size(), 1u);
    EXPECT_TRUE(shell.started[0].startsWith(QString::fromStdString(program.string())));
    // The keyboard left: the window hides, as on any removal.
    EXPECT_TRUE(waitFor([&] { return link.devicePresent == 0; }));
}

TEST_F(UpdateDialogTest, BackupSaysWhetherItWasWritten) {
    const auto good = dir / "backup.fwc";
    // plain is a file, so a backup path below it cannot be created.
    std::ofstream(dir / "plain") << "x";
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        files.answers = {good};
        click(d.Control(kBackup));
        EXPECT_TRUE(contains(prompter.messages, "备份成功!"));
        // A folder that is a file: not even root can write there.
        files.answers = {dir / "plain" / "backup.fwc"};
        click(d.Control(kBackup));
        EXPECT_TRUE(contains(prompter.messages, "备份失败,请重新备份!"));
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(ValidateProfileFile(good, prompter, language), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "plain" / "backup.fwc"));
}

// What an update program is and what each button does, before anything is chosen;
// and the keyboard stays a keyboard when the question is answered No.
TEST_F(UpdateDialogTest, TheDialogGuidesAndAsksBeforeBootMode) {
    // The boot-mode question is answered No, so the keyboard and the choice stay as they were.
    prompter.yes = false;
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        auto* path = static_cast<ColorStatic*>(d.Control(kPath));
        EXPECT_TRUE(path->text().isEmpty());
        EXPECT_EQ(path->Placeholder().toStdString(), language.text("UPDATE_PLACEHOLDER"));
        for (const auto& [id, tip] :
             {std::pair{kOpen, "UPDATE_OPEN"}, std::pair{kBackup, "UPDATE_BACKUP_TIP"},
              std::pair{kUpdate, "UPDATE_START_TIP"},
              std::pair{kCancelUpdate, "UPDATE_CANCEL_TIP"}}) {
            EXPECT_EQ(static_cast<CPngButton*>(d.Control(id))->TooltipText().toStdString(),
                      language.text(tip))
                << tip;
        }
        choose(d, program);
        click(d.Control(kUpdate));
        EXPECT_EQ(prompter.questions.size(), 1u);
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_FALSE(simulated.inBootMode());
    EXPECT_TRUE(shell.started.empty());
    EXPECT_EQ(parts->UpdateProgram(), program);
}

TEST_F(UpdateDialogTest, CancelUpdateForgetsTheChoice) {
    openUpdate([&](CKeyweave_DlgUpdate& d) {
        choose(d, program);
        // CancelUpdate clears the choice before closing, so the parts see an empty program
        // afterwards.
        click(d.Control(kCancelUpdate));
        EXPECT_FALSE(d.isVisible());
    });
    EXPECT_TRUE(parts->UpdateProgram().empty());
    EXPECT_FALSE(simulated.inBootMode());
}

} // namespace
} // namespace kw::gui
