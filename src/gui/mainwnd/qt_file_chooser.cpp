/*
 * Shows the platform file dialog for opening or saving a file, set up from a FileFilter. The
 * filter's description and extension become the dialog's type choices, and its start folder and
 * proposed name preset the dialog. Both public choices go through run, which returns an empty path
 * when the user cancels.
 */
#include "gui/mainwnd/qt_file_chooser.h"

#include "core/skin/text_keys.h"

#include <QFileDialog>

namespace kw::gui {

// Example: extension "fwc" and description "Profile files" give "Profile files (*.fwc);;All files
// (*)". With no extension only "(*)" remains, and no second all-files choice is added to repeat
// it.
QString FileFilterText(const FileFilter& filter, const QString& allFiles) {
    const QString description = QString::fromStdString(filter.description);
    const QString ext = QString::fromStdString(filter.defaultExtension);
    const QString own = ext.isEmpty() ? QStringLiteral("(*)") : QStringLiteral("(*.%1)").arg(ext);
    const QString first = description.isEmpty() ? own : description + QLatin1Char(' ') + own;
    return ext.isEmpty() ? first : first + QStringLiteral(";;") + allFiles + QStringLiteral(" (*)");
}

std::filesystem::path QtFileChooser::run(const FileFilter& filter, bool save) {
    const QFileDialog::AcceptMode mode = save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen;
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(mode);
    // Saving accepts a name that does not exist yet, while opening accepts only an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(FileFilterText(
        filter, QString::fromStdString(language_.text(text_keys::FILTER_ALL_FILES))));
    // If the user types a name without an extension, the dialog appends this suffix.
    dialog.setDefaultSuffix(QString::fromStdString(filter.defaultExtension));
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!filter.startFolder.empty()) {
        dialog.setDirectory(QString::fromStdString(filter.startFolder.string()));
    }
    if (!filter.proposedName.empty()) {
        dialog.selectFile(QString::fromStdString(filter.proposedName));
    }
    // Cancelling, or accepting with nothing selected, yields an empty path, and callers treat that
    // as no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return std::filesystem::path(dialog.selectedFiles().first().toStdString());
}

std::filesystem::path QtFileChooser::chooseOpenFile(const FileFilter& filter) {
    return run(filter, false);
}

std::filesystem::path QtFileChooser::chooseSaveFile(const FileFilter& filter) {
    // QFileDialog asks before overwriting unless told otherwise.
    return run(filter, true);
}

} // namespace kw::gui
