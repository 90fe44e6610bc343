/*
 * Keeps the base source's told window and state, signalling only on a real change; any state other
 * than Running also forgets the told window.
 */
#include "gui/focus/focus_source.h"

namespace kw::gui {

void FocusSource::Report(const FocusedWindow& window) {
    if (current_ == window) {
        return;
    }
    current_ = window;
    emit FocusChanged();
}

void FocusSource::setState(State state, QString problem) {
    if (state == state_ && problem == problem_) {
        return;
    }
    state_ = state;
    problem_ = std::move(problem);
    if (state_ != State::Running) {
        current_.reset();
    }
    emit StateChanged();
}

} // namespace kw::gui
