// The main window on the simulated keyboard, with a scripted user, a recorded
// desktop and the generated skin: start-up, connection, removal, language,
// keys and the quit sequence.

#include "core/base/atomic_file.h"
#include "core/base/autostart_entry.h"
#include "core/config/config_file.h"
#include "core/device/access_help.h"
#include "core/device/commands.h"
#include "core/sync/keyboard_refresh.h"
#include "gui/app/single_instance.h"
#include "gui/mainwnd/keyweave_dlg.h"
#include "gui/mainwnd/simulated_window_test_fixture.h"
#include "sim/keyboard_memory.h"

#include <QComboBox>
#include <QDialog>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <deque>
#include <thread>

namespace kw::gui {
namespace {

using namespace std::chrono_literals;

// The helpers below build on the SimulatedWindowTest fixture, which holds the window, the
// simulated keyboard, the shared link and configuration, and the recording prompter, shell and
// exit list. The tests drive the window from the outside and then read back what those recorders
// captured.
class KeyweaveDlgTest : public testing::SimulatedWindowTest {
protected:
    // Initialise leaves the window hidden and starts the device threads. One event pass lets the
    // work it queued run before a test looks at the window.
    void start() {
        window.Initialise();
        QCoreApplication::processEvents();
    }
    // Connected means two things hold in the same pass: the link marks the device present, and the
    // window's tray icon has become the present one. The link is read under config.lock. waitFor
    // polls the condition and gives back whether it came true, which callers assert.
    bool connected() {
        return waitFor([this] {
            std::lock_guard lock(config.lock);
            return link.devicePresent == 1 && window.TrayIconId() == kIconKeyboardPresent;
        });
    }
    // Copies the simulated memory, changes only the firmware version in the copy, and writes the
    // whole image back. The keyboard then differs from before in that one field.
    void setFirmware(std::uint16_t version) {
        sim::KeyboardMemory memory = simulated.memory();
        memory.info.setFirmwareVersion(version);
        simulated.setMemory(memory);
    }
    // Looks a text up by key; the index picks the language, the same index SetLanguage takes.
    std::string text(const char* key, int index = 0) const {
        return language.LookupText(key, index);
    }
};

// With firstPresenceHandled left unset, the first connection is allowed to show the window. It
// appears only after the keyboard connects, and by then the configuration block is loaded and the
// data folder exists.
TEST_F(KeyweaveDlgTest, FirstConnectionShowsTheWindowWithTheKeyboardsConfiguration) {
    start();
    EXPECT_FALSE(window.isVisible());
    ASSERT_TRUE(connected());
    EXPECT_TRUE(waitFor([this] { return window.isVisible(); }));
    EXPECT_TRUE(window.InitDoneFlag());
    std::lock_guard lock(config.lock);
    EXPECT_NE(config.block, nullptr);
    EXPECT_TRUE(std::filesystem::exists(dir / "data"));
}

// Marking the first presence as handled before start means the connection must not bring the
// window up. The sleep and the event pass give any queued show time to run before the check.
TEST_F(KeyweaveDlgTest, StartedHiddenTheWindowStaysHiddenWhenTheKeyboardIsFound) {
    link.firstPresenceHandled = 1;
    start();
    ASSERT_TRUE(connected());
    QThread::msleep(50);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(prompter.messages.empty());
    // Only the tray's Open shows it.
    window.OnTrayCommand(app::kCommandOpen);
    EXPECT_TRUE(window.isVisible());
}

// Without a keyboard but with a tray, the tray's Open and another instance's open request each
// give the no-device message. The recorder therefore holds the same text twice, and the window
// stays hidden.
TEST_F(KeyweaveDlgTest, OpeningWithoutAKeyboardTellsSoAndStaysHidden) {
    simulated.unplug();
    link.firstPresenceHandled = 1;
    start();
    window.OnTrayCommand(app::kCommandOpen);
    window.HandleInstanceRequest(app::kOpenRequest);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompter.messages, std::vector<std::string>(2, text("MAIN_NO_DEVICE_PROMPT")));
    EXPECT_EQ(window.TrayIconId(), kIconKeyboardAbsent);
}

// Each case gives the firmware version, the answer to the prompt, and whether a prompt and the
// update tool are expected. Against kLowestFirmware 0x0104: 0x0103 prompts, 0x0104 does not, and
// 0x0000 does not prompt either.
TEST_F(KeyweaveDlgTest, FirmwareBelowTheLowestIsSentToTheUpdateToolAndTheProgramEnds) {
    struct Case {
        std::uint16_t version;
        bool okAnswer;
        bool prompt;
        bool toolStarted;
    };
    const Case cases[] = {
        {0x0103, true, true, true},
        {0x0103, false, true, false},
        {0x0104, true, false, false},
        {0x0000, true, false, false},
    };
    start();
    ASSERT_TRUE(connected());
    // The recorders are cleared in each round, so each case's counts are its own; exits collects
    // the codes passed to exitProcess.
    for (const Case& c : cases) {
        prompter.questions.clear();
        shell.started.clear();
        exits.clear();
        prompter.okAnswer = c.okAnswer;
        setFirmware(c.version);
        window.CheckFirmwareVersion();
        SCOPED_TRACE(c.version);
        EXPECT_EQ(prompter.questions.size(), c.prompt ? 1u : 0u);
        if (c.prompt) {
            EXPECT_EQ(prompter.questions[0],
                      std::string(kVersionTooLowCaption) + ": " + kVersionTooLowText);
            // Once prompted, the program ends with code 0 whatever the answer. Only an OK answer
            // also starts the update tool.
            EXPECT_EQ(exits, std::vector<int>{0});
        } else {
            EXPECT_TRUE(exits.empty());
        }
        ASSERT_EQ(shell.started.size(), c.toolStarted ? 1u : 0u);
        if (c.toolStarted) {
            // The tool that is started sits under the help folder.
            EXPECT_TRUE(shell.started[0].endsWith("Help/Orvupd-0104 In the upgrade"))
                << shell.started[0].toStdString();
        }
    }
}

// The check also runs during the connection itself. A 0x0103 keyboard present at start leads to
// one prompt and exitProcess(0), without the test calling CheckFirmwareVersion.
TEST_F(KeyweaveDlgTest, TooOldKeyboardFoundAtConnectionEndsTheProgram) {
    setFirmware(0x0103);
    start();
    EXPECT_TRUE(waitFor([this] { return !exits.empty(); }));
    EXPECT_EQ(exits, std::vector<int>{0});
    EXPECT_EQ(prompter.questions.size(), 1u);
}

// With a tray, a removal closes the About dialog and any other editor, hides the window, and
// resets the current profile to kProfileUnknown.
TEST_F(KeyweaveDlgTest, RemovalHidesTheWindowClosesEditorsAndShowsTheAbsentIcon) {
    start();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(waitFor([this] { return window.isVisible(); }));
    about.Open();
    // A plain child dialog carries no kOutlivesKeyboard property, so CloseEditors must close it.
    // open() makes it window-modal, as an editor would be.
    QDialog editor(&window);
    editor.open();
    ASSERT_TRUE(editor.isVisible());

    simulated.unplug();
    EXPECT_TRUE(waitFor([this] { return window.TrayIconId() == kIconKeyboardAbsent; }));
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(editor.isVisible());
    EXPECT_FALSE(about.IsOpen());
    EXPECT_EQ(link.keyboard.currentProfile, kProfileUnknown);

    // Plugged again: present again, but the window stays where the user left it.
    simulated.plug();
    // After the re-plug the keyboard is present again, but nothing shows the window again.
    EXPECT_TRUE(connected());
    EXPECT_FALSE(window.isVisible());
}

// The most common desktop shows no tray: the window must never go where
// nothing brings it back.
TEST_F(KeyweaveDlgTest, WithoutATrayTheWindowStaysAndShowsTheKeyboardAway) {
    // With trayShown false the fixture's tray is not shown, so HasTray is false and the window
    // must stay reachable.
    trayShown = false;
    start();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(waitFor([this] { return window.isVisible(); }));
    EXPECT_FALSE(window.HasTray());
    EXPECT_FALSE(window.AwayView().IsAway());
    EXPECT_TRUE(window.Control(kIdOk)->isEnabled());

    // Without a tray, a removal leaves the window visible in its away state. Controls that need
    // the keyboard are disabled (OK, profile button 1135), while Help and the menu stay enabled.
    simulated.unplug();
    ASSERT_TRUE(waitFor([this] { return link.devicePresent == 0; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.AwayView().IsAway());
    EXPECT_EQ(window.AwayView().Line().text().toStdString(), text("KEYBOARD_AWAY"));
    EXPECT_FALSE(window.Control(kIdOk)->isEnabled());
    EXPECT_FALSE(window.Control(1135)->isEnabled()) << "a profile button";
    EXPECT_TRUE(window.Control(kIdHelp)->isEnabled());
    EXPECT_TRUE(window.Control(kIdMenu)->isEnabled());
    // Opened again meanwhile (a second start): no message, the window as it is.
    window.ShowMainWindow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(prompter.messages.empty());

    // Re-plugging ends the away state and gives back each control's earlier state. Apply stays
    // disabled because nothing is modified.
    simulated.plug();
    ASSERT_TRUE(connected());
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.AwayView().IsAway());
    EXPECT_TRUE(window.Control(kIdOk)->isEnabled());
    EXPECT_TRUE(window.Control(1135)->isEnabled());
    EXPECT_FALSE(window.Control(kIdApply)->isEnabled()) << "what was disabled before stays so";

    // Hidden only after the user learns, once, how to open it again.
    window.Control(kIdCancel)->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompter.messages, std::vector<std::string>{text("KEEPS_RUNNING_NO_TRAY")});
    window.ShowMainWindow();
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompter.messages.size(), 1u);
    EXPECT_FALSE(window.HasQuit());
}

