/*
 * A skinned button that paints one of several picture faces chosen from its state, with optional
 * text, a colour frame, a focus ring and its own tooltip timing. The setters store pictures, text
 * style and state, then schedule a repaint. paintEvent asks chooseFace for the state and draws the
 * colour-mark frame, else a PNG face when one is set, else a skin-picture face; text, the
 * afterPaint callback and the ring follow. Mouse, keyboard and focus events keep hover_, the down
 * state and focusRing_, which chooseFace and paintEvent read.
 */
#include "gui/skin/png_button.h"

#include "gui/skin/focus_ring.h"
#include "gui/skin/skin_accessible.h"
#include "gui/skin/skin_picture.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace kw::gui {

namespace {
// Delay from the pointer entering to the tooltip showing, in milliseconds.
constexpr int kTooltipDelayMs = 300;
} // namespace

CPngButton::CPngButton(QWidget* parent) : QAbstractButton(parent) {
    // Hover events make enter and leave arrive, and those drive hover_ and the tooltip timer.
    setAttribute(Qt::WA_Hover);
    // Tab reaches it, a click does not take the focus (no ring after a click).
    setFocusPolicy(Qt::TabFocus);
    InstallSkinAccessibility();
    // Single-shot: one tip per entry; leaving stops it.
    tooltipTimer_.setSingleShot(true);
    tooltipTimer_.setInterval(kTooltipDelayMs);
    connect(&tooltipTimer_, &QTimer::timeout, this, &CPngButton::showTooltip);
}

// Clears the hover and pressed looks, so new faces never open on a state left over from earlier.
void CPngButton::resetInteraction() {
    hover_ = false;
    setDown(false);
}

// x and y move the spot where the face is cut from its picture: paintEvent cuts at offset_ minus
// (1, 1), so 11 and 6 cut from (10, 5) at the button's size. The redraw flag is ignored because
// the faces always repaint.
void CPngButton::SetFaces(int x, int y, const SkinPicture& normal, const SkinPicture& hover,
                          const SkinPicture& pressed, const SkinPicture& disabled,
                          const SkinPicture& selected, bool /*redraw*/) {
    offset_ = QPoint(x, y);
    SetFaceSources(normal, hover, pressed, disabled, selected, true);
}

void CPngButton::SetFaceSources(const SkinPicture& normal, const SkinPicture& hover,
                                const SkinPicture& pressed, const SkinPicture& disabled,
                                const SkinPicture& selected, bool /*redraw*/) {
    // The faces always repaint: a button must never keep showing a face it no longer has.
    faces_ = {normal, hover, pressed, disabled, selected};
    resetInteraction();
    update();
}

void CPngButton::SetDecorative() {
    // A decorative button takes focus neither by Tab nor by click.
    decorative_ = true;
    setFocusPolicy(Qt::NoFocus);
}

// With accessibleToggle_ set, only a real change is announced, as a checked state change; setting
// the same value again sends nothing.
void CPngButton::SetSelected(bool selected, bool redraw) {
    if (accessibleToggle_ && selected != selected_) {
        selected_ = selected;
        announce(QAccessible::StateChanged);
    }
    selected_ = selected;
    if (redraw) {
        update();
    }
}

void CPngButton::SetColourMark(const QColor& colour, int strength, bool enable, bool redraw) {
    markEnabled_ = enable;
    markColour_ = colour;
    // Strength is clamped to 0 to 100 only when the mark is enabled, so 150 becomes 100; a
    // disabled mark keeps the value as given.
    markStrength_ = enable ? std::clamp(strength, 0, 100) : strength;
    if (redraw) {
        update();
    }
}

void CPngButton::SetTextStyle(bool drawText, int pointSize, const QString& family,
                              const TextColours& colours, Qt::Alignment alignment) {
    drawText_ = drawText;
    pointSize_ = pointSize;
    family_ = family;
    textColours_ = colours;
    alignment_ = alignment;
    update();
}

// The angle is in tenths of a degree, so 450 turns the text 45 degrees; the rotate flag also makes
// TextFont bold.
void CPngButton::SetTextAngle(int tenthsOfDegree, bool rotateAndCentre) {
    angle_ = tenthsOfDegree;
    rotate_ = rotateAndCentre;
    update();
}

