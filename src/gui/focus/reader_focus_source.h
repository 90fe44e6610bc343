#pragma once
// A focus source on a connection of the program's own (X11, the wlroots
// protocol): the reader's descriptor wakes the event loop when something
// arrives. When the server goes away, the folder its socket lives in is
// watched, and the connection is taken up again once a socket appears there.

#include "gui/focus/focus_source.h"
#include "platform/focus_reader.h"

#include <QFileSystemWatcher>
#include <QSocketNotifier>
#include <memory>

namespace kw::gui {

class ReaderFocusSource : public FocusSource {
    Q_OBJECT
public:
    // `socketFolder`: where the server's socket appears again after a restart.
    ReaderFocusSource(FocusSourceKind kind, std::unique_ptr<FocusReader> reader,
                      QString socketFolder, QObject* parent = nullptr);
    ~ReaderFocusSource() override;

    void Start() override;
    void Stop() override;

private:
    bool connectReader();
    void onReadable();
    void watchForReturn();

    std::unique_ptr<FocusReader> reader_;
    QString socketFolder_;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::unique_ptr<QFileSystemWatcher> watcher_;
};

// The X11 and wlroots sources of this session.
std::unique_ptr<FocusSource> CreateX11FocusSource(QObject* parent);
std::unique_ptr<FocusSource> CreateWlrootsFocusSource(QObject* parent);

} // namespace kw::gui