// Without a tray or a keyboard, the start shows the window waiting in its away state, and plugging
// the keyboard in ends that state.
TEST_F(KeyweaveDlgTest, WithoutATrayOrAKeyboardTheStartShowsTheWindowWaiting) {
    trayShown = false;
    simulated.unplug();
    start();
    ASSERT_TRUE(waitFor([this] { return window.isVisible(); }));
    EXPECT_TRUE(window.AwayView().IsAway());
    EXPECT_TRUE(prompter.messages.empty());
    simulated.plug();
    ASSERT_TRUE(connected());
    EXPECT_FALSE(window.AwayView().IsAway());
}

// The session's autostart ran before the panel: from the moment the tray is
// there, the designed hiding applies.
TEST_F(KeyweaveDlgTest, ATrayThatAppearsLaterTakesOverTheHiding) {
    // A tray that appears later is picked up by CheckTray. From then on a removal hides the
    // window, and ShowMainWindow answers with the no-device message instead of showing it.
    trayShown = false;
    start();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(waitFor([this] { return window.isVisible(); }));
    trayShown = true;
    window.Tray().CheckTray();
    EXPECT_TRUE(window.Tray().IsCreated());
    EXPECT_TRUE(window.HasTray());
    simulated.unplug();
    EXPECT_TRUE(waitFor([this] { return !window.isVisible(); }));
    window.ShowMainWindow();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(prompter.messages, std::vector<std::string>{text("MAIN_NO_DEVICE_PROMPT")});
}