void CPngButton::SetTooltip(const QString& text, bool activate) {
    // Empty text is ignored entirely, so the activate flag is left as it was too.
    if (text.isEmpty()) {
        return;
    }
    const bool renamed = tooltipText_ != text;
    tooltipText_ = text;
    tooltipActive_ = activate;
    if (renamed) {
        // A key's tooltip is its accessible name: it follows the key's function.
        announce(QAccessible::NameChanged);
    }
    if (!activate) {
        // Deactivating stops a tip whose delay is already running.
        tooltipTimer_.stop();
    }
}

void CPngButton::SetMask(const QImage& mask, int mode) {
    // Mode 1 shapes the widget from the mask, keeping the old shape when the region comes out
    // empty; any other mode clears the shape.
    if (mode == 1) {
        const QRegion region = RegionFromMask(mask);
        if (!region.isEmpty()) {
            setMask(region);
        }
    } else {
        clearMask();
    }
}

void CPngButton::SetPngFaces(const QImage& normal, const QImage& hover, const QImage& pressed,
                             const QImage& disabledOrSelected) {
    // One non-null image is enough to switch paintEvent to PNG mode; the fourth image serves both
    // the disabled and the selected state.
    pngFaces_ = {normal, hover, pressed, disabledOrSelected};
    update();
}

void CPngButton::SetMarkFaces(const SkinPicture& first, const SkinPicture& second, bool useSecond,
                              bool markingMode, bool /*redraw*/) {
    // While markingMode is on, chooseFace shows one of these two faces regardless of press, hover
    // or selection, but a disabled button still shows Disabled.
    markFaces_ = {first, second};
    useSecondMark_ = useSecond;
    markingMode_ = markingMode;
    resetInteraction();
    update();
}

// Precedence runs disabled, marking, pressed, hover, selected, normal; a selected button under the
// pointer therefore shows Hover.
CPngButton::Face CPngButton::chooseFace() const {
    if (!isEnabled()) {
        return Disabled;
    }
    if (markingMode_) {
        return useSecondMark_ ? MarkSecond : MarkFirst;
    }
    if (isDown()) {
        return Pressed;
    }
    if (hover_) {
        return Hover;
    }
    return selected_ ? Selected : Normal;
}

QFont CPngButton::TextFont() const {
    QFont font(family_);
    // The point size is kept at 1 or more, so 0 or a negative size still gives a usable font.
    font.setPointSize(std::max(1, pointSize_));
    font.setBold(rotate_);
    return font;
}

void CPngButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const Face face = chooseFace();
    const bool pngMode = std::any_of(pngFaces_.begin(), pngFaces_.end(),
                                     [](const QImage& i) { return !i.isNull(); });
    if (markEnabled_) {
        // The mark replaces the face: a 2-pixel frame, the inside left alone.
        const int w = width();
        const int h = height();
        painter.fillRect(0, 0, w, 2, markColour_);
        painter.fillRect(0, h - 2, w, 2, markColour_);
        painter.fillRect(0, 0, 2, h, markColour_);
        painter.fillRect(w - 2, 0, 2, h, markColour_);
        lastFace_ = ColourMark;
    } else if (pngMode) {
        // The four PNG slots are normal 0, hover 1, pressed 2, and disabled or selected 3; the
        // marking faces fall to slot 0.
        const int index = face == Pressed                          ? 2
                          : face == Hover                          ? 1
                          : (face == Disabled || face == Selected) ? 3
                                                                   : 0;
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawImage(QPoint(0, 0), pngFaces_[static_cast<std::size_t>(index)]);
        lastFace_ = Png;
    } else {
        // faces_ is indexed by the Face value itself; only the two marking faces come from
        // markFaces_.
        const QImage& source = (face == MarkFirst    ? markFaces_[0]
                                : face == MarkSecond ? markFaces_[1]
                                                     : faces_[static_cast<std::size_t>(face)])
                                   .image();
        if (!source.isNull()) {
            // A double-size picture is cut at its own pixels; between ratios 1
            // and 2 it is drawn smoothly scaled down.
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(rect(), source,
                              DevicePixels(source, QRect(offset_ - QPoint(1, 1), size())));
        }
        // lastFace_ records what was drawn; afterPaint_ is told whether it was Normal, which a
        // colour mark or a PNG face never counts as.
        lastFace_ = face;
    }

    if (drawText_ && !text().isEmpty()) {
        // The marking faces take the normal text colour.
        const QColor colour = face == Disabled   ? textColours_.disabled
                              : face == Pressed  ? textColours_.pressed
                              : face == Hover    ? textColours_.hover
                              : face == Selected ? textColours_.selected
                                                 : textColours_.normal;
        painter.setFont(TextFont());
        painter.setPen(colour);
        QRectF area = rect();
        if (angle_ != 0) {
            // Text at an angle turns about the button's centre; with the
            // rotate flag it gets a square wide enough to stay centred whole.
            painter.translate(area.center());
            // QPainter turns positive angles clockwise on screen, so the negation makes positive
            // tenths turn the text anticlockwise.
            painter.rotate(-angle_ / 10.0);
            // On an 80 by 20 button the area becomes (-40, -10, 80, 20), or with the rotate flag
            // (-40, -40, 80, 80), so the text stays whole at any angle.
            const double side = rotate_ ? std::max(area.width(), area.height()) : area.width();
            area = QRectF(-side / 2, -area.height() / 2, side, area.height());
            if (rotate_) {
                area.setTop(-side / 2);
                area.setHeight(side);
            }
        }
        painter.drawText(area, static_cast<int>(alignment_) | Qt::TextSingleLine, text());
    }

    if (afterPaint_) {
        afterPaint_(*this, lastFace_ == Normal);
    }
    // The ring needs both focus and focusRing_, so it appears only after keyboard-style focus.
    if (hasFocus() && focusRing_) {
        DrawFocusRing(painter, rect());
    }
}

