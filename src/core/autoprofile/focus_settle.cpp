/*
 * Debounces focus changes against the caller's clock. Each change replaces the pending window and
 * pushes the deadline back by the settle time. takeSettled then hands that window out once, when
 * `now` reaches the deadline.
 */
#include "core/autoprofile/focus_settle.h"

#include <utility>

namespace kw {

void FocusSettle::focusChanged(FocusedWindow window, Clock::time_point now) {
    pending_ = std::move(window);
    deadline_ = now + settle_;
}

std::optional<FocusSettle::Clock::time_point> FocusSettle::deadline() const {
    if (!pending_) {
        return std::nullopt;
    }
    return deadline_;
}

std::optional<FocusedWindow> FocusSettle::takeSettled(Clock::time_point now) {
    if (!pending_ || now < deadline_) {
        return std::nullopt;
    }
    return std::exchange(pending_, std::nullopt);
}

} // namespace kw