// An edit made before the unplug (key 0x1E of the current profile disabled, Modified set) stays
// unapplied. With the answer set to yes, the re-plug asks KEYBOARD_BACK_PROMPT once, writes the
// edit, and clears Modified.
TEST_F(KeyweaveDlgTest, EditsWaitingAtARePlugAreWrittenWhenTheUserSaysSo) {
    start();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(waitFor([this] { return profile() >= 0; }));
    {
        std::lock_guard lock(config.lock);
        config.entry(profile(), 0x1E)->type = KeyEntryType::KeyDisabled;
    }
    window.Modified().set();
    prompter.yes = true;
    simulated.unplug();
    ASSERT_TRUE(waitFor([this] { return link.devicePresent == 0; }));
    simulated.plug();
    ASSERT_TRUE(connected());
    EXPECT_EQ(prompter.questions, std::vector<std::string>{text("KEYBOARD_BACK_PROMPT")});
    EXPECT_FALSE(window.Modified().isSet());
    const auto fresh = dir / "fresh.cfg";
    // A separate read into a fresh file shows what the keyboard now holds, apart from the window's
    // own file; 1 means success for both calls.
    ASSERT_EQ(ReadConfigurationFromKeyboard(window.Sync(), fresh), 1);
    ConfigImage onKeyboard;
    ASSERT_EQ(LoadConfigurationFile(onKeyboard, fresh), 1);
    EXPECT_EQ(onKeyboard.entry(profile(), 0x1E)->type, KeyEntryType::KeyDisabled);
}

