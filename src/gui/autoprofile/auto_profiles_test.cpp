// The automatic profiles in the real window on the simulated keyboard, with a
// focus source the test drives: settled switches with the profile button's
// redraw, the waits for editors, edits, a busy or absent keyboard, the bus
// interface on a private bus, and the dialog.

#include "gui/autoprofile/auto_profiles.h"
#include "gui/autoprofile/keyweave_dlg_auto_profile.h"
#include "gui/mainwnd/simulated_window_test_fixture.h"
#include "gui/skin/readable_texts_for_test.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <future>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <thread>

namespace kw::gui {
namespace {

using namespace std::chrono_literals;

// A focus source the test tells what is in front.
class ScriptedFocusSource : public FocusSource {
public:
    // The source reports itself as a bus-fed desktop kind. Start and Stop change only its state,
    // and Report is driven by the test. A call is accepted only from the unique name stored in
    // `shell`; while `shell` is empty, no bus caller matches.
    ScriptedFocusSource() : FocusSource(FocusSourceKind::KWin) {}
    void Start() override { setState(State::Running); }
    void Stop() override { setState(State::Stopped); }
    bool AcceptsCallFrom(const QString& sender) const override { return sender == shell; }
    // The problem text is the one the dialog test expects to find in the focus line's tooltip.
    void Lose() { setState(State::Lost, QStringLiteral("KWin left the session bus")); }
    QString shell;
};

// A session bus of the test's own.
class PrivateBus {
public:
    // The daemon prints its address on the first line. If it cannot start, or prints nothing
    // within five seconds, address_ stays empty, available() is false and the bus test skips
    // itself.
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000)) {
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        }
    }
    ~PrivateBus() {
        // Each named connection is dropped before the daemon is killed.
        for (const QString& name : names_) {
            QDBusConnection::disconnectFromBus(name);
        }
        daemon_.kill();
        daemon_.waitForFinished();
    }
    bool available() const { return !address_.isEmpty(); }
    QDBusConnection connect(const QString& name) {
        // The name is recorded so the destructor can disconnect it; the test uses distinct names
        // for the program, the desktop and an unknown caller.
        names_.append(name);
        return QDBusConnection::connectToBus(address_, name);
    }

private:
    QProcess daemon_;
    QString address_;
    QStringList names_;
};

// Hears the bus signal the way any client does.
class ProfileListener : public QObject {
    Q_OBJECT
public:
    explicit ProfileListener(std::function<void(int)> heard) : heard_(std::move(heard)) {}
public slots:
    // A slot so the string-based SLOT(changed(int)) connection can find it; the moc include at the
    // end of the file supplies it.
    void changed(int profile) { heard_(profile); }

private:
    std::function<void(int)> heard_;
};

class AutoProfilesTest : public testing::SimulatedWindowTest {
protected:
    // The default is a connection under an empty name, which is not connected, so tests without a
    // private bus never register anything. The device must be present before the switcher reads
    // its conditions.
    void start(QDBusConnection bus = QDBusConnection(QString())) {
        startWithParts();
        ASSERT_TRUE(waitFor([this] { return link.devicePresent == 1; }));
        auto scripted = std::make_unique<ScriptedFocusSource>();
        source = scripted.get();
        autoProfiles = std::make_unique<CAutoProfiles>(window, *parts, std::move(scripted), bus);
    }
    // noRule defaults to staying on the current profile. Store must succeed, or the test stops
    // here.
    void rules(std::vector<AutoProfileRule> list, int noRule = kStayOnProfile) {
        AutoProfileSettings settings;
        settings.enabled = true;
        settings.noRuleProfile = noRule;
        settings.rules = std::move(list);
        ASSERT_TRUE(autoProfiles->Switcher().Store(settings));
    }
    // Reads what the simulated keyboard itself holds, not what the window shows.
    int keyboardProfile() const { return simulated.memory().info.activeProfile(); }
    int markedProfile() {
        // The three controls have consecutive ids, so subtracting the first gives profile 0, 1 or
        // 2; -1 means none is selected.
        for (int id : {1135, 1136, 1137}) {
            if (window.Control(id)->IsSelected()) {
                return id - 1135;
            }
        }
        return -1;
    }
    std::string trayTip() { return window.Tray().Tooltip().toStdString(); }

