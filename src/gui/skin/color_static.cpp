/*
 * A QLabel painted on a transparent background in one stored colour, which it also uses to draw a
 * dimmed italic placeholder while its own text is empty. SetTextColour writes the colour into the
 * palette roles that QLabel's own painting reads.
 */
#include "gui/skin/color_static.h"

#include <QPainter>

namespace kw::gui {

ColorStatic::ColorStatic(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(false);
    setAttribute(Qt::WA_TranslucentBackground);
    // Applies the white default colour through the same palette path as any later colour.
    SetTextColour(colour_);
}

void ColorStatic::SetTextColour(const QColor& colour) {
    colour_ = colour;
    QPalette p = palette();
    p.setColor(QPalette::WindowText, colour);
    p.setColor(QPalette::Text, colour);
    setPalette(p);
    repaint();
}

void ColorStatic::SetPlaceholder(const QString& placeholder) {
    placeholder_ = placeholder;
    update();
}

void ColorStatic::paintEvent(QPaintEvent* event) {
    // With real text, or with no placeholder set, painting is plain QLabel painting.
    if (!text().isEmpty() || placeholder_.isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QColor dimmed = colour_;
    // The placeholder uses the text colour at half alpha, so white becomes white at alpha 0.5, and
    // is drawn word-wrapped in the label's alignment.
    dimmed.setAlphaF(0.5);
    painter.setPen(dimmed);
    QFont italic = font();
    italic.setItalic(true);
    painter.setFont(italic);
    painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextWordWrap,
                     placeholder_);
}

} // namespace kw::gui