// The no-device message stays open until the keyboard arrives; the prompter then records it as
// closed.
TEST_F(KeyweaveDlgTest, TheNoKeyboardMessageClosesItselfWhenTheKeyboardArrives) {
    simulated.unplug();
    link.firstPresenceHandled = 1;
    start();
    window.OnTrayCommand(app::kCommandOpen);
    ASSERT_EQ(prompter.messages, std::vector<std::string>{text("MAIN_NO_DEVICE_PROMPT")});
    EXPECT_TRUE(prompter.closed.empty());
    simulated.plug();
    ASSERT_TRUE(connected());
    EXPECT_EQ(prompter.closed, std::vector<std::string>{text("MAIN_NO_DEVICE_PROMPT")});
}

// A keyboard closed to the user gives one message. It holds KEYBOARD_ACCESS_DENIED, a blank line,
// the commands built from 70-keyweave.rules, a blank line and the device path. The commands alone
// go to the prompter to copy, and the tray tip gains a second line.
TEST_F(KeyweaveDlgTest, AKeyboardClosedToTheUserIsExplainedOnceWithTheRule) {
    simulated.setAccessDenied(true);
    start();
    ASSERT_TRUE(waitFor([this] { return window.AccessDenied(); }));
    const std::string commands =
        accessRuleCommands(kw::testing::programFolder() / "70-keyweave.rules");
    ASSERT_EQ(prompter.messages.size(), 1u);
    EXPECT_EQ(prompter.messages[0],
              text("KEYBOARD_ACCESS_DENIED") + "\n\n" + commands + "\n\nsim:hidraw0");
    EXPECT_EQ(prompter.copied, std::vector<std::string>{commands});
    EXPECT_EQ(window.Tray().Tooltip().toStdString(),
              text("KEYBOARD_TRAY_DESC") + "\n" + text("KEYBOARD_ACCESS_TRAY"));

    // Plugged in again and still closed: the tip tells, the message is not repeated.
    simulated.unplug();
    ASSERT_TRUE(waitFor([this] { return !window.AccessDenied(); }));
    simulated.plug();
    ASSERT_TRUE(waitFor([this] { return window.AccessDenied(); }));
    EXPECT_EQ(prompter.messages.size(), 1u);

    // The rule in place: the keyboard connects and the tip is the plain one.
    simulated.setAccessDenied(false);
    ASSERT_TRUE(connected());
    EXPECT_FALSE(window.AccessDenied());
    EXPECT_EQ(window.Tray().Tooltip().toStdString(), text("KEYBOARD_TRAY_DESC"));
}

