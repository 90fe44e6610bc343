#pragma once
// For tests: what a user reads in a window. Every placed text must fit its
// place in the font it is drawn in, and every control that shows no caption
// must explain itself in a tooltip. Each function lists what falls short, as
// messages a failing test prints.

#include "gui/skin/bitmap_slider.h"
#include "gui/skin/color_static.h"
#include "gui/skin/png_button.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextDocument>
#include <string>
#include <vector>

namespace kw::gui::testing {

// Room a caption keeps from the edges of its image button, in pixels.
inline constexpr int kCaptionMargin = 3;
// Room a column heading keeps for its frame and padding.
inline constexpr int kHeadingMargin = 12;

inline std::string describe(const QString& text, int needed, int room) {
    return '"' + text.toStdString() + "\" needs " + std::to_string(needed) + " px, has " +
           std::to_string(room);
}

// What of `control`'s text does not fit its place; empty when all fits.
inline std::string TextOverflow(QWidget& control) {
    control.ensurePolished();
    const QRect place = control.contentsRect();
    if (const auto* image = qobject_cast<CPngButton*>(&control)) {
        if (!image->DrawsText() || image->text().isEmpty()) {
            return {};
        }
        const QFontMetrics metrics(image->TextFont());
        const int width = metrics.horizontalAdvance(image->text()) + 2 * kCaptionMargin;
        if (width > place.width()) {
            return describe(image->text(), width, place.width());
        }
        return metrics.height() > place.height()
                   ? describe(image->text(), metrics.height(), place.height()) + " high"
                   : std::string();
    }
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        // An empty field's placeholder (drawn in italics) is read as much as any caption.
        const auto* field = qobject_cast<ColorStatic*>(label);
        const QString shown =
            label->text().isEmpty() && field ? field->Placeholder() : label->text();
        if (shown.isEmpty()) {
            return {};
        }
        QFont font = label->font();
        font.setItalic(label->text().isEmpty());
        const QFontMetrics metrics(font);
        const QString plain =
            Qt::mightBeRichText(shown) ? QTextDocument(shown).toPlainText() : shown;
        const int room =
            place.width() - 2 * label->margin() - label->indent() * (label->indent() > 0);
        for (const QString& word :
             plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            const QString& piece = label->wordWrap() || field ? word : plain;
            if (metrics.horizontalAdvance(piece) > room) {
                return describe(piece, metrics.horizontalAdvance(piece), room);
            }
        }
        const int height =
            label->wordWrap() || (field && label->text().isEmpty())
                ? metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, plain).height()
                : metrics.height() * (int(plain.count('\n')) + 1);
        return height > place.height() ? describe(plain, height, place.height()) + " high"
                                       : std::string();
    }
    if (auto* box = qobject_cast<QCheckBox*>(&control); box && !box->text().isEmpty()) {
        const int width = box->sizeHint().width();
        return width > control.width() ? describe(box->text(), width, control.width())
                                       : std::string();
    }
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        // Its size hint is the longest entry with the box's frame and arrow.
        const int width = combo->sizeHint().width();
        return width > control.width() ? describe(combo->currentText(), width, control.width())
                                       : std::string();
    }
    if (auto* table = qobject_cast<QTableWidget*>(&control)) {
        const QHeaderView& header = *table->horizontalHeader();
        const QFontMetrics metrics(header.font());
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString heading = table->horizontalHeaderItem(column)
                                        ? table->horizontalHeaderItem(column)->text()
                                        : QString();
            const int width = metrics.horizontalAdvance(heading) + kHeadingMargin;
            if (width > header.sectionSize(column)) {
                return describe(heading, width, header.sectionSize(column));
            }
        }
    }
    return {};
}

// Whatever the user reads when pointing at the control.
inline QString TipOf(const QWidget& control) {
    if (const auto* image = qobject_cast<const CPngButton*>(&control)) {
        return image->TooltipText();
    }
    return control.toolTip();
}

// The controls shown in `window` (not in windows of their own).
inline std::vector<QWidget*> ShownControls(QWidget& window) {
    std::vector<QWidget*> shown;
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (control->isVisibleTo(&window) && control->window() == &window) {
            shown.push_back(control);
        }
    }
    return shown;
}

inline std::string Named(const QWidget& control) {
    return std::string(control.metaObject()->className()) + " " +
           control.objectName().toStdString() + " at " + std::to_string(control.x()) + "," +
           std::to_string(control.y());
}

// Every text of `window` that does not fit.
inline std::vector<std::string> OverflowingTexts(QWidget& window) {
    std::vector<std::string> problems;
    for (QWidget* control : ShownControls(window)) {
        if (const std::string problem = TextOverflow(*control); !problem.empty()) {
            problems.push_back(Named(*control) + ": " + problem);
        }
    }
    return problems;
}

// Every button or slider of `window` that shows no caption and has no tooltip.
inline std::vector<std::string> ControlsWithoutTips(QWidget& window) {
    std::vector<std::string> problems;
    for (QWidget* control : ShownControls(window)) {
        const auto* button = qobject_cast<QAbstractButton*>(control);
        const auto* image = qobject_cast<CPngButton*>(control);
        // A selector shows its choice; buttons and sliders may show nothing.
        const bool pointable = button || qobject_cast<CBitmapSlider*>(control);
        if (!pointable || (image && image->IsDecorative()) ||
            (button && !button->text().isEmpty())) {
            continue;
        }
        if (TipOf(*control).isEmpty()) {
            problems.push_back(Named(*control));
        }
    }
    return problems;
}

} // namespace kw::gui::testing
