/*
 * Attaches automatic profile switching to the running window. It picks a focus source from the
 * session's environment variables and builds the switcher with callbacks that read the window's
 * live state. It also registers the bus handlers that let outside callers report the window in
 * front or ask for a profile. It chains into the window's refresh and key-redraw hooks, so a
 * profile change is announced on the bus whatever caused it. Dialog hides and changes of the
 * modified flag become queued Reconsider calls, and the switcher's signals rebuild the tray tip.
 */
#include "gui/autoprofile/auto_profiles.h"

#include "core/autoprofile/focus_source_choice.h"
#include "core/skin/language.h"
#include "core/skin/skin_keys.h"
#include "core/skin/text_keys.h"
#include "gui/autoprofile/keyweave_dlg_auto_profile.h"
#include "gui/focus/bus_focus_source.h"
#include "gui/focus/reader_focus_source.h"
#include "gui/focus/unavailable_focus_source.h"
#include "gui/mainwnd/keyweave_dlg.h"
#include "gui/mainwnd/main_window_parts.h"

#include <QApplication>
#include <QDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QTimer>

namespace kw::gui {

namespace {

namespace tk = text_keys;
constexpr char kTrayNoteOwner[] = "autoprofile";

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

std::string environment(const char* name) {
    return qEnvironmentVariable(name).toStdString();
}

} // namespace

// Unset variables come back as empty strings from qEnvironmentVariable, so chooseFocusSource
// always gets four strings. The two desktops that tell focus over the bus share one source that is
// fed by WindowActivated calls on `bus`.
std::unique_ptr<FocusSource> CreateSessionFocusSource(app::CResidentBus& bus, QObject* parent) {
    const SessionEnvironment session{environment("XDG_SESSION_TYPE"),
                                     environment("XDG_CURRENT_DESKTOP"),
                                     environment("WAYLAND_DISPLAY"), environment("DISPLAY")};
    // Every listed kind except None returns here; None, and any value no case handles, reaches the
    // fallback below.
    switch (const FocusSourceKind kind = chooseFocusSource(session)) {
    case FocusSourceKind::X11:
        return CreateX11FocusSource(parent);
    case FocusSourceKind::Wlroots:
        return CreateWlrootsFocusSource(parent);
    case FocusSourceKind::KWin:
    case FocusSourceKind::GnomeShell:
        return CreateBusFocusSource(kind, bus, parent);
    case FocusSourceKind::None:
        break;
    }
    // The text becomes the source's problem, which Answer and the dialog show to the user instead
    // of a window name.
    return std::make_unique<UnavailableFocusSource>(
        FocusSourceKind::None,
        QStringLiteral("no graphical session (XDG_SESSION_TYPE, WAYLAND_DISPLAY and DISPLAY name "
                       "none)"),
        parent);
}

CAutoProfiles::CAutoProfiles(CKeyweaveDlg& window, CMainWindowParts& parts,
                             std::unique_ptr<FocusSource> source, QDBusConnection bus)
    : window_(window), parts_(parts), bus_(std::move(bus)) {
    SyncContext& sync = window.Sync();
    // The name first: the desktop sources check it as they start. Calls are
    // served from the event loop, once the switcher below exists.
    bus_.Start(busHandlers());
    // Tests pass their own source; an empty pointer means the session's. It is created after
    // bus_.Start so a bus-based source can check the name as it starts.
    if (!source) {
        source = CreateSessionFocusSource(bus_, this);
    }
    // The conditions callback is evaluated each time the switcher asks, so it always sees the
    // current window. The keyboard counts as present only when devicePresent is exactly 1, and the
    // profile manager counts as open while parts_ holds one.
    switcher_ = std::make_unique<CAutoProfileSwitcher>(
        AutoProfileSwitcherDependencies{sync.transport, sync.keyboard, settings_,
                                        [this, &sync] {
                                            AutoSwitchConditions c;
                                            c.keyboardPresent =
                                                window_.Context().link.devicePresent == 1;
                                            c.activeProfile = sync.keyboard.currentProfile.load();
                                            c.keyEditorOpen = parts_.KeyEditor().keyEditorOpen();
                                            c.profileManagerOpen =
                                                parts_.ProfileManager() != nullptr;
                                            c.unappliedEdits = sync.modified.isSet();
                                            return c;
                                        },
                                        [this](int profile) {
                                            parts_.Commands().ShowSwitchedProfile(profile);
                                            // A redraw may also pass through the refreshKeyButtons
                                            // hook below. noteActiveProfile skips a profile it has
                                            // already announced, so calling it twice sends one bus
                                            // signal.
                                            noteActiveProfile();
                                        }},
        std::move(source));

    // All three signals rebuild the tray tip from the switcher's state, so the tip never has to
    // track what changed.
    connect(switcher_.get(), &CAutoProfileSwitcher::Switched, this, [this] { updateTrayNote(); });
    connect(switcher_.get(), &CAutoProfileSwitcher::WaitingChanged, this,
            [this] { updateTrayNote(); });
    connect(switcher_.get(), &CAutoProfileSwitcher::SettingsChanged, this,
            [this] { updateTrayNote(); });
    // Whatever a waiting switch waited for may have gone: edits applied or
    // dropped, a dialog closed. Looked at once the event at hand is done.
    modifiedSubscription_ = sync.modified.subscribe([this](bool) {
        // The switcher is the context object, so a queued call still pending when this object is
        // destroyed is dropped by Qt rather than run on a dead object.
        QMetaObject::invokeMethod(
            this, [this] { switcher_->Reconsider(); }, Qt::QueuedConnection);
    });
    // Installed on the whole application so that a QDialog hiding anywhere, not only in this
    // window, reaches eventFilter.
    qApp->installEventFilter(this);
    // The keyboard came back or was read again: the window in front's rule
    // applies; the profile it is on is told on the bus.
    MainWindowHooks& hooks = window.Hooks();
    // std::exchange takes the previous hook and leaves null behind, and the new hook calls it
    // first. Earlier subscribers still run, and they run before the bus note and the switcher.
    hooks.afterRefresh = [this, next = std::exchange(hooks.afterRefresh, nullptr)] {
        if (next) {
            next();
        }
        noteActiveProfile();
        switcher_->KeyboardRefreshed();
    };
    // The profile buttons and every other switch end in a redraw of the keys.
    sync.refreshKeyButtons = [this, next = std::exchange(sync.refreshKeyButtons, nullptr)] {
        if (next) {
            next();
        }
        noteActiveProfile();
    };
    addMenuItems();
}

// The filter and the subscription point at this object, so both are removed before it goes away.
CAutoProfiles::~CAutoProfiles() {
    qApp->removeEventFilter(this);
    window_.Sync().modified.unsubscribe(modifiedSubscription_);
}

app::ResidentBusHandlers CAutoProfiles::busHandlers() {
    const QString error = QStringLiteral("org.example.keyweave.Keyweave1.Error.");
    app::ResidentBusHandlers handlers;
    handlers.activeProfile = [this] { return window_.Sync().keyboard.currentProfile.load(); };
    // The two editing waits share one error name. Every other step, including one that goes ahead
    // with the switch, answers with an empty error, which the bus side treats as success.
    handlers.setActiveProfile = [this, error](int profile) -> app::BusCallError {
        switch (switcher_->SwitchNow(profile)) {
        case AutoSwitchStep::WaitForKeyboard:
            return {error + QStringLiteral("NoKeyboard"),
                    QStringLiteral("no keyboard is connected")};
        case AutoSwitchStep::WaitForEditors:
        case AutoSwitchStep::WaitForEdits:
            return {error + QStringLiteral("Editing"),
                    QStringLiteral("the key editor or the profile manager is open, or edits are "
                                   "not applied")};
        default:
            return {};
        }
    };
    // Only the sender the chosen source accepts may report focus. Anyone else gets NotFocusSource,
    // whose message names the kind of source that does tell, and the report is not passed on.
    handlers.windowActivated = [this, error](const QString& sender, const QString& appId,
                                             const QString& title) -> app::BusCallError {
        FocusSource& source = switcher_->Source();
        if (!source.AcceptsCallFrom(sender)) {
            return {error + QStringLiteral("NotFocusSource"),
                    QStringLiteral("this desktop's window in front is told by %1, not by this "
                                   "caller")
                        .arg(QString::fromLatin1(focusSourceName(source.Kind())))};
        }
        source.Report({appId.toStdString(), title.toStdString()});
        return {};
    };
    return handlers;
}

// The bus hears each change once. For example, if the hooks report 2, 2 and then 1, only 2 and 1
// are sent. A profile below 0, meaning none is known yet, is never sent.
void CAutoProfiles::noteActiveProfile() {
    const int profile = window_.Sync().keyboard.currentProfile.load();
    if (profile >= 0 && profile != notifiedProfile_) {
        notifiedProfile_ = profile;
        bus_.NotifyActiveProfile(profile);
    }
}

// The answer always has the keys available, source and problem. A stopped source replaces the
// problem text and adds stopped:true, and appId and title appear only while the source has a
// window in front.
std::optional<QByteArray> CAutoProfiles::Answer(const QByteArray& request) const {
    if (request != app::kFocusRequest) {
        return std::nullopt;
    }
    const FocusSource& source = switcher_->Source();
    QJsonObject answer{
        {QStringLiteral("available"), source.CurrentState() == FocusSource::State::Running},
        {QStringLiteral("source"), QString::fromLatin1(focusSourceName(source.Kind()))},
        {QStringLiteral("problem"), source.Problem()}};
    if (source.CurrentState() == FocusSource::State::Stopped) {
        // The command line may ask the desktop itself where it can.
        answer[QStringLiteral("stopped")] = true;
        answer[QStringLiteral("problem")] =
            QStringLiteral("switching is off; the focus source runs while it is on");
    }
    if (const auto& current = source.Current()) {
        answer[QStringLiteral("appId")] = QString::fromStdString(current->appId);
        answer[QStringLiteral("title")] = QString::fromStdString(current->title);
    }
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

void CAutoProfiles::HandleRequest(const QByteArray& request) {
    // Only the rules-changed request is handled; any other request is ignored here.
    if (request == app::kAutoProfilesRequest) {
        switcher_->Reload();
    }
}

bool CAutoProfiles::eventFilter(QObject* watched, QEvent* event) {
    // reconsiderQueued_ folds several dialog hides in one event pass into a single Reconsider. The
    // base class result is returned, so the hide event is passed on.
    if (event->type() == QEvent::Hide && qobject_cast<QDialog*>(watched) && !reconsiderQueued_) {
        reconsiderQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            reconsiderQueued_ = false;
            switcher_->Reconsider();
        });
    }
    return QObject::eventFilter(watched, event);
}