TEST_F(KeyweaveDlgTest, TheTrayMenuSwitchesStartingWithTheSession) {
    simulated.unplug();
    start();
    const std::filesystem::path entry = dir / "config" / "autostart" / "keyweave.desktop";
    // Finds the menu entry by its action data, kCommandAutostart, rather than by its text. It is
    // looked up again after each trigger and gives back nullptr when no action carries that
    // command.
    const auto autostartItem = [this] {
        for (QAction* action : window.Tray().PreparedMenu().actions()) {
            if (action->data().toInt() == app::kCommandAutostart) {
                return action;
            }
        }
        return static_cast<QAction*>(nullptr);
    };
    QAction* item = autostartItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().toStdString(), text("MENU_AUTOSTART"));
    EXPECT_FALSE(item->isChecked());

    // Switching on writes the entry under the test's config folder, with the quoted program path
    // followed by /Start. Switching off removes the file, the check mark follows each time, and no
    // message appears.
    item->trigger();
    ASSERT_TRUE(isAutostartEnabled(entry));
    const auto written = readFileBytes(entry);
    ASSERT_TRUE(written);
    const std::string program = QCoreApplication::applicationFilePath().toStdString();
    EXPECT_NE(std::string(written->begin(), written->end()).find("\"" + program + "\" /Start"),
              std::string::npos);
    EXPECT_TRUE(autostartItem()->isChecked());

    autostartItem()->trigger();
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_FALSE(autostartItem()->isChecked());
    EXPECT_TRUE(prompter.messages.empty());
}

// The language chosen in the window's menu: stored, and everything open speaks it at once.
TEST_F(KeyweaveDlgTest, SecondLanguageRetextsTheWindowTheAboutDialogAndQtsButtons) {
    simulated.unplug();
    start();
    about.Open();
    // Language 1 is stored as current and switches Qt's own texts too: the platform's "&Yes"
    // becomes "&Sim". Window controls, tooltips and the open About dialog are re-texted at once.
    window.SetLanguage(1);
    EXPECT_EQ(language.CurrentLanguageIndex(), 1);
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Sim"));
    EXPECT_EQ(window.Control(1135)->text().toStdString(), text("PROFILE_1", 1));
    EXPECT_EQ(window.Control(kIdApply)->text().toStdString(), text("PROFILE_APPLY", 1));
    EXPECT_EQ(window.Control(kIdMinimize)->TooltipText().toStdString(),
              text("MAIN_MINIMIZE_PROMPT", 1));
    EXPECT_EQ(about.windowTitle().toStdString(), text("LANG_ABOUT_TITLE", 1));
    // The two languages must differ for this key, or the checks above would pass without any
    // re-texting.
    EXPECT_NE(text("PROFILE_1", 1), text("PROFILE_1", 0));
    window.SetLanguage(0);
    EXPECT_EQ(window.Control(1135)->text().toStdString(), text("PROFILE_1", 0));
    // Going back to language 0 also gives Qt its own texts back.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

// Tooltips come from the language and the web link's tooltip is the link address. Apply and the
// version text start disabled, and OK sits at the skin's CONTROL_OK rectangle.
TEST_F(KeyweaveDlgTest, SkinElementsArePlacedWithTheirTooltipsAndStates) {
    simulated.unplug();
    start();
    EXPECT_EQ(window.Control(kIdHelp)->TooltipText().toStdString(), text("MAIN_HELP_PROMPT"));
    EXPECT_EQ(window.Control(kIdClose)->TooltipText().toStdString(), text("MAIN_CLOSE_PROMPT"));
    EXPECT_EQ(window.Control(kIdWebLink)->TooltipText(), window.LinkAddress());
    EXPECT_FALSE(window.Control(kIdApply)->isEnabled());
    EXPECT_FALSE(window.Control(kIdVersionText)->isEnabled());
    const skin::SkinRect ok = window.Layout().rect("CONTROL_OK");
    EXPECT_EQ(window.Control(kIdOk)->pos(), QPoint(ok.x, ok.y));
    // Setting Modified enables Apply after an event pass.
    window.Modified().set();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.Control(kIdApply)->isEnabled());
}

// Pictures are decoded only when a state is first drawn. After a grab, only normal (1) and the
// selected profile (4) are decoded; hover (2) follows the enter event and repaint on Help, while
// pressed (3) is still never drawn.
TEST_F(KeyweaveDlgTest, PicturesAreDecodedWhenAButtonFirstShowsTheirState) {
    start();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(waitFor([this] { return window.isVisible(); }));
    window.grab();
    const auto decoded = [this](int n) { return window.Images().image(n).IsDecoded(); };
    EXPECT_TRUE(decoded(1));  // normal
    EXPECT_TRUE(decoded(4));  // the selected profile
    EXPECT_FALSE(decoded(2)); // nothing hovered yet
    EXPECT_FALSE(decoded(3)); // nothing pressed yet

    CPngButton* help = window.Control(kIdHelp);
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QCoreApplication::sendEvent(help, &enter);
    help->grab();
    EXPECT_TRUE(decoded(2));
    EXPECT_EQ(help->LastFace(), CPngButton::Hover);
    EXPECT_FALSE(decoded(3));
}

