// keyweave as a user starts it: one instance per user, "/Kill", the
// screenshot run, with exit codes. Each test has its own runtime folder.

#include "gui/skin/test_application.h"
#include "testsupport/temp_dir.h"

#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QThread>
#include <chrono>
#include <fstream>

namespace kw::app {
namespace {

using namespace std::chrono_literals;

// Each test runs the built keyweave binary with XDG runtime, config and data folders inside its
// own temporary folder. This keeps each test's instances, sockets and settings apart from other
// tests and from the user's.
class KeyweaveProcessTest : public gui::testing::WidgetTest {
protected:
    KeyweaveProcessTest() {
        std::filesystem::create_directories(dir / "run");
        // As the login manager makes it; Qt warns on stderr about anything else.
        std::filesystem::permissions(dir / "run", std::filesystem::perms::owner_all);
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir / "run").string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((dir / "config").string()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString((dir / "data").string()));
        // The offscreen platform lets windows be made without a display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    }
    ~KeyweaveProcessTest() override {
        // Processes a test left running are killed and reaped, so none outlasts the fixture.
        for (auto& process : running) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }
    QProcess& launch(const QStringList& arguments) {
        // unique_ptr keeps each QProcess at a fixed address while the vector grows, so references
        // returned earlier stay valid.
        running.push_back(std::make_unique<QProcess>());
        QProcess& process = *running.back();
        process.setProcessEnvironment(environment);
        process.start(QString::fromStdString((kw::testing::programFolder() / "keyweave").string()),
                      arguments);
        EXPECT_TRUE(process.waitForStarted(5000));
        return process;
    }
    // The exit code of a run that must end by itself.
    int run(const QStringList& arguments) {
        QProcess& process = launch(arguments);
        EXPECT_TRUE(process.waitForFinished(15000)) << arguments.join(' ').toStdString();
        // A crash or kill gives -1, which no test expects, so it cannot pass for a real exit code.
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
    bool listening() const {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // The socket file appearing is taken as the sign that the first instance holds the lock
        // and can answer. It is polled every 20 ms for up to 10 s.
        while (!std::filesystem::exists(dir / "run" / "keyweave" / "keyweave.socket")) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            QThread::msleep(20);
        }
        return true;
    }

    kw::testing::TempDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> running;
};

TEST_F(KeyweaveProcessTest, SecondStartHandsOverAndKillEndsTheFirst) {
    QProcess& first = launch({"--simulate", "/START"});
    ASSERT_TRUE(listening());
    // The second start hands its request over and ends with 0 while the first keeps running.
    EXPECT_EQ(run({"--simulate"}), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // "/kill" comes first, so the "/Start" after it is never acted on.
    EXPECT_EQ(run({"/kill", "/Start"}), 0);
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);

    // The lock went with it: the next start is a first instance again.
    QProcess& next = launch({"--simulate"});
    ASSERT_TRUE(listening());
    EXPECT_EQ(run({"/Kill"}), 0);
    ASSERT_TRUE(next.waitForFinished(10000));
    EXPECT_EQ(next.exitCode(), 0);
}

TEST_F(KeyweaveProcessTest, KillWithNothingRunningEndsWithoutStartingAnInstance) {
    EXPECT_EQ(run({"/Kill", "--simulate"}), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "run" / "keyweave" / "keyweave.socket"));
}

TEST_F(KeyweaveProcessTest, AKilledInstanceDoesNotBlockTheNextStart) {
    QProcess& crashed = launch({"--simulate", "/Start"});
    ASSERT_TRUE(listening());
    // QProcess::kill ends the process without its own clean-up, leaving behind whatever the lock
    // left.
    crashed.kill();
    ASSERT_TRUE(crashed.waitForFinished(5000));
    QProcess& next = launch({"--simulate", "/Start"});
    QThread::msleep(300);
    // Still running after 300 ms means the new process became the first instance, rather than
    // handing over and ending.
    EXPECT_EQ(next.state(), QProcess::Running);
    EXPECT_EQ(run({"/Kill"}), 0);
    ASSERT_TRUE(next.waitForFinished(10000));
}

TEST_F(KeyweaveProcessTest, ScreenshotRendersTheConnectedWindow) {
    const std::filesystem::path file = dir / "window.png";
    EXPECT_EQ(run({"--simulate", "--screenshot", QString::fromStdString(file.string())}), 0);
    const QImage shot(QString::fromStdString(file.string()));
    ASSERT_FALSE(shot.isNull());
    const QImage background(QString::fromStdString(
        (kw::testing::programFolder() / "Skins" / "main_background.bmp").string()));
    ASSERT_FALSE(background.isNull());
    // The window image is compared with the skin's background bitmap by size only.
    EXPECT_EQ(shot.size(), background.size());
}

TEST_F(KeyweaveProcessTest, HelpAndVersionAnswerWithoutADisplayAndEndWithZero) {
    // With no display and xcb forced, Qt could not start, so exit code 0 shows these options are
    // answered before QApplication is made.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.insert("QT_QPA_PLATFORM", "xcb");
    for (const auto& [option, begins] :
         {std::pair{"--help", "Usage: keyweave "}, std::pair{"-h", "Usage: keyweave "},
          std::pair{"--version", "keyweave 0."}}) {
        QProcess& process = launch({QString::fromLatin1(option)});
        ASSERT_TRUE(process.waitForFinished(15000)) << option;
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << option;
        EXPECT_EQ(process.exitCode(), 0) << option;
        EXPECT_TRUE(process.readAllStandardOutput().startsWith(begins)) << option;
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "run" / "keyweave")) << "no instance was started";
}

TEST_F(KeyweaveProcessTest, AnUnknownOptionIsOneLineOnStderrAndAUsageCode) {
    QProcess& process = launch({"--simulate", "--frobnicate"});
    ASSERT_TRUE(process.waitForFinished(15000));
    EXPECT_EQ(process.exitCode(), 2);
    const QByteArray err = process.readAllStandardError();
    // Exactly one line goes to stderr, and the exit code is 2.
    EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("unknown option --frobnicate")) << err.toStdString();
    // Qt's own options still reach Qt.
    EXPECT_EQ(run({"-platform", "offscreen", "--simulate", "--screenshot",
                   QString::fromStdString((dir / "qt.png").string())}),
              0);
}

TEST_F(KeyweaveProcessTest, BadOptionsAndStateFilesEndWithUsageCode) {
    EXPECT_EQ(run({"--hid-root"}), 2);
    const std::filesystem::path state = dir / "not-a-state";
    { std::ofstream(state) << "hello"; }
    // "hello" is not a state file, so loading it fails with code 2. --screenshot keeps this run
    // out of the instance handling.
    EXPECT_EQ(run({"--simulate=" + QString::fromStdString(state.string()), "--screenshot",
                   QString::fromStdString((dir / "x.png").string())}),
              2);
}

} // namespace
} // namespace kw::app
