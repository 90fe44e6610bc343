/*
 * Checks, through the text of a question box's Yes button, that Apply switches Qt's texts to
 * Brazilian Portuguese and back again.
 */
#include "gui/app/qt_translations.h"
#include "gui/skin/test_application.h"

#include <QMessageBox>
#include <QPushButton>

namespace kw::app {
namespace {

using QtTranslationsTest = gui::testing::WidgetTest;

// What a question's Yes button says.
QString yesButton() {
    QMessageBox box(QMessageBox::Question, QString(), QString(),
                    QMessageBox::Yes | QMessageBox::No);
    return box.button(QMessageBox::Yes)->text();
}

TEST_F(QtTranslationsTest, QtsOwnButtonsSpeakTheChosenLanguage) {
    CQtTranslations translations;
    ASSERT_TRUE(translations.Apply(1)) << "Qt's translations are not installed";
    EXPECT_EQ(yesButton(), QStringLiteral("&Sim"));
    ASSERT_TRUE(translations.Apply(0));
    EXPECT_EQ(yesButton(), QStringLiteral("&Yes"));
    // Index 2 is past the two-entry table, so Apply fails and the texts stay English.
    EXPECT_FALSE(translations.Apply(2));
    EXPECT_EQ(yesButton(), QStringLiteral("&Yes"));
}

} // namespace
} // namespace kw::app