void CAutoProfiles::updateTrayNote() {
    const Language& language = window_.Context().language;
    std::string note;
    // Waiting takes precedence. Otherwise the tip shows the last switch, one-based; for example,
    // LastSwitched() of 2 gives "Profile 3". With switching off or no switch yet, the note is
    // empty.
    if (switcher_->WaitingForUser()) {
        note = language.text(tk::AUTO_TRAY_WAITING);
    } else if (switcher_->Settings().enabled && switcher_->LastSwitched() >= 0) {
        note = Language::formatWithNumber(language.text(tk::AUTO_TRAY_PROFILE),
                                          switcher_->LastSwitched() + 1);
    }
    window_.SetTrayNote(kTrayNoteOwner, note);
}

void CAutoProfiles::addMenuItems() {
    app::CTrayIcon& tray = window_.Tray();
    QAction* open = tray.AddItem();
    QAction* toggle = tray.AddItem();
    toggle->setCheckable(true);
    connect(open, &QAction::triggered, this, [this] { OpenDialog(); });
    connect(toggle, &QAction::triggered, this, [this](bool on) { switcher_->SetEnabled(on); });
    const Language& language = window_.Context().language;
    // Texts and the check mark are set each time the menu is prepared, so a language change or a
    // switch turned on elsewhere shows the next time the menu opens.
    tray.AddMenuPreparation([this, open, toggle, &language](QMenu&) {
        open->setText(qs(language.text(tk::MENU_AUTO_PROFILES)));
        toggle->setText(qs(language.text(tk::MENU_AUTO_SWITCH)));
        toggle->setChecked(switcher_->Settings().enabled);
    });
    MainCommandHooks& hooks = parts_.Commands().Hooks();
    // Chained like the window hooks: the earlier extension adds its items first, then this adds
    // the entry for the dialog.
    hooks.extendButtonMenu = [this, &language,
                              next = std::exchange(hooks.extendButtonMenu, nullptr)](QMenu& menu) {
        if (next) {
            next(menu);
        }
        QAction* item = menu.addAction(qs(language.text(tk::MENU_AUTO_PROFILES)));
        connect(item, &QAction::triggered, this, [this] { OpenDialog(); });
    };
}

