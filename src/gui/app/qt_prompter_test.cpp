/*
 * Checks that closeMessage closes only a box showing the same text, running the checks from a
 * zero-delay timer inside showMessage's modal loop.
 */
#include "gui/app/qt_prompter.h"
#include "gui/skin/test_application.h"

#include <QMessageBox>
#include <QTimer>

namespace kw::app {
namespace {

using QtPrompterTest = gui::testing::WidgetTest;

QMessageBox* openBox() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

TEST_F(QtPrompterTest, AMessageWhoseNewsIsOverClosesItself) {
    QtPrompter prompter;
    bool stayedForOtherNews = false;
    QTimer::singleShot(0, [&] {
        prompter.closeMessage("something else");
        stayedForOtherNews = openBox() != nullptr;
        prompter.closeMessage("No keyboard");
    });
    // Returns only once the box is closed.
    prompter.showMessage("No keyboard");
    // The box survived the other text, and none is open after its own text was closed.
    EXPECT_TRUE(stayedForOtherNews);
    EXPECT_EQ(openBox(), nullptr);
}

} // namespace
} // namespace kw::app
