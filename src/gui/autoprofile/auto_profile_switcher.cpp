/*
 * Switches the keyboard's profile to follow the application in front. Focus changes pass through a
 * settle delay; then the rule for the settled application sets the plan's wanted profile.
 * Reconsider asks the plan for a step and, on Switch, hands the profile to a worker. The worker
 * takes the keyboard lock and switches the profile off the window's thread, then posts the outcome
 * back as a queued call. That way onAttempted and the plan run only on this object's thread.
 */
#include "gui/autoprofile/auto_profile_switcher.h"

#include "core/sync/profile_switch.h"

#include <QMetaObject>
#include <cstdio>

namespace kw::gui {

CAutoProfileSwitcher::CAutoProfileSwitcher(AutoProfileSwitcherDependencies dependencies,
                                           std::unique_ptr<FocusSource> source, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)), source_(std::move(source)) {
    settleTimer_.setSingleShot(true);
    connect(&settleTimer_, &QTimer::timeout, this, &CAutoProfileSwitcher::onSettled);
    connect(source_.get(), &FocusSource::FocusChanged, this, &CAutoProfileSwitcher::onFocusChanged);
    worker_ = std::make_unique<SwitchWorker>(
        [this](int profile) {
            // The lock is waited for here, off the window's thread.
            KeyboardLockGuard held(deps_.transport.sequenceLock());
            // A lock that was not obtained reports Busy rather than Failed, and onAttempted then
            // reconsiders.
            if (!held.held()) {
                return SwitchOutcome::Busy;
            }
            // Only a return of exactly 1 counts as Switched; any other value is Failed.
            return SetActiveProfile(deps_.transport, deps_.keyboard, profile) == 1
                       ? SwitchOutcome::Switched
                       : SwitchOutcome::Failed;
        },
        [this](int profile, SwitchOutcome outcome) {
            // The outcome arrives on the worker's thread; the queued call moves onAttempted onto
            // this object's thread.
            QMetaObject::invokeMethod(
                this, [this, profile, outcome] { onAttempted(profile, outcome); },
                Qt::QueuedConnection);
        });
    // Loading here starts the focus source when the rules are enabled.
    Reload();
}

CAutoProfileSwitcher::~CAutoProfileSwitcher() {
    worker_.reset();
    source_->Stop();
}

void CAutoProfileSwitcher::Reload() {
    LoadedAutoProfiles loaded = loadAutoProfiles(deps_.settings);
    for (const SkippedRule& skipped : loaded.skipped) {
        // Each skipped rule is reported on stderr with the settings file's path, and the list is
        // also kept in skipped_.
        std::fprintf(stderr, "keyweave: %s: %s\n", deps_.settings.file().string().c_str(),
                     describeSkipped(skipped).c_str());
    }
    settings_ = std::move(loaded.settings);
    skipped_ = std::move(loaded.skipped);
    // Disabling drops any pending settle and any wanted profile, so nothing switches later.
    if (!settings_.enabled) {
        settle_.clear();
        settleTimer_.stop();
        plan_.clear();
        setWaiting(false);
    }
    applySourceRunning();
    emit SettingsChanged();
    // Switched on, or the rules changed: the application in front may want another profile.
    if (settings_.enabled && lastApplication_) {
        plan_.want(autoProfileTarget(settings_, *lastApplication_).profile);
        Reconsider();
    }
}

bool CAutoProfileSwitcher::Store(const AutoProfileSettings& settings) {
    if (!saveAutoProfiles(deps_.settings, settings)) {
        return false;
    }
    Reload();
    return true;
}

bool CAutoProfileSwitcher::SetEnabled(bool enabled) {
    // Starts from the loaded settings so that only the enabled flag changes; Store then reloads
    // from the store.
    AutoProfileSettings changed = settings_;
    changed.enabled = enabled;
    return Store(changed);
}

void CAutoProfileSwitcher::SetWatched(bool watched) {
    watched_ = watched;
    applySourceRunning();
}

