#pragma once
// Focus changes closer together than the settle time count as one: Alt+Tab
// through five windows switches the keyboard once, to the window the focus
// came to rest on. The clock is the caller's, so tests drive it by hand.

#include "core/autoprofile/focus_rule.h"

#include <chrono>
#include <optional>

namespace kw {

// Long enough for a run of Alt+Tab, short enough not to be felt.
inline constexpr std::chrono::milliseconds kFocusSettleTime{150};

class FocusSettle {
public:
    using Clock = std::chrono::steady_clock;

    explicit FocusSettle(std::chrono::milliseconds settle = kFocusSettleTime) : settle_(settle) {}

    // A focus change at `now`; the settle time starts again.
    void focusChanged(FocusedWindow window, Clock::time_point now);
    // When the pending change settles; nullopt while none is pending.
    std::optional<Clock::time_point> deadline() const;
    // The window the focus rested on, once `now` has reached the deadline;
    // it is handed out once.
    std::optional<FocusedWindow> takeSettled(Clock::time_point now);
    // Forgets a pending change (switching was turned off).
    void clear() { pending_.reset(); }

private:
    std::chrono::milliseconds settle_;
    std::optional<FocusedWindow> pending_;
    Clock::time_point deadline_{};
};

} // namespace kw