void CPngButton::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    // Focus that comes from window activation, a closing popup or the mouse draws no ring; Tab and
    // other reasons do.
    focusRing_ = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                 reason != Qt::MouseFocusReason;
    QAbstractButton::focusInEvent(event);
}

void CPngButton::keyPressEvent(QKeyEvent* event) {
    // Enter presses a focused button like Space; it clicks on release, so the
    // key never reaches a window the click opens.
    const int key = event->key();
    // A disabled button passes Enter to the base class; auto-repeat presses are consumed without
    // pressing again.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isEnabled()) {
        if (!event->isAutoRepeat()) {
            setDown(true);
        }
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void CPngButton::keyReleaseEvent(QKeyEvent* event) {
    const int key = event->key();
    // The click happens only if this button was put down by Enter; a release without that press is
    // still consumed.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !event->isAutoRepeat()) {
        event->accept();
        if (isDown()) {
            setDown(false);
            click();
        }
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

void CPngButton::announce(QAccessible::Event change) {
    // Nothing is sent while no accessibility client is active; a state change goes out as a
    // checked state-change event, any other change as a plain event of that type.
    if (!QAccessible::isActive()) {
        return;
    }
    if (change == QAccessible::StateChanged) {
        QAccessible::State state;
        state.checked = true;
        QAccessibleStateChangeEvent event(this, state);
        QAccessible::updateAccessibility(&event);
    } else {
        QAccessibleEvent event(this, change);
        QAccessible::updateAccessibility(&event);
    }
}

void CPngButton::enterEvent(QEnterEvent* event) {
    hover_ = true;
    update();
    // The delay starts only for an active tooltip that has text.
    if (tooltipActive_ && !tooltipText_.isEmpty()) {
        tooltipTimer_.start();
    }
    QAbstractButton::enterEvent(event);
}

void CPngButton::leaveEvent(QEvent* event) {
    hover_ = false;
    tooltipTimer_.stop();
    // Leaving also hides a tip that is already shown.
    QToolTip::hideText();
    update();
    QAbstractButton::leaveEvent(event);
}

bool CPngButton::event(QEvent* event) {
    // Our own timer decides when the tip shows; the toolkit's delay is longer.
    if (event->type() == QEvent::ToolTip) {
        return true;
    }
    return QAbstractButton::event(event);
}

void CPngButton::showTooltip() {
    // The conditions are checked again at timeout, so leaving, deactivating or hiding during the
    // delay cancels the tip; it appears at the button's bottom-left corner in screen coordinates.
    if (hover_ && tooltipActive_ && isVisible()) {
        QToolTip::showText(mapToGlobal(QPoint(0, height())), tooltipText_, this);
    }
}

} // namespace kw::gui