TEST_F(KeyweaveDlgTest, EnterAndEscapeNeverCloseArrowsOnlyInTheEffectSelectorF1Helps) {
    start();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(waitFor([this] { return window.isVisible(); }));
    // Both combo boxes are children of the window and go with it. Only the one registered under
    // kIdEffectCombo is treated as the effect selector.
    auto* effects = new QComboBox(&window);
    auto* other = new QComboBox(&window);
    for (QComboBox* combo : {effects, other}) {
        combo->addItems({"a", "b", "c"});
        combo->show();
    }
    window.RegisterWidget(kIdEffectCombo, effects);

    // Neither closes the window; Enter only presses the button that has the focus.
    QTest::keyClick(window.Control(kIdOk), Qt::Key_Escape);
    QTest::keyClick(other, Qt::Key_Return);
    QTest::keyClick(&window, Qt::Key_Enter);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(effects, Qt::Key_Down);
    EXPECT_EQ(effects->currentIndex(), 0);
    QTest::keyClick(other, Qt::Key_Down);
    EXPECT_EQ(other->currentIndex(), 1);
    // F1 anywhere in the window opens the help page.
    QTest::keyClick(other, Qt::Key_F1);
    ASSERT_EQ(shell.urls.size(), 1u);
    EXPECT_TRUE(shell.urls[0].toLocalFile().endsWith("Help/index.html"));
    // Without a browser the user learns where the page is.
    shell.browser = false;
    QTest::keyClick(other, Qt::Key_F1);
    EXPECT_EQ(prompter.messages,
              std::vector<std::string>{text("HELP_NO_BROWSER") + "\n" +
                                       shell.urls[1].toLocalFile().toStdString()});

    // The window's own dialogs (a file chooser, say) keep Enter and Escape.
    QDialog child(&window);
    child.show();
    QSignalSpy rejected(&child, &QDialog::rejected);
    QTest::keyClick(&child, Qt::Key_Escape);
    EXPECT_EQ(rejected.count(), 1);
}

TEST_F(KeyweaveDlgTest, CancelAndCloseOnlyHide) {
    start();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(waitFor([this] { return window.isVisible(); }));
    window.Control(kIdCancel)->click();
    EXPECT_FALSE(window.isVisible());
    window.ShowMainWindow();
    // close() may refuse or succeed, but either way the window ends hidden and the program keeps
    // running.
    EXPECT_TRUE(window.close() == false || !window.isVisible());
    EXPECT_FALSE(window.isVisible());
    EXPECT_FALSE(window.HasQuit());
}

TEST_F(KeyweaveDlgTest, CompanionRequestsApplyAndRedrawTheGKeys) {
    start();
    ASSERT_TRUE(connected());
    int redraws = 0;
    window.Sync().refreshKeyButtons = [&redraws] { ++redraws; };
    // The G-key refresh request calls Sync().refreshKeyButtons exactly once.
    window.HandleInstanceRequest(app::kGKeyRefreshRequest);
    EXPECT_EQ(redraws, 1);

    window.Modified().set();
    simulated.clearLog();
    // The apply request writes to the keyboard, seen as traffic in the cleared log, and clears
    // Modified; the unknown "NOPE" changes nothing.
    window.HandleInstanceRequest(app::kApplyRequest);
    EXPECT_FALSE(window.Modified().isSet());
    EXPECT_FALSE(simulated.log().empty());
    // Unknown requests are ignored.
    window.HandleInstanceRequest("NOPE");
    EXPECT_FALSE(window.HasQuit());
}

