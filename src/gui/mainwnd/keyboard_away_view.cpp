#include "gui/mainwnd/keyboard_away_view.h"

#include <QVBoxLayout>
#include <algorithm>

namespace kw::gui {

namespace {

// Room between the title bar and the dimmed part, in window pixels.
constexpr int kShadeGap = 6;
// Wide enough that the line breaks between its sentences, not in the first.
constexpr int kLineWidth = 560;

} // namespace

CKeyboardAwayView::CKeyboardAwayView(QWidget& window, std::set<int> titleBar,
                                     std::set<int> keyboardFree)
    : window_(window), titleBar_(std::move(titleBar)), keyboardFree_(std::move(keyboardFree)),
      shade_(new QWidget(&window)), line_(new QLabel(shade_)) {
    shade_->setObjectName(QStringLiteral("keyboardAway"));
    // Takes the clicks meant for the disabled controls under it.
    shade_->setAttribute(Qt::WA_StyledBackground);
    shade_->setStyleSheet(QStringLiteral("#keyboardAway { background: rgba(12, 14, 19, 190); }"));
    line_->setAlignment(Qt::AlignCenter);
    line_->setWordWrap(true);
    line_->setMinimumWidth(kLineWidth);
    line_->setStyleSheet(QStringLiteral(
        "color: #f2f4f8; font: bold 15pt \"DejaVu Sans\"; background: rgba(21, 23, 29, 230);"
        " border: 1px solid #22d3ee; border-radius: 8px; padding: 14px 22px;"));
    auto* layout = new QVBoxLayout(shade_);
    layout->addWidget(line_, 0, Qt::AlignCenter);
    shade_->hide();
}

void CKeyboardAwayView::SetText(const QString& text) {
    line_->setText(text);
    line_->setAccessibleName(text);
}

void CKeyboardAwayView::SetAway(bool away) {
    if (away == away_) {
        return;
    }
    away_ = away;
    if (!away) {
        shade_->hide();
        for (const QPointer<QWidget>& widget : disabled_) {
            if (widget) {
                widget->setEnabled(true);
            }
        }
        disabled_.clear();
        return;
    }
    // The title bar is where the controls that stay enabled are; the shade
    // covers everything below it.
    int titleBottom = 0;
    for (QWidget* child : window_.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child == shade_ || child->isWindow()) {
            continue;
        }
        const QVariant id = child->property("controlId");
        if (id.isValid() && titleBar_.contains(id.toInt())) {
            if (!child->isHidden()) {
                titleBottom = std::max(titleBottom, child->geometry().bottom() + 1);
            }
            continue;
        }
        if (id.isValid() && keyboardFree_.contains(id.toInt())) {
            continue;
        }
        if (child->isEnabled()) {
            child->setEnabled(false);
            disabled_.emplace_back(child);
        }
    }
    const int top = titleBottom + kShadeGap;
    shade_->setGeometry(0, top, window_.width(), window_.height() - top);
    shade_->raise();
    shade_->show();
}

} // namespace kw::gui
