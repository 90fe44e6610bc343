/*
 * Installs one of Qt's own shipped translations at a time by language index. Each Apply first
 * removes and frees the previous translator, then loads "qtbase_" plus the locale (for example
 * qtbase_pt_BR) from Qt's translations folder. The destructor removes whatever translator is still
 * installed.
 */
#include "gui/app/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace kw::app {

namespace {

// Qt's translation of each language index; English needs none.
constexpr const char* kQtLocales[] = {nullptr, "pt_BR"};

} // namespace

CQtTranslations::~CQtTranslations() {
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
    }
}

bool CQtTranslations::Apply(int languageIndex) {
    // The old translator is removed before the index is checked, so a failed or out-of-range call
    // still leaves Qt on its untranslated texts.
    if (translator_) {
        QCoreApplication::removeTranslator(translator_.get());
        translator_.reset();
    }
    if (languageIndex < 0 || languageIndex >= static_cast<int>(std::size(kQtLocales))) {
        return false;
    }
    const char* locale = kQtLocales[languageIndex];
    if (!locale) {
        return true;
    }
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QStringLiteral("qtbase_") + QLatin1String(locale),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        return false;
    }
    QCoreApplication::installTranslator(translator.get());
    translator_ = std::move(translator);
    return true;
}

} // namespace kw::app
