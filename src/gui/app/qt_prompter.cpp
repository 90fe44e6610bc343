/*
 * Shows the core's questions and messages as modal QMessageBox dialogs, placed over the active
 * window when there is one. closeMessage reaches boxes opened by the other methods by searching
 * the top-level widgets for a visible box with the same text. This lets code close a message while
 * its exec loop is still running.
 */
#include "gui/app/qt_prompter.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>

namespace kw::app {
namespace {

// Questions stand over the window they are about, not in the middle of the screen.
QWidget* owner() {
    // Null when no window of the application is active; the box then has no parent.
    return QApplication::activeWindow();
}

} // namespace

bool QtPrompter::askYesNo(const std::string& text) {
    return QMessageBox::question(owner(), QString(), QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void QtPrompter::showMessage(const std::string& text) {
    QMessageBox::information(owner(), QString(), QString::fromStdString(text), QMessageBox::Ok);
}

bool QtPrompter::askOkCancel(const std::string& text, const std::string& caption) {
    return QMessageBox::warning(owner(), QString::fromStdString(caption),
                                QString::fromStdString(text), QMessageBox::Ok | QMessageBox::Cancel,
                                QMessageBox::Ok) == QMessageBox::Ok;
}

void QtPrompter::closeMessage(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        if (box && box->isVisible() && box->text() == shown) {
            // done ends the box's exec loop, so the call that showed it returns. Every matching
            // box is closed, not only the first.
            box->done(QMessageBox::Ok);
        }
    }
}

void QtPrompter::showMessageWithCopy(const std::string& text, const std::string& copyText,
                                     const std::string& copyCaption) {
    QMessageBox box(QMessageBox::Information, QString(), QString::fromStdString(text),
                    QMessageBox::Ok, owner());
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    QPushButton* copy = box.addButton(QString::fromStdString(copyCaption), QMessageBox::ActionRole);
    // Without the box's own handling the button copies and the box stays.
    QObject::disconnect(copy, &QAbstractButton::clicked, nullptr, nullptr);
    const QString commands = QString::fromStdString(copyText);
    QObject::connect(copy, &QAbstractButton::clicked, &box,
                     [commands] { QGuiApplication::clipboard()->setText(commands); });
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

} // namespace kw::app