void CAutoProfileSwitcher::applySourceRunning() {
    if (settings_.enabled || watched_) {
        // A source that is lost or unavailable takes itself up again when it can.
        if (source_->CurrentState() == FocusSource::State::Stopped) {
            source_->Start();
        }
    } else {
        source_->Stop();
    }
}

void CAutoProfileSwitcher::onFocusChanged() {
    // Keyweave's own windows switch nothing: they show the profile the
    // keyboard is on, the one of the application the user came from.
    if (!source_->Current() || isOwnWindow(*source_->Current())) {
        return;
    }
    // The application is recorded and announced even while disabled, so watchers see it and
    // re-enabling can act on it at once.
    lastApplication_ = source_->Current();
    emit ApplicationChanged();
    if (!settings_.enabled) {
        return;
    }
    const auto now = FocusSettle::Clock::now();
    settle_.focusChanged(*source_->Current(), now);
    // Each focus change restarts the timer. ceil rounds up, so 299.2 ms left starts a 300 ms
    // timer.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*settle_.deadline() - now);
    settleTimer_.start(wait);
}

void CAutoProfileSwitcher::onSettled() {
    const auto settled = settle_.takeSettled(FocusSettle::Clock::now());
    if (!settled) {
        // A timer that fired a hair early: the rest of the time.
        if (const auto deadline = settle_.deadline()) {
            settleTimer_.start(std::chrono::ceil<std::chrono::milliseconds>(
                *deadline - FocusSettle::Clock::now()));
        }
        return;
    }
    plan_.want(autoProfileTarget(settings_, *settled).profile);
    Reconsider();
}

AutoSwitchConditions CAutoProfileSwitcher::conditions() const {
    // The conditions come from the window, with enabled replaced by the loaded settings.
    AutoSwitchConditions c = deps_.conditions();
    c.enabled = settings_.enabled;
    return c;
}

void CAutoProfileSwitcher::Reconsider() {
    reconsider(conditions());
}

void CAutoProfileSwitcher::reconsider(const AutoSwitchConditions& now) {
    const AutoSwitchStep step = plan_.step(now);
    setWaiting(isWaitingForUser(step));
    if (step == AutoSwitchStep::Switch) {
        worker_->request(*plan_.wanted());
    }
}

void CAutoProfileSwitcher::KeyboardRefreshed() {
    if (settings_.enabled && lastApplication_) {
        plan_.want(autoProfileTarget(settings_, *lastApplication_).profile);
    }
    // The keyboard was just read; the window counts it present only afterwards.
    AutoSwitchConditions now = conditions();
    now.keyboardPresent = true;
    reconsider(now);
}

AutoSwitchStep CAutoProfileSwitcher::SwitchNow(int profile) {
    // A separate one-time plan decides, so the automatic plan's wish stays untouched. Forcing
    // enabled lets a manual switch work while auto-switching is off.
    AutoSwitchPlan once;
    once.want(profile);
    AutoSwitchConditions c = deps_.conditions();
    c.enabled = true;
    const AutoSwitchStep step = once.step(c);
    if (step == AutoSwitchStep::Switch) {
        worker_->request(profile);
    }
    return step;
}

void CAutoProfileSwitcher::onAttempted(int profile, SwitchOutcome outcome) {
    // The plan learns the outcome first, so the Reconsider below sees whether the wish is met.
    plan_.attempted(profile, outcome);
    if (outcome == SwitchOutcome::Switched) {
        lastSwitched_ = profile;
        if (deps_.showSwitched) {
            deps_.showSwitched(profile);
        }
        emit Switched(profile);
    }
    // A busy keyboard is waited for again; a newer wish goes ahead.
    Reconsider();
}

void CAutoProfileSwitcher::setWaiting(bool waiting) {
    // WaitingChanged is emitted only when the value actually changes.
    if (waiting != waiting_) {
        waiting_ = waiting;
        emit WaitingChanged(waiting);
    }
}

} // namespace kw::gui