void CAutoProfiles::OpenDialog() {
    // Only one dialog exists at a time; a second request brings the open one to the front.
    if (dialog_) {
        dialog_->raise();
        dialog_->activateWindow();
        return;
    }
    MainWindowContext& context = window_.Context();
    // The dialog is parented to the window only while the window is visible; otherwise it opens on
    // its own. Its exit callback ends the process with code 0.
    CKeyweave_DlgAutoProfile dialog(window_.isVisible() ? &window_ : nullptr,
                                    context.programFolder / std::string(skin::kSkinsFolder) /
                                        std::string(skin::kAutoProfileSkinFile),
                                    {*switcher_, context.language, context.prompter},
                                    [&context] { context.exitProcess(0); });
    // On failure, nothing has been marked yet, so dialog_ and the watched state stay untouched.
    if (!dialog.Initialise()) {
        return;
    }
    // The dialog lives on this stack frame, so dialog_ is valid only until exec returns and is
    // cleared right after.
    dialog_ = &dialog;
    switcher_->SetWatched(true);
    if (whileOpen_) {
        // Queued with the dialog as context, so the callback runs inside exec's modal loop once
        // the dialog is shown.
        QTimer::singleShot(0, &dialog, [this, &dialog] { whileOpen_(dialog); });
    }
    dialog.exec();
    // The source goes back to running only while switching is on.
    switcher_->SetWatched(false);
    dialog_ = nullptr;
}

} // namespace kw::gui
