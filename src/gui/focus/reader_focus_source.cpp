/*
 * Drives a FocusReader from the event loop. Start connects the reader, or marks the source
 * Unavailable and watches the socket folder. Once connected, a read notifier calls dispatch on
 * each wakeup and reports the reader's current window. A failed dispatch drops the notifier, marks
 * the source Lost and starts the same folder watch, whose directory changes retry the connection
 * until one succeeds. Stop drops both watchers, closes the reader and sets Stopped.
 */
#include "gui/focus/reader_focus_source.h"

#include "platform/wlr_focus_reader.h"
#include "platform/x11_focus_reader.h"

#include <QDir>
#include <QFileInfo>

namespace kw::gui {

ReaderFocusSource::ReaderFocusSource(FocusSourceKind kind, std::unique_ptr<FocusReader> reader,
                                     QString socketFolder, QObject* parent)
    : FocusSource(kind, parent), reader_(std::move(reader)),
      socketFolder_(std::move(socketFolder)) {}

ReaderFocusSource::~ReaderFocusSource() = default;

// A second Start while running does nothing; from Stopped, Unavailable or Lost it tries a fresh
// connection.
void ReaderFocusSource::Start() {
    if (CurrentState() == State::Running) {
        return;
    }
    if (!connectReader()) {
        setState(State::Unavailable, QString::fromStdString(reader_->problem()));
        // A compositor or X server started after us is taken up when its socket appears.
        watchForReturn();
    }
}

void ReaderFocusSource::Stop() {
    notifier_.reset();
    watcher_.reset();
    reader_->close();
    setState(State::Stopped);
}

bool ReaderFocusSource::connectReader() {
    if (!reader_->connect()) {
        return false;
    }
    // The folder watch is only wanted while disconnected, so a successful connect drops it.
    watcher_.reset();
    notifier_ = std::make_unique<QSocketNotifier>(reader_->fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { onReadable(); });
    setState(State::Running);
    // The reader may already know the window in front when it connects; reporting it here fills
    // Current without waiting for the first event.
    if (reader_->current()) {
        Report(*reader_->current());
    }
    return true;
}

void ReaderFocusSource::onReadable() {
    if (!reader_->dispatch()) {
        // Dropping the notifier first keeps the failed descriptor from waking the loop again
        // before the folder watch takes over.
        notifier_.reset();
        setState(State::Lost, QString::fromStdString(reader_->problem()));
        watchForReturn();
        return;
    }
    if (reader_->current()) {
        Report(*reader_->current());
    }
}

void ReaderFocusSource::watchForReturn() {
    // With no folder there is nowhere to wait for the server, so the source simply stays down; an
    // existing watcher is kept rather than doubled.
    if (socketFolder_.isEmpty() || watcher_) {
        return;
    }
    watcher_ = std::make_unique<QFileSystemWatcher>(QStringList{socketFolder_});
    connect(watcher_.get(), &QFileSystemWatcher::directoryChanged, this, [this] {
        // Also when the old socket goes: connecting then simply fails again.
        if (CurrentState() != State::Running) {
            connectReader();
        }
    });
}

std::unique_ptr<FocusSource> CreateX11FocusSource(QObject* parent) {
    return std::make_unique<ReaderFocusSource>(FocusSourceKind::X11,
                                               std::make_unique<X11FocusReader>(),
                                               QStringLiteral("/tmp/.X11-unix"), parent);
}

std::unique_ptr<FocusSource> CreateWlrootsFocusSource(QObject* parent) {
    // WAYLAND_DISPLAY is a name in the runtime folder or a path of its own.
    const QString display = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    // An absolute WAYLAND_DISPLAY such as /run/a/wl-1 is watched in its own folder, /run/a; a bare
    // name such as wayland-0 lives in XDG_RUNTIME_DIR.
    const QString folder = QDir::isAbsolutePath(display) ? QFileInfo(display).absolutePath()
                                                         : qEnvironmentVariable("XDG_RUNTIME_DIR");
    return std::make_unique<ReaderFocusSource>(FocusSourceKind::Wlroots,
                                               std::make_unique<WlrFocusReader>(), folder, parent);
}

} // namespace kw::gui