// Another program changed the keyboard: the window reads it again, unless the
// user keeps their unapplied edits when asked.
TEST_F(KeyweaveDlgTest, ChangedKeyboardIsReadAgainOrTheUserIsAsked) {
    struct Case {
        const char* name;
        bool edited;
        bool answer;
        bool asked;
        bool readAgain;
    };
    // With edits, the user is asked; answering no keeps the edits without a read, and yes discards
    // them and reads. The expected Modified value is edited && !answer: only the kept case leaves
    // it set.
    const Case cases[] = {
        {"no edits: read at once", false, false, false, true},
        {"edits kept", true, false, true, false},
        {"edits discarded", true, true, true, true},
    };
    start();
    ASSERT_TRUE(connected());
    ASSERT_TRUE(waitFor([this] { return profile() >= 0; }));
    for (const Case& c : cases) {
        prompter.questions.clear();
        prompter.yes = c.answer;
        if (c.edited) {
            window.Modified().set();
        }
        simulated.clearLog();
        window.HandleInstanceRequest(app::kChangedRequest);
        bool keyTablesRead = false;
        // A read is seen as a host report whose byte 3 is kCmdReadKeyMatrix; the size check keeps
        // shorter reports from being indexed.
        for (const auto& entry : simulated.log()) {
            keyTablesRead = keyTablesRead || (entry.fromHost && entry.bytes.size() > 3 &&
                                              entry.bytes[3] == kCmdReadKeyMatrix);
        }
        EXPECT_EQ(prompter.questions.size(), c.asked ? 1u : 0u) << c.name;
        EXPECT_EQ(keyTablesRead, c.readAgain) << c.name;
        EXPECT_EQ(window.Modified().isSet(), c.edited && !c.answer) << c.name;
        // Cleared so that the next case starts without edits.
        window.Modified().clear();
    }
    // Without a keyboard the next connection reads it anyway.
    simulated.unplug();
    ASSERT_TRUE(waitFor([this] { return link.devicePresent == 0; }));
    window.Modified().set();
    prompter.questions.clear();
    window.HandleInstanceRequest(app::kChangedRequest);
    EXPECT_TRUE(prompter.questions.empty());
    EXPECT_TRUE(window.Modified().isSet());
}

// A keyboard away for a while (the computer suspended, a re-plug) and back:
// with the window shown, hidden, or in the middle of its connection
// sequence. It ends connected, with the image the keyboard holds, and with
// at most one message.
TEST_F(KeyweaveDlgTest, KeyboardAwayForAWhileComesBackToTheSameImage) {
    enum class When { Shown, Hidden, Connecting };
    struct Case {
        const char* name;
        When when;
        // The simulated keyboard unplugs after this many commands, cutting the connection at the
        // first report (1), in the factory table (4) or in the refresh (14).
        int leavesAfterCommands; // connecting: the command after which it goes
    };
    const Case cases[] = {
        {"shown", When::Shown, 0},
        {"hidden", When::Hidden, 0},
        {"connecting, at the first report", When::Connecting, 1},
        {"connecting, in the factory table", When::Connecting, 4},
        {"connecting, in the refresh", When::Connecting, 14},
    };
    // The keyboard holds a configuration of its own, which must survive.
    sim::KeyboardMemory memory = simulated.memory();
    // The keyboard's own key table is changed and serialized, so each case can check that nothing
    // overwrote it.
    memory.keyTables[0][0] = 0x05;
    memory.keyTables[0][1] = 0x02;
    memory.keyTables[0][2] = 0x00;
    simulated.setMemory(memory);
    const auto keyboardBefore = sim::serializeMemory(simulated.memory());

    // The window starts only once, in the first case ("shown"), and later cases run on that same
    // window.
    bool started = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter.messages.clear();
        if (c.when == When::Connecting) {
            simulated.unplug();
            ASSERT_TRUE(waitFor([this] { return link.devicePresent == 0; }));
            simulated.plug();
            simulated.unplugAfterCommands(c.leavesAfterCommands);
        }
        if (!started) {
            start();
            started = true;
        }
        if (c.when != When::Connecting) {
            ASSERT_TRUE(connected());
            if (c.when == When::Hidden) {
                window.hide();
            } else {
                window.ShowMainWindow();
            }
            simulated.unplug();
        }
        // Waits for both sides: the simulator unplugged and the link showing the device absent.
        ASSERT_TRUE(waitFor([this] { return !simulated.plugged() && link.devicePresent == 0; }));
        // Away for a while, with the window's events running as they would.
        const auto back = std::chrono::steady_clock::now() + 1s;
        // waitFor serves as a one-second pump of the window's events while the keyboard is away.
        waitFor([back] { return std::chrono::steady_clock::now() > back; });
        simulated.plug();
        ASSERT_TRUE(connected()) << "present " << link.devicePresent << ", open "
                                 << link.interfaceOpen << ", icon " << window.TrayIconId()
                                 << ", plugged " << simulated.plugged();
        ASSERT_TRUE(waitFor([this] { return profile() >= 0; }));

        // At most one message, the keyboard's memory unchanged, and the window's configuration
        // file byte-equal to a fresh read.
        EXPECT_LE(prompter.messages.size(), 1u);
        EXPECT_EQ(sim::serializeMemory(simulated.memory()), keyboardBefore)
            << "nothing was written to the keyboard";
        // What the window shows is what a fresh read of the keyboard gives.
        const auto fresh = dir / "fresh.cfg";
        ASSERT_EQ(ReadConfigurationFromKeyboard(window.Sync(), fresh), 1);
        EXPECT_EQ(readFileBytes(fresh, 1 << 20),
                  readFileBytes(window.Sync().configFile(), 1 << 20));
    }
}

