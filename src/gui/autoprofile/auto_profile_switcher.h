#pragma once
// The switching itself, in the resident program: the focus source's changes
// settle, the rules pick a profile, and the keyboard is switched with the same
// redraw as a profile button, without asking anything. It waits while the key
// editor or the profile manager is open or edits are not applied (the tray tip
// says so), for a keyboard that is away, and for another program that holds
// the keyboard. The keyboard is written on a worker thread, so a busy keyboard
// never stops the window.

#include "core/autoprofile/auto_profile_settings.h"
#include "core/autoprofile/auto_switch_plan.h"
#include "core/autoprofile/focus_settle.h"
#include "core/autoprofile/switch_worker.h"
#include "core/base/settings_store.h"
#include "core/device/keyboard_state.h"
#include "core/device/transport.h"
#include "gui/focus/focus_source.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

namespace kw::gui {

struct AutoProfileSwitcherDependencies {
    Transport& transport;
    KeyboardState& keyboard;
    SettingsStore& settings;
    // The window's side of AutoSwitchConditions (all but `enabled`).
    std::function<AutoSwitchConditions()> conditions;
    // After a switch: the profile buttons, keys and lighting of that profile.
    std::function<void(int profile)> showSwitched;
};

class CAutoProfileSwitcher : public QObject {
    Q_OBJECT
public:
    // Takes the source that the session chose; it is started while switching is on.
    CAutoProfileSwitcher(AutoProfileSwitcherDependencies dependencies,
                         std::unique_ptr<FocusSource> source, QObject* parent = nullptr);
    ~CAutoProfileSwitcher() override;

    // Reads the rules again (the dialog or the command line changed them).
    void Reload();
    const AutoProfileSettings& Settings() const { return settings_; }
    const std::vector<SkippedRule>& Skipped() const { return skipped_; }
    // Stores new rules and takes them at once; false when they cannot be written.
    bool Store(const AutoProfileSettings& settings);
    bool SetEnabled(bool enabled);

    FocusSource& Source() { return *source_; }
    // The last application in front that is not Keyweave itself (opening the
    // dialog puts Keyweave in front); nullopt while none was seen.
    const std::optional<FocusedWindow>& LastApplication() const { return lastApplication_; }
    // The source runs while switching is on or someone looks at what it sees.
    void SetWatched(bool watched);

    // Something that may let a waiting switch go ahead has changed (an editor
    // closed, edits applied, the keyboard came back).
    void Reconsider();
    // The keyboard was read again: the rule of the window in front applies.
    void KeyboardRefreshed();
    // A switch asked for from outside (the bus): the same rules, at once.
    AutoSwitchStep SwitchNow(int profile);
    // Whether a switch waits for the user now (the tray tip tells).
    bool WaitingForUser() const { return waiting_; }
    // The profile of the last automatic switch, -1 before the first.
    int LastSwitched() const { return lastSwitched_; }

signals:
    // A switch was made; the keyboard is on `profile`.
    void Switched(int profile);
    // Waiting for the user began or ended.
    void WaitingChanged(bool waiting);
    void SettingsChanged();
    // The application in front (not Keyweave) changed.
    void ApplicationChanged();

private:
    void applySourceRunning();
    void onFocusChanged();
    void onSettled();
    void onAttempted(int profile, SwitchOutcome outcome);
    AutoSwitchConditions conditions() const;
    void reconsider(const AutoSwitchConditions& now);
    void setWaiting(bool waiting);

    AutoProfileSwitcherDependencies deps_;
    std::unique_ptr<FocusSource> source_;
    AutoProfileSettings settings_;
    std::vector<SkippedRule> skipped_;
    FocusSettle settle_;
    AutoSwitchPlan plan_;
    QTimer settleTimer_;
    std::optional<FocusedWindow> lastApplication_;
    bool watched_ = false;
    bool waiting_ = false;
    int lastSwitched_ = -1;
    // Last: its thread ends before what it reports to goes away.
    std::unique_ptr<SwitchWorker> worker_;
};

} // namespace kw::gui