    ScriptedFocusSource* source = nullptr;
    std::unique_ptr<CAutoProfiles> autoProfiles;
};

TEST_F(AutoProfilesTest, TheApplicationInFrontSwitchesTheKeyboardAndTheMarks) {
    start();
    rules({{"game", "", 2}, {"webbrowser", "*ClipTube*", 1}});
    QSignalSpy switched(&autoProfiles->Switcher(), &CAutoProfileSwitcher::Switched);

    source->Report({"Game", "Level 1"});
    // The rule "game" matches the reported "Game", so the test expects application matching to
    // ignore case here.
    ASSERT_TRUE(waitFor([&] { return keyboardProfile() == 2 && markedProfile() == 2; }));
    EXPECT_NE(trayTip().find("Profile 3"), std::string::npos) << trayTip();
    source->Report({"webbrowser", "Music - ClipTube"});
    ASSERT_TRUE(waitFor([&] { return keyboardProfile() == 1 && markedProfile() == 1; }));
    // No rule and "stay": the keyboard stays; Keyweave's own window switches nothing.
    source->Report({"paintapp", ""});
    source->Report({"keyweave", "Keyweave"});
    // Long enough for any pending settle to fire, so a late third switch would show in the count.
    QTest::qWait(300);
    EXPECT_EQ(keyboardProfile(), 1);
    EXPECT_EQ(switched.count(), 2);
}

TEST_F(AutoProfilesTest, AltTabThroughManyWindowsSwitchesOnceToWhereTheFocusRests) {
    start();
    // Every window including "other" has a target: a goes to 1, b to 2, c to 0 and anything else
    // to 1. Only where the focus stops may switch.
    rules({{"a", "", 1}, {"b", "", 2}, {"c", "", 0}}, 1);
    QSignalSpy switched(&autoProfiles->Switcher(), &CAutoProfileSwitcher::Switched);
    // The reports come 30 ms apart, so the focus never settles until the last "b", which gives
    // exactly one switch to profile 2.
    for (const char* app : {"a", "b", "c", "other", "a", "b"}) {
        source->Report({app, ""});
        QTest::qWait(30);
    }
    ASSERT_TRUE(waitFor([&] { return keyboardProfile() == 2; }));
    QTest::qWait(300);
    EXPECT_EQ(switched.count(), 1);
}

TEST_F(AutoProfilesTest, UnappliedEditsMakeTheSwitchWaitUntilTheyAreAppliedOrDropped) {
    start();
    rules({{"game", "", 2}});
    // Setting the flag is what the conditions callback reads as unapplied edits.
    window.Sync().modified.set(); // an edit not yet applied
    source->Report({"game", ""});
    ASSERT_TRUE(waitFor([&] { return autoProfiles->Switcher().WaitingForUser(); }));
    QTest::qWait(300);
    EXPECT_EQ(keyboardProfile(), 0);
    EXPECT_NE(trayTip().find("wait"), std::string::npos) << trayTip();
    // Clearing the flag notifies the subscription, which queues Reconsider, and the waiting switch
    // then goes ahead.
    window.Sync().modified.clear(); // applied or dropped
    ASSERT_TRUE(waitFor([&] { return keyboardProfile() == 2; }));
    EXPECT_EQ(trayTip().find("wait"), std::string::npos) << trayTip();
}

