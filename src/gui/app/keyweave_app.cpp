/*
 * Runs the whole GUI process. It finds the program files, parses the command line, and settles the
 * single instance: either the request goes to a running instance through SingleInstance::send, or
 * this process takes the lock and starts the key daemon. It then builds the main window with its
 * parts and automatic profiles and runs Qt's event loop. Screenshot and measuring runs skip the
 * instance handling and end themselves through a polling timer once the keyboard shows. The
 * window's block closes before the simulated keyboard's state is saved.
 */
#include "gui/app/keyweave_app.h"

#include "core/base/program_files.h"
#include "core/base/settings_store.h"
#include "core/config/config_image.h"
#include "core/config/data_folder.h"
#include "core/device/device_link_state.h"
#include "core/skin/language.h"
#include "core/skin/skin_keys.h"
#include "gui/app/about_dlg.h"
#include "gui/app/qt_prompter.h"
#include "gui/app/resident_memory.h"
#include "gui/app/shell_actions.h"
#include "gui/app/single_instance.h"
#include "gui/app/startup_trace.h"
#include "gui/autoprofile/auto_profiles.h"
#include "gui/mainwnd/keyweave_dlg.h"
#include "gui/mainwnd/main_window_parts.h"
#include "sim/keyboard_backend.h"

#include <QAbstractButton>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace kw::app {

namespace {

constexpr char kDaemonName[] = "keyweave-keyd";
// A first instance that is still starting needs a moment before it answers;
// a hung one is given up on after a few seconds.
constexpr std::chrono::seconds kDeliverDeadline{5};
// Each send attempt may wait this long for an answer; kSendRetryMs is the pause between failed
// attempts.
constexpr int kSendTimeoutMs = 1000;
constexpr unsigned long kSendRetryMs = 100;
constexpr std::chrono::seconds kScreenshotDeadline{20};

// fflush(nullptr) flushes every C output stream, because std::_Exit ends the process without
// atexit handlers, static destructors or stream flushing. The window receives this function as the
// context's exit callback.
void exitProcessNow(int code) {
    std::fflush(nullptr);
    std::_Exit(code);
}

bool deliver(const QString& folder, const QByteArray& request) {
    // The deadline is checked only after a failed send, so the wait can pass 5 s by about one send
    // timeout. Sends that each time out after 1000 ms give roughly five attempts.
    const auto deadline = std::chrono::steady_clock::now() + kDeliverDeadline;
    while (!SingleInstance::send(folder, request, kSendTimeoutMs)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        QThread::msleep(kSendRetryMs);
    }
    return true;
}

// Waits until the keyboard is connected and the window shows it, then writes
// the window as a PNG and/or prints the start-up figures, and quits.
void finishWhenReady(gui::CKeyweaveDlg& window, DeviceLinkState& link, const CommandLine& line,
                     int& exitCode) {
    // The timer is parented to the window, so Qt deletes it with the window. The lambda holds
    // references to line, link and exitCode, which live in InitInstance beyond the window's block.
    auto* poll = new QTimer(&window);
    const auto deadline = std::chrono::steady_clock::now() + kScreenshotDeadline;
    QObject::connect(
        poll, &QTimer::timeout, &window, [&window, &link, &line, &exitCode, poll, deadline] {
            // Started with "/Start" the window stays in the tray; open it as the tray would.
            if (link.devicePresent == 1 && window.InitDoneFlag() && !window.isVisible()) {
                window.ShowMainWindow();
            }
            // Ready needs all three: devicePresent equal to 1, the window visible, and its
            // initialisation done.
            const bool ready =
                link.devicePresent == 1 && window.isVisible() && window.InitDoneFlag();
            if (ready) {
                StartupMark("connected and shown");
            }
            // Each tick before ready returns here. Once 20 s have passed, the rest runs a single
            // time with ready false.
            if (!ready && std::chrono::steady_clock::now() < deadline) {
                return;
            }
            poll->stop();
            if (!ready) {
                std::fprintf(stderr, "keyweave: the keyboard did not connect in time\n");
                exitCode = 1;
            } else {
                // Grabbing paints every control once, as the screen would.
                const QPixmap shot = window.grab();
                StartupMark("painted");
                // The PNG is written only when a file was asked for; a measuring run alone grabs
                // just to reach the "painted" mark.
                if (line.screenshot && !shot.save(qtPath(*line.screenshot), "PNG")) {
                    std::fprintf(stderr, "keyweave: cannot write %s\n",
                                 line.screenshot->string().c_str());
                    exitCode = 1;
                }
                if (line.measureStartup) {
                    std::printf(
                        "buttons=%lld rss_kib=%ld peak_kib=%ld\n",
                        static_cast<long long>(window.findChildren<QAbstractButton*>().size()),
                        residentMemoryKib(), peakResidentMemoryKib());
                    std::fflush(stdout);
                }
            }
            // Both outcomes hide the window and call QuitSequence. exitCode stays 0 only if
            // neither the connection nor the save failed above.
            window.hide();
            window.QuitSequence();
        });
    // Polls every 5 ms.
    poll->start(5);
}

} // namespace

