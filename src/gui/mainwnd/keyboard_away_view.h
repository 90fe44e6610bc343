#pragma once
// How the main window looks while the keyboard is away and the window stays
// up (a desktop without a tray): everything that needs the keyboard is
// disabled and dimmed under a line that says the keyboard is not connected;
// the title bar's own buttons (menu, help, minimise, close, the link) still work.
// When the keyboard returns exactly what was disabled comes back.

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <set>
#include <vector>

namespace kw::gui {

class CKeyboardAwayView {
public:
    // `window`'s direct children whose "controlId" is in `titleBar` keep
    // working, and the shade covers what is below them; those in
    // `keyboardFree` (web links) keep their look under it.
    CKeyboardAwayView(QWidget& window, std::set<int> titleBar, std::set<int> keyboardFree);

    void SetAway(bool away);
    bool IsAway() const { return away_; }
    // The line shown while away (in the current language).
    void SetText(const QString& text);
    const QLabel& Line() const { return *line_; }

private:
    QWidget& window_;
    std::set<int> titleBar_;
    std::set<int> keyboardFree_;
    QWidget* shade_;
    QLabel* line_;
    std::vector<QPointer<QWidget>> disabled_;
    bool away_ = false;
};

} // namespace kw::gui
