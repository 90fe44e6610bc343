/*
 * Feeds focus changes from the desktop shell into the program's bus service: for KWin it writes a
 * script into the runtime folder and has KWin load and start it, the script calling
 * WindowActivated on the program's bus name, path and interface; for GNOME Shell it switches on a
 * shell extension. Start checks the session bus and the program's own name, watches the shell's
 * service so it can take up again when the shell appears and report Lost when it leaves, then
 * calls takeUp, which records the shell's unique owner name. AcceptsCallFrom lets calls through
 * only from that owner while started. Stop undoes the watch, the script and the signal
 * subscription and reports Stopped; the destructor calls it.
 */
#include "gui/focus/bus_focus_source.h"

#include "core/base/atomic_file.h"

#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDir>

namespace kw::gui {

namespace {

const QString kKWinService = QStringLiteral("org.kde.KWin");
const QString kGnomeService = QStringLiteral("org.gnome.Shell");
const QString kGnomeExtensions = QStringLiteral("org.gnome.Shell.Extensions");
// The shell answers at once or is stuck; the program must not wait on it.
constexpr int kShellTimeoutMs = 2000;
// ExtensionState: 1 is "enabled" (called "active" from GNOME 46 on).
constexpr int kExtensionEnabled = 1;

// Works with the scripting API of Plasma 5 (clients) and 6 (windows). Titles
// are cut to what the program accepts.
constexpr char kScriptTemplate[] = R"(// Keyweave: tells Keyweave which window is in front.
function tell(window) {
    var appId = window ? String(window.resourceClass || "") : "";
    var title = window ? String(window.caption || "").substring(0, 1000) : "";
    callDBus("%1", "%2", "%3", "WindowActivated", appId, title);
}
if (workspace.windowActivated) {
    workspace.windowActivated.connect(tell);
    tell(workspace.activeWindow);
} else {
    workspace.clientActivated.connect(tell);
    tell(workspace.activeClient);
}
)";

// Falls back to the temporary folder when XDG_RUNTIME_DIR is unset; the script sits in a keyweave
// subfolder there.
QString scriptPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR", QDir::tempPath());
    return QDir(runtime).filePath(QStringLiteral("keyweave/kwin-focus.js"));
}

} // namespace

BusFocusSource::BusFocusSource(FocusSourceKind kind, app::CResidentBus& bus, QObject* parent)
    : FocusSource(kind, parent), bus_(bus) {}

// Stopping here unloads the KWin script and drops the bus subscription before the object goes.
BusFocusSource::~BusFocusSource() {
    Stop();
}

QString BusFocusSource::shellService() const {
    return Kind() == FocusSourceKind::KWin ? kKWinService : kGnomeService;
}

// Fills %1..%3 with the program's bus name, path and interface, so the script's callDBus reaches
// this program's service.
QString BusFocusSource::KWinScript() {
    return QString::fromLatin1(kScriptTemplate)
        .arg(QString::fromLatin1(app::kBusName), QString::fromLatin1(app::kBusPath),
             QString::fromLatin1(app::kBusInterface));
}

void BusFocusSource::Start() {
    if (started_) {
        return;
    }
    // Set before the checks, so even a failed Start counts as started: a second Start does nothing
    // until Stop has run.
    started_ = true;
    QDBusConnection& connection = bus_.Connection();
    if (!connection.isConnected()) {
        setState(State::Unavailable, QStringLiteral("there is no session bus"));
        return;
    }
    if (!bus_.IsRegistered()) {
        setState(State::Unavailable, QStringLiteral("another program holds the bus name %1")
                                         .arg(QString::fromLatin1(app::kBusName)));
        return;
    }
    // The watcher covers a shell that starts or restarts later: registration takes up again.
    watcher_ = std::make_unique<QDBusServiceWatcher>(
        shellService(), connection,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration);
    connect(watcher_.get(), &QDBusServiceWatcher::serviceRegistered, this, [this] { takeUp(); });
    // Clearing the owner makes AcceptsCallFrom refuse calls until takeUp finds the new owner.
    connect(watcher_.get(), &QDBusServiceWatcher::serviceUnregistered, this, [this] {
        owner_.clear();
        setState(State::Lost, QStringLiteral("%1 left the session bus").arg(shellService()));
    });
    if (Kind() == FocusSourceKind::GnomeShell) {
        connection.connect(kGnomeService, QStringLiteral("/org/gnome/Shell"), kGnomeExtensions,
                           QStringLiteral("ExtensionStateChanged"), this,
                           SLOT(onExtensionStateChanged(QString, QVariantMap)));
    }
    takeUp();
}

void BusFocusSource::takeUp() {
    // The unique owner name is kept because incoming calls carry the sender's unique name, which
    // AcceptsCallFrom compares against.
    const QDBusReply<QString> owner = bus_.Connection().interface()->serviceOwner(shellService());
    if (!owner.isValid()) {
        setState(State::Unavailable,
                 QStringLiteral("%1 is not on the session bus").arg(shellService()));
        return;
    }
    owner_ = owner.value();
    QString problem;
    const bool running =
        Kind() == FocusSourceKind::KWin ? loadKWinScript(problem) : enableGnomeExtension(problem);
    // problem stays empty on success, so Running carries no text.
    setState(running ? State::Running : State::Unavailable, problem);
}

