#pragma once
// A transparent label in a chosen text colour, for captions on skin pictures.

#include <QColor>
#include <QLabel>

namespace kw::gui {

class ColorStatic : public QLabel {
    Q_OBJECT
public:
    explicit ColorStatic(QWidget* parent = nullptr);
    void SetTextColour(const QColor& colour);
    QColor TextColour() const { return colour_; }
    // Shown dimmed while the label has no text of its own (an empty field
    // says what belongs in it); text() stays empty.
    void SetPlaceholder(const QString& placeholder);
    QString Placeholder() const { return placeholder_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = Qt::white;
    QString placeholder_;
};

} // namespace kw::gui