AppPaths AppPaths::fromFolders(const std::filesystem::path& executableFolder,
                               const std::filesystem::path& folder) {
    AppPaths paths;
    paths.programFolder = folder;
    paths.helpFolder = folder / "Help";
    paths.mainSkinFile =
        folder / std::string(skin::kSkinsFolder) / std::string(skin::kMainSkinFile);
    // A program, so it stays beside the executable when installed.
    paths.daemonPath = executableFolder / kDaemonName;
    return paths;
}

CKeyweaveApp::CKeyweaveApp(QApplication& application, std::vector<std::string> arguments)
    : application_(application), arguments_(std::move(arguments)) {}

bool CKeyweaveApp::settleInstance(const CommandLine& line, SingleInstance& instance,
                                  std::atomic<int>& firstPresenceHandled) {
    const QString folder = SingleInstance::defaultFolder();
    // Reset first, then set to 1 by each "/Start" met before any "/Kill". It is
    // link.firstPresenceHandled, so the window reads the result.
    firstPresenceHandled = 0;
    // Switches are taken in the order given, and the first "/Kill" decides. {"/Start", "/Kill"}
    // sets the flag and then ends; {"/Kill", "/Start"} ends at once.
    for (const InstanceSwitch s : line.switches) {
        if (s == InstanceSwitch::Kill) {
            // Whether or not an instance ran, "/Kill" never starts one.
            if (!instance.acquire()) {
                deliver(folder, kKillRequest);
            }
            return true;
        }
        firstPresenceHandled = 1;
    }
    // Acquiring makes this the first instance, and the caller carries on. Otherwise the running
    // one is asked to open its window, and this process ends with 0 even when that request went
    // unanswered.
    if (instance.acquire()) {
        return false;
    }
    if (!deliver(folder, kOpenRequest)) {
        std::fprintf(stderr, "keyweave: another instance holds %s but does not answer\n",
                     folder.toLocal8Bit().constData());
    }
    return true;
}

