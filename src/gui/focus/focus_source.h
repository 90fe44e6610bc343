#pragma once
// Where the resident program learns which window is in front: one source,
// chosen once at start by the session. Every source tells by events; none
// polls. A source that dies says so, and says so again when it is back.

#include "core/autoprofile/focus_rule.h"
#include "core/autoprofile/focus_source_choice.h"

#include <QObject>
#include <QString>
#include <optional>

namespace kw::gui {

class FocusSource : public QObject {
    Q_OBJECT
public:
    enum class State {
        Stopped,     // not started
        Running,     // telling
        Unavailable, // this desktop does not offer it (see Problem())
        Lost,        // it was there and went away; it is taken up again when it returns
    };

    explicit FocusSource(FocusSourceKind kind, QObject* parent = nullptr)
        : QObject(parent), kind_(kind) {}

    FocusSourceKind Kind() const { return kind_; }
    State CurrentState() const { return state_; }
    // Why it is unavailable or lost, in English (the log and the command line).
    const QString& Problem() const { return problem_; }
    // The window in front as last told, while running.
    const std::optional<FocusedWindow>& Current() const { return current_; }

    virtual void Start() = 0;
    virtual void Stop() = 0;
    // Sources told through the program's bus interface (the KWin script, the
    // GNOME Shell extension): whether a call from `sender` (a unique bus
    // name) is theirs, and the window it reports.
    virtual bool AcceptsCallFrom(const QString& sender) const {
        Q_UNUSED(sender);
        return false;
    }
    void Report(const FocusedWindow& window);

signals:
    void FocusChanged();
    void StateChanged();

protected:
    void setState(State state, QString problem = {});

private:
    FocusSourceKind kind_;
    State state_ = State::Stopped;
    QString problem_;
    std::optional<FocusedWindow> current_;
};

} // namespace kw::gui
