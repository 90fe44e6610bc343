#pragma once
// Qt's own texts (the Yes and No of questions, the file dialogs) in the
// language the user chose for Keyweave, from the translations Qt ships.

#include <QTranslator>
#include <memory>

namespace kw::app {

class CQtTranslations {
public:
    CQtTranslations() = default;
    ~CQtTranslations();
    CQtTranslations(const CQtTranslations&) = delete;
    CQtTranslations& operator=(const CQtTranslations&) = delete;

    // Installs the translation of language index 0 (English: Qt's own texts)
    // or 1 (Brazilian Portuguese) in place of the one before. False when the
    // language's file is not installed: Qt then speaks English.
    bool Apply(int languageIndex);

private:
    std::unique_ptr<QTranslator> translator_;
};

} // namespace kw::app
