#pragma once
// The source of a session the program cannot follow (no graphical session,
// or a desktop without a way in): it tells nothing and says why.

#include "gui/focus/focus_source.h"

namespace kw::gui {

class UnavailableFocusSource : public FocusSource {
    Q_OBJECT
public:
    UnavailableFocusSource(FocusSourceKind kind, QString problem, QObject* parent = nullptr)
        : FocusSource(kind, parent), why_(std::move(problem)) {}

    void Start() override { setState(State::Unavailable, why_); }
    void Stop() override { setState(State::Stopped); }

private:
    QString why_;
};

} // namespace kw::gui