TEST_F(AutoProfilesTest, ABusyKeyboardIsSwitchedOnceItIsFree) {
    start();
    rules({{"game", "", 2}});
    // Another program holds the keyboard for a while.
    std::promise<void> held;
    std::promise<void> release;
    // The thread takes the transport's sequence lock and keeps it until release is fulfilled.
    // `held` makes sure the lock is taken before the report arrives.
    std::thread other([&] {
        KeyboardLockGuard guard(window.DeviceTransport().sequenceLock());
        held.set_value();
        release.get_future().wait();
    });
    held.get_future().wait();
    source->Report({"game", ""});
    // The switch waits on the worker thread while the window's event loop keeps running, and the
    // keyboard stays on 0.
    QTest::qWait(400);
    EXPECT_EQ(keyboardProfile(), 0);
    // Once the lock is free, the worker writes, and the switched callback marks profile 2 in the
    // window.
    release.set_value();
    other.join();
    EXPECT_TRUE(waitFor([&] { return keyboardProfile() == 2 && markedProfile() == 2; }));
}

TEST_F(AutoProfilesTest, AnAbsentKeyboardTakesTheRuleWhenItReturns) {
    start();
    rules({{"game", "", 2}});
    simulated.unplug();
    ASSERT_TRUE(waitFor([&] { return link.devicePresent == 0; }));
    // Reported while the device is absent, so the switch cannot happen yet.
    source->Report({"game", ""});
    QTest::qWait(300);
    // Plugging back leads to a refresh. The afterRefresh hook calls KeyboardRefreshed, and the
    // remembered "game" takes its rule.
    simulated.plug();
    EXPECT_TRUE(waitFor([&] { return keyboardProfile() == 2; }));
}

TEST_F(AutoProfilesTest, TheCommandLinesChangesAreTakenAtOnce) {
    start();
    // The focus is known before any rule exists. Reloading alone must then switch to the new
    // rule's profile.
    source->Report({"game", ""});
    AutoProfileSettings settings;
    settings.enabled = true;
    settings.rules = {{"game", "", 1}};
    // The rules are written straight to the store, as the command line would, so the switcher sees
    // them only through HandleRequest.
    SettingsStore store(SettingsStore::defaultPath());
    ASSERT_TRUE(saveAutoProfiles(store, settings));
    autoProfiles->HandleRequest(app::kAutoProfilesRequest);
    EXPECT_TRUE(waitFor([&] { return keyboardProfile() == 1; }));
    const auto answer = autoProfiles->Answer(app::kFocusRequest);
    ASSERT_TRUE(answer);
    EXPECT_NE(answer->indexOf("\"appId\":\"game\""), -1) << answer->toStdString();
    // Any request other than the focus query yields no answer.
    EXPECT_FALSE(autoProfiles->Answer("OPEN"));
}