int CKeyweaveApp::InitInstance() {
    // The window hides to the notification area, so closing it must not end the process. The run
    // ends instead through the window's Ended signal, queued to quit below.
    application_.setQuitOnLastWindowClosed(false);
    const std::filesystem::path executableFolder =
        QCoreApplication::applicationDirPath().toStdString();
    const ProgramFilesSearch programFiles = findProgramFiles(executableFolder);
    if (!programFiles.folder) {
        // Without its skin the program cannot draw a window: the designed
        // silent end, with one line for whoever started it by hand.
        std::fprintf(stderr, "keyweave: no program files (skin, language files) in %s\n",
                     searchedFoldersText(programFiles).c_str());
        // This check comes before the command line is parsed, so without program files even a bad
        // option ends here with 0.
        return 0;
    }
    const AppPaths paths = AppPaths::fromFolders(executableFolder, *programFiles.folder);
    const CommandLine line = parseCommandLine(arguments_);
    if (!line.error.empty()) {
        std::fprintf(stderr, "keyweave: %s (see keyweave --help)\n", line.error.c_str());
        // Exit code 2 marks a usage error, the same code an unreadable state file gets below.
        return 2;
    }

    SettingsStore settings(SettingsStore::defaultPath());
    Language language(paths.programFolder, settings);
    // The two configuration images with their locks outlive the window.
    ConfigImage config;
    DeviceImage deviceImage;
    DeviceLinkState link;

    SingleInstance instance(SingleInstance::defaultFolder());
    ShellActions shell;
    // A screenshot or measuring run is a tool of its own: it neither waits for nor
    // disturbs the user's running instance.
    if (!line.screenshot && !line.measureStartup) {
        // true means "/Kill" was handled or a running instance took the request. Only a first
        // instance goes on to start the daemon.
        if (settleInstance(line, instance, link.firstPresenceHandled)) {
            return 0;
        }
        StartKeyDaemon(shell, paths.daemonPath);
    }

    sim::KeyboardBackend keyboard = sim::chooseKeyboardBackend(line.keyboard);
    if (keyboard.stateLoadFailed) {
        std::fprintf(stderr, "keyweave: %s is not a simulated keyboard state file\n",
                     line.keyboard.simulateState->string().c_str());
        return 2;
    }

    QtPrompter prompter;
    CAboutDlg about(language, shell, prompter, paths.helpFolder,
                    QString::fromStdString(skin::SkinLayout::load(paths.mainSkinFile).link()));
    // Aggregate initialisation is positional, so the unnamed values here (the empty braces, 1000
    // ms) follow the field order of MainWindowContext and must move with it.
    gui::MainWindowContext context{paths.programFolder,
                                   defaultDataHome(),
                                   language,
                                   link,
                                   *keyboard.backend,
                                   config,
                                   deviceImage,
                                   prompter,
                                   shell,
                                   about,
                                   {},
                                   std::chrono::milliseconds(1000),
                                   &exitProcessNow,
                                   [&instance] { instance.release(); },
                                   [&line, &keyboard](KeyboardLock& lock, const HidDevice& device) {
                                       sim::attachKeyboardLock(
                                           lock, line.keyboard, [&device] { return device.path(); },
                                           keyboard.keyboard.get());
                                   }};
    int exitCode = 0;
    {
        gui::CKeyweaveDlg window(context);
        QObject::connect(&instance, &SingleInstance::requestReceived, &window,
                         &gui::CKeyweaveDlg::HandleInstanceRequest);
        // Queued, so quit runs from the event loop after the slot that emitted Ended has returned.
        QObject::connect(&window, &gui::CKeyweaveDlg::Ended, &application_, &QApplication::quit,
                         Qt::QueuedConnection);
        StartupMark("window created");
        window.Initialise();
        StartupMark("window initialised");
        gui::CMainWindowParts parts(window);
        StartupMark("parts attached");
        gui::CAutoProfiles autoProfiles(window, parts);
        // The instance asks autoProfiles for the answer to a request. requestReceived also reaches
        // both the window and autoProfiles through the two connections.
        instance.setAnswerer(
            [&autoProfiles](const QByteArray& request) { return autoProfiles.Answer(request); });
        QObject::connect(&instance, &SingleInstance::requestReceived, &autoProfiles,
                         &gui::CAutoProfiles::HandleRequest);
        if (line.screenshot || line.measureStartup) {
            finishWhenReady(window, link, line, exitCode);
        }
        // Blocks until QApplication::quit is called.
        application_.exec();
        about.CloseFromOutside();
    }
    // A failed write is reported but leaves the exit code unchanged.
    if (!sim::saveKeyboardState(keyboard, line.keyboard)) {
        std::fprintf(stderr, "keyweave: cannot write %s\n",
                     line.keyboard.simulateState->string().c_str());
    }
    return exitCode;
}

} // namespace kw::app