TEST_F(KeyweaveDlgTest, TimersDriveThePreviewAndTheBusyPicture) {
    simulated.unplug();
    std::vector<bool> steps;
    // The preview hook is set before start. With previewWanted empty, the timer runs even without
    // a keyboard: the first step resets and the next ones do not.
    window.Hooks().previewStep = [&steps](bool reset) { steps.push_back(reset); };
    start();
    EXPECT_TRUE(waitFor([&steps] { return steps.size() >= 3; }));
    EXPECT_TRUE(steps[0]);
    EXPECT_FALSE(steps[1]);
    EXPECT_FALSE(steps[2]);

    QWidget* busy = window.Widget(kIdBusyPicture);
    ASSERT_NE(busy, nullptr);
    // The busy animation starts from another thread and becomes visible after events run. Stopping
    // it on the window's thread hides the picture at once.
    std::thread([this] { window.StartBusyAnimation(); }).join();
    EXPECT_TRUE(waitFor([busy] { return busy->isVisibleTo(busy->parentWidget()); }));
    window.StopBusyAnimation();
    EXPECT_FALSE(busy->isVisibleTo(busy->parentWidget()));
}

TEST_F(KeyweaveDlgTest, QuitSequenceJoinsTheDeviceThreadsAndReleasesTheImages) {
    start();
    ASSERT_TRUE(connected());
    about.Open();
    QSignalSpy ended(&window, &CKeyweaveDlg::Ended);
    // The KILL request runs the quit sequence: Ended fires once, the instance lock is released,
    // About closes, the tray icon id drops to 0, and both images are freed.
    window.HandleInstanceRequest(app::kKillRequest);
    EXPECT_EQ(ended.size(), 1);
    EXPECT_TRUE(released);
    EXPECT_FALSE(about.IsOpen());
    EXPECT_EQ(window.TrayIconId(), 0);
    {
        std::lock_guard lock(config.lock);
        EXPECT_EQ(config.block, nullptr);
        EXPECT_TRUE(config.macros.empty());
    }
    {
        std::lock_guard lock(deviceImage.lock);
        EXPECT_EQ(deviceImage.block, nullptr);
    }
    // Nobody talks to the keyboard any more, whatever happens to it.
    simulated.clearLog();
    simulated.unplug();
    simulated.plug();
    QThread::msleep(100);
    QCoreApplication::processEvents();
    EXPECT_TRUE(simulated.log().empty());
    // Later requests find a program that has ended.
    window.HandleInstanceRequest(app::kOpenRequest);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ended.size(), 1);
}

} // namespace
} // namespace kw::gui