TEST_F(AutoProfilesTest, TheBusInterfaceChecksEveryCall) {
    PrivateBus bus;
    if (!bus.available()) {
        GTEST_SKIP() << "no dbus-daemon to run a private bus";
    }
    // Uses the private bus so registering the name cannot clash with a running copy on the real
    // session bus.
    start(bus.connect(QStringLiteral("keyweave")));
    ASSERT_TRUE(autoProfiles->Bus().IsRegistered());
    rules({{"game", "", 2}});
    QDBusConnection shell = bus.connect(QStringLiteral("shell"));
    QDBusConnection stranger = bus.connect(QStringLiteral("stranger"));
    // The shell connection's unique name is the only sender the scripted source accepts.
    source->shell = shell.baseService();
    // Calls made without introspection: the service runs on this very thread.
    const auto call = [&](QDBusConnection& from, const QString& method, QVariantList args) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            QString::fromLatin1(app::kBusName), QString::fromLatin1(app::kBusPath),
            QString::fromLatin1(app::kBusInterface), method);
        message.setArguments(args);
        QDBusPendingCall pending = from.asyncCall(message);
        waitFor([&] { return pending.isFinished(); });
        return pending.reply();
    };
    const auto errorOf = [&](QDBusConnection& from, const QString& method, QVariantList args) {
        const QDBusMessage reply = call(from, method, std::move(args));
        return reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QString();
    };
    const QString error = QStringLiteral("org.example.keyweave.Keyweave1.Error.");
    const QString activated = QStringLiteral("WindowActivated");
    const QString set = QStringLiteral("SetActiveProfile");

    EXPECT_EQ(errorOf(stranger, activated, {QStringLiteral("game"), QString()}),
              error + QStringLiteral("NotFocusSource"));
    // The test expects an overlong application id and one with a line break to be refused as
    // InvalidArgument before they reach the source.
    EXPECT_EQ(errorOf(shell, activated, {QString(300, QLatin1Char('a')), QString()}),
              error + QStringLiteral("InvalidArgument"));
    EXPECT_EQ(errorOf(shell, activated, {QStringLiteral("ga\nme"), QString()}),
              error + QStringLiteral("InvalidArgument"));
    // With one argument missing, no method matches the call's signature, so D-Bus itself answers
    // UnknownMethod.
    EXPECT_EQ(errorOf(shell, activated, {QStringLiteral("game")}),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    // With three profiles, only 0 to 2 are valid, so both 3 and -1 are refused. A string argument
    // does not match the int signature.
    EXPECT_EQ(errorOf(stranger, set, {3}), error + QStringLiteral("InvalidArgument"));
    EXPECT_EQ(errorOf(stranger, set, {-1}), error + QStringLiteral("InvalidArgument"));
    EXPECT_EQ(errorOf(stranger, set, {QStringLiteral("one")}),
              QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
    // None of the refused calls reached the keyboard.
    EXPECT_EQ(keyboardProfile(), 0);

    QList<int> changed;
    ProfileListener listener([&](int profile) { changed.append(profile); });
    ASSERT_TRUE(
        stranger.connect(QString::fromLatin1(app::kBusName), QString::fromLatin1(app::kBusPath),
                         QString::fromLatin1(app::kBusInterface),
                         QStringLiteral("ActiveProfileChanged"), &listener, SLOT(changed(int))));
    // An accepted report from the shell switches the keyboard to profile 2, and the change is
    // announced by the ActiveProfileChanged signal the listener hears.
    EXPECT_EQ(errorOf(shell, activated, {QStringLiteral("game"), QStringLiteral("Level 1")}),
              QString());
    ASSERT_TRUE(waitFor([&] { return keyboardProfile() == 2 && !changed.isEmpty(); }));
    EXPECT_EQ(changed.last(), 2);
    // The unknown caller may still ask for a profile, since that handler checks no sender.
    EXPECT_EQ(errorOf(stranger, set, {1}), QString());
    ASSERT_TRUE(waitFor([&] { return keyboardProfile() == 1; }));
    EXPECT_EQ(call(stranger, QStringLiteral("GetActiveProfile"), {}).arguments().value(0).toInt(),
              1);
    // With edits pending, the switch waits, and the call is refused as Editing.
    window.Sync().modified.set();
    EXPECT_EQ(errorOf(stranger, set, {0}), error + QStringLiteral("Editing"));
    // The interface tells what it offers.
    QDBusMessage introspect = QDBusMessage::createMethodCall(
        QString::fromLatin1(app::kBusName), QString::fromLatin1(app::kBusPath),
        QStringLiteral("org.freedesktop.DBus.Introspectable"), QStringLiteral("Introspect"));
    QDBusPendingCall pending = stranger.asyncCall(introspect);
    waitFor([&] { return pending.isFinished(); });
    const QString xml = pending.reply().arguments().value(0).toString();
    EXPECT_TRUE(xml.contains(QStringLiteral("org.example.keyweave.Keyweave1")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("WindowActivated")));
}

TEST_F(AutoProfilesTest, TheDialogEditsTheRulesAndRefusesBadOnes) {
    start();
    source->Report({"org.example.WebBrowser", "Music - ClipTube"});
    autoProfiles->SetWhileDialogOpen([&](CKeyweave_DlgAutoProfile& dialog) {
        auto* app = static_cast<QLineEdit*>(dialog.Control(autoprofile::kAppEdit));
        auto* pattern = static_cast<QLineEdit*>(dialog.Control(autoprofile::kPatternEdit));
        auto* profile = static_cast<QComboBox*>(dialog.Control(autoprofile::kProfileCombo));
        // Nothing typed: refused, and the dialog says what to do.
        EXPECT_FALSE(dialog.AddRule());
        EXPECT_TRUE(dialog.Message().contains(QStringLiteral("Add a rule for it")))
            << dialog.Message().toStdString();
        dialog.TakeFocusedApplication();
        EXPECT_EQ(app->text(), QStringLiteral("org.example.WebBrowser"));
        // A pattern ending in a backslash is refused.
        pattern->setText(QStringLiteral("ends\\"));
        EXPECT_FALSE(dialog.AddRule());
        pattern->setText(QStringLiteral("*ClipTube*"));
        profile->setCurrentIndex(2);
        EXPECT_TRUE(dialog.AddRule());
        app->setText(QStringLiteral("code"));
        pattern->clear();
        profile->setCurrentIndex(0);
        EXPECT_TRUE(dialog.AddRule());
        EXPECT_EQ(dialog.List().rowCount(), 2);
        dialog.List().selectRow(1);
        // Moving row 1 up puts "code" first, and a second move fails because the row is already at
        // the top.
        EXPECT_TRUE(dialog.MoveRule(-1));
        EXPECT_FALSE(dialog.MoveRule(-1));
        // Choice 2 is stored as noRuleProfile 1, as checked after the dialog closes.
        dialog.SetNoRuleChoice(2);
        dialog.SetEnabled(true);
        dialog.List().selectRow(1);
        // Saving row 1, now the browser rule, changes its profile from 2 to 1, as the expected
        // list shows.
        profile->setCurrentIndex(1);
        EXPECT_TRUE(dialog.SaveRule());
        dialog.accept();
    });
    autoProfiles->OpenDialog();
    const LoadedAutoProfiles stored = loadAutoProfiles(SettingsStore(SettingsStore::defaultPath()));
    const std::vector<AutoProfileRule> expected = {{"code", "", 0},
                                                   {"org.example.WebBrowser", "*ClipTube*", 1}};
    EXPECT_EQ(stored.settings.rules, expected);
    EXPECT_EQ(stored.settings.noRuleProfile, 1);
    EXPECT_TRUE(stored.settings.enabled);
    // Switched on with the dialog: the application in front takes its rule.
    EXPECT_TRUE(waitFor([&] { return keyboardProfile() == 1; }));
}

TEST_F(AutoProfilesTest, ALostSourceIsSaidInTheDialog) {
    start();
    rules({});
    // The lost state and its reason must reach the dialog's focus line.
    source->Lose();
    autoProfiles->SetWhileDialogOpen([&](CKeyweave_DlgAutoProfile& dialog) {
        const auto* line = static_cast<QLabel*>(dialog.Control(autoprofile::kFocusText));
        // Cut to the line's width; the tooltip holds all of it.
        EXPECT_TRUE(line->toolTip().contains(QStringLiteral("KWin left the session bus")))
            << line->toolTip().toStdString();
        EXPECT_TRUE(line->text().startsWith(QStringLiteral("The desktop stopped telling")))
            << line->text().toStdString();
        // With no working source, no application in front can be offered for a new rule.
        EXPECT_FALSE(dialog.Control(autoprofile::kAddForFocus)->isEnabled());
        dialog.accept();
    });
    autoProfiles->OpenDialog();
}

// As every window: each text fits its place and each captionless control has
// a tip, in both languages.
TEST_F(AutoProfilesTest, TheDialogReadsWellInBothLanguages) {
    start();
    // Indices 0 and 1 are the two languages. The last line resets the language so later tests
    // start from the first one.
    for (const int index : {0, 1}) {
        window.SetLanguage(index);
        bool opened = false;
        autoProfiles->SetWhileDialogOpen([&](CKeyweave_DlgAutoProfile& dialog) {
            opened = true;
            EXPECT_THAT(testing::OverflowingTexts(dialog), ::testing::IsEmpty()) << index;
            EXPECT_THAT(testing::ControlsWithoutTips(dialog), ::testing::IsEmpty()) << index;
            dialog.reject();
        });
        autoProfiles->OpenDialog();
        EXPECT_TRUE(opened);
    }
    window.SetLanguage(0);
}

} // namespace
} // namespace kw::gui

#include "auto_profiles_test.moc"
