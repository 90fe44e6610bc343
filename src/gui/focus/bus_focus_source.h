#pragma once
// Focus sources inside the desktop's shell, which call the program's bus
// interface on every activation: on KDE Plasma a small KWin script that the
// program loads (and unloads) through KWin's scripting interface; on GNOME
// the shell extension the package installs, which the program enables. Only
// calls from the shell's own connection count. When the shell leaves the bus
// or the extension is switched off the source is lost, and it is taken up
// again when the shell is back or the extension on.

#include "gui/app/resident_bus.h"
#include "gui/focus/focus_source.h"

#include <QDBusServiceWatcher>
#include <QVariantMap>
#include <memory>

namespace kw::gui {

// The extension's id, as the package installs it.
inline constexpr char kGnomeExtensionUuid[] = "keyweave@example.org";
// The KWin script's plugin name.
inline constexpr char kKWinScriptName[] = "keyweave-focus";

class BusFocusSource : public FocusSource {
    Q_OBJECT
public:
    BusFocusSource(FocusSourceKind kind, app::CResidentBus& bus, QObject* parent = nullptr);
    ~BusFocusSource() override;

    void Start() override;
    void Stop() override;
    bool AcceptsCallFrom(const QString& sender) const override;

    // The KWin script, as loaded; the bus names are the program's own.
    static QString KWinScript();

private slots:
    void onExtensionStateChanged(const QString& uuid, const QVariantMap& state);

private:
    QString shellService() const;
    void takeUp();
    bool loadKWinScript(QString& problem);
    bool enableGnomeExtension(QString& problem);

    app::CResidentBus& bus_;
    std::unique_ptr<QDBusServiceWatcher> watcher_;
    QString owner_; // the shell's unique name while running
    bool started_ = false;
};

std::unique_ptr<FocusSource> CreateBusFocusSource(FocusSourceKind kind, app::CResidentBus& bus,
                                                  QObject* parent);

} // namespace kw::gui
