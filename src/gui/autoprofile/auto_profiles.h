#pragma once
// The automatic profiles attached to the running window: the focus source
// the session chose, the switching, the bus interface, the dialog, the items
// in the tray menu and the window's menu, and the lines of the tray tip.

#include "core/base/settings_store.h"
#include "gui/app/resident_bus.h"
#include "gui/app/single_instance.h"
#include "gui/autoprofile/auto_profile_switcher.h"

#include <QByteArray>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace kw::gui {

class CKeyweaveDlg;
class CMainWindowParts;
class CKeyweave_DlgAutoProfile;

// The focus source of this session (XDG_SESSION_TYPE, XDG_CURRENT_DESKTOP,
// WAYLAND_DISPLAY, DISPLAY), chosen once.
std::unique_ptr<FocusSource> CreateSessionFocusSource(app::CResidentBus& bus, QObject* parent);

class CAutoProfiles : public QObject {
    Q_OBJECT
public:
    // `source`: tests give their own; empty: the session's.
    CAutoProfiles(CKeyweaveDlg& window, CMainWindowParts& parts,
                  std::unique_ptr<FocusSource> source = nullptr,
                  QDBusConnection bus = QDBusConnection::sessionBus());
    ~CAutoProfiles() override;

    CAutoProfileSwitcher& Switcher() { return *switcher_; }
    app::CResidentBus& Bus() { return bus_; }
    // The single-instance requests it answers: "FOCUS" with the window in
    // front as JSON; nullopt for the others.
    std::optional<QByteArray> Answer(const QByteArray& request) const;
    // "AUTO": the command line changed the rules.
    void HandleRequest(const QByteArray& request);
    // The dialog "Automatic profiles", modal over the window.
    void OpenDialog();
    CKeyweave_DlgAutoProfile* Dialog() const { return dialog_; }
    // Called just after the dialog is shown, inside its modal loop (tests).
    void SetWhileDialogOpen(std::function<void(CKeyweave_DlgAutoProfile&)> whileOpen) {
        whileOpen_ = std::move(whileOpen);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addMenuItems();
    void updateTrayNote();
    void noteActiveProfile();
    app::ResidentBusHandlers busHandlers();

    CKeyweaveDlg& window_;
    CMainWindowParts& parts_;
    SettingsStore settings_{SettingsStore::defaultPath()};
    app::CResidentBus bus_;
    std::unique_ptr<CAutoProfileSwitcher> switcher_;
    CKeyweave_DlgAutoProfile* dialog_ = nullptr;
    std::function<void(CKeyweave_DlgAutoProfile&)> whileOpen_;
    int modifiedSubscription_ = 0;
    int notifiedProfile_ = -1;
    bool reconsiderQueued_ = false;
};

} // namespace kw::gui
