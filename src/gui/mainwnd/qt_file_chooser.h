#pragma once
// File names asked with the platform's file dialogs.

#include "core/mainwnd/file_chooser.h"
#include "core/skin/language.h"

#include <QString>

class QWidget;

namespace kw::gui {

// The dialog's type choices as a user reads them: "Profile files (*.fwc)"
// then "All files (*)"; a filter without an extension offers every file
// under its own description ("Update programs (*)").
QString FileFilterText(const FileFilter& filter, const QString& allFiles);

class QtFileChooser : public FileChooser {
public:
    // `language` names the "All files" choice.
    QtFileChooser(QWidget* parent, const Language& language)
        : parent_(parent), language_(language) {}
    std::filesystem::path chooseOpenFile(const FileFilter& filter) override;
    std::filesystem::path chooseSaveFile(const FileFilter& filter) override;

private:
    std::filesystem::path run(const FileFilter& filter, bool save);

    QWidget* parent_;
    const Language& language_;
};

} // namespace kw::gui