bool BusFocusSource::loadKWinScript(QString& problem) {
    const QString path = scriptPath();
    // The folder's result is not checked; a failure shows up as the write failing below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (!writeFileAtomically(path.toStdString(), KWinScript().toStdString())) {
        problem = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    QDBusInterface scripting(kKWinService, QStringLiteral("/Scripting"),
                             QStringLiteral("org.kde.kwin.Scripting"), bus_.Connection());
    scripting.setTimeout(kShellTimeoutMs);
    // A script of an earlier run (KWin outlived us) is replaced.
    scripting.call(QStringLiteral("unloadScript"), QString::fromLatin1(kKWinScriptName));
    const QDBusReply<int> id =
        scripting.call(QStringLiteral("loadScript"), path, QString::fromLatin1(kKWinScriptName));
    // A negative id means KWin refused the script; an invalid reply means the call itself failed,
    // such as a timeout, and its error text is reported.
    if (!id.isValid() || id.value() < 0) {
        problem = QStringLiteral("KWin did not load the script: %1")
                      .arg(id.isValid() ? QStringLiteral("it refused") : id.error().message());
        return false;
    }
    // Loading alone does not run the script; start runs the loaded scripts.
    const QDBusReply<void> started = scripting.call(QStringLiteral("start"));
    if (!started.isValid()) {
        problem =
            QStringLiteral("KWin did not start the script: %1").arg(started.error().message());
        return false;
    }
    return true;
}

bool BusFocusSource::enableGnomeExtension(QString& problem) {
    QDBusInterface extensions(kGnomeService, QStringLiteral("/org/gnome/Shell"), kGnomeExtensions,
                              bus_.Connection());
    extensions.setTimeout(kShellTimeoutMs);
    const QString uuid = QString::fromLatin1(kGnomeExtensionUuid);
    const QDBusReply<QVariantMap> info = extensions.call(QStringLiteral("GetExtensionInfo"), uuid);
    // An invalid reply and an empty map are both reported as not installed.
    if (!info.isValid() || info.value().isEmpty()) {
        problem = QStringLiteral("the GNOME Shell extension %1 is not installed").arg(uuid);
        return false;
    }
    if (info.value().value(QStringLiteral("state")).toInt() == kExtensionEnabled) {
        return true;
    }
    // Its reply only picks which problem text is used below.
    const QDBusReply<bool> enabled = extensions.call(QStringLiteral("EnableExtension"), uuid);
    // The shell may have said so already (ExtensionStateChanged, handled
    // during the call or queued after it); asking again settles it.
    const QDBusReply<QVariantMap> now = extensions.call(QStringLiteral("GetExtensionInfo"), uuid);
    if (now.isValid() && now.value().value(QStringLiteral("state")).toInt() == kExtensionEnabled) {
        return true;
    }
    // When the enable call was accepted but the state is not yet enabled, the later
    // ExtensionStateChanged signal moves the state to Running.
    problem =
        enabled.isValid() && enabled.value()
            ? QStringLiteral("waiting for GNOME Shell to switch the extension %1 on").arg(uuid)
            : QStringLiteral("the GNOME Shell extension %1 is switched off and could not be "
                             "switched on")
                  .arg(uuid);
    return false;
}

void BusFocusSource::onExtensionStateChanged(const QString& uuid, const QVariantMap& state) {
    // Signals about other extensions, or arriving after Stop, change nothing.
    if (uuid != QString::fromLatin1(kGnomeExtensionUuid) || !started_) {
        return;
    }
    // Any state other than enabled counts as switched off.
    if (state.value(QStringLiteral("state")).toInt() == kExtensionEnabled) {
        setState(State::Running);
    } else {
        setState(State::Lost, QStringLiteral("the GNOME Shell extension %1 was switched off")
                                  .arg(QString::fromLatin1(kGnomeExtensionUuid)));
    }
}

void BusFocusSource::Stop() {
    if (!started_) {
        return;
    }
    started_ = false;
    watcher_.reset();
    // The script is unloaded only when a KWin owner was found, so Stop does not call a shell that
    // is absent.
    if (Kind() == FocusSourceKind::KWin && !owner_.isEmpty()) {
        QDBusInterface scripting(kKWinService, QStringLiteral("/Scripting"),
                                 QStringLiteral("org.kde.kwin.Scripting"), bus_.Connection());
        scripting.setTimeout(kShellTimeoutMs);
        scripting.call(QStringLiteral("unloadScript"), QString::fromLatin1(kKWinScriptName));
    }
    if (Kind() == FocusSourceKind::GnomeShell) {
        bus_.Connection().disconnect(kGnomeService, QStringLiteral("/org/gnome/Shell"),
                                     kGnomeExtensions, QStringLiteral("ExtensionStateChanged"),
                                     this, SLOT(onExtensionStateChanged(QString, QVariantMap)));
    }
    owner_.clear();
    setState(State::Stopped);
}

// All three must hold: started, an owner known, and the caller being that owner.
bool BusFocusSource::AcceptsCallFrom(const QString& sender) const {
    return started_ && !owner_.isEmpty() && sender == owner_;
}

std::unique_ptr<FocusSource> CreateBusFocusSource(FocusSourceKind kind, app::CResidentBus& bus,
                                                  QObject* parent) {
    return std::make_unique<BusFocusSource>(kind, bus, parent);
}

} // namespace kw::gui
