/*
 * Runs the tray offscreen to check the menu order, the preparations and the bold default,
 * double-click dispatch, tooltip cutting with no tray, and late creation through an injected
 * availability check.
 */
#include "gui/app/tray_icon.h"
#include "gui/skin/test_application.h"

#include <QSignalSpy>

namespace kw::app {
namespace {

class TrayIconTest : public gui::testing::WidgetTest {
protected:
    CTrayIcon tray{gui::testing::application().applicationDirPath().toStdString()};
};

TEST_F(TrayIconTest, MenuIsRetextedBeforeItShowsWithOpenAsTheBoldDefault) {
    int preparations = 0;
    tray.SetMenuPreparation([&](QMenu& menu) {
        ++preparations;
        const QStringList texts = {"Abrir", "Sobre", "Iniciar com a minha sessão", "Sair"};
        // Indexes 0 to 3 are Open, About, autostart and Exit, the order in which the constructor
        // adds them.
        for (int i = 0; i < 4; ++i) {
            menu.actions()[i]->setText(texts[i]);
        }
    });
    QMenu& menu = tray.PreparedMenu();
    EXPECT_EQ(preparations, 1);
    ASSERT_EQ(menu.actions().size(), 4);
    EXPECT_EQ(menu.actions()[0]->text(), "Abrir");
    EXPECT_EQ(menu.actions()[3]->text(), "Sair");
    EXPECT_TRUE(menu.actions()[2]->isCheckable());
    ASSERT_NE(menu.defaultAction(), nullptr);
    EXPECT_EQ(menu.defaultAction()->data().toInt(), kCommandOpen);
    EXPECT_TRUE(menu.actions()[0]->font().bold());
    EXPECT_FALSE(menu.actions()[1]->font().bold());

    QSignalSpy commands(&tray, &CTrayIcon::command);
    // trigger() takes the same path as a click, so it emits About's id.
    menu.actions()[1]->trigger();
    ASSERT_EQ(commands.size(), 1);
    EXPECT_EQ(commands[0][0].toInt(), kCommandAbout);
}

TEST_F(TrayIconTest, DoubleClickRunsTheDefaultCommandAndOtherClicksNothing) {
    QSignalSpy commands(&tray, &CTrayIcon::command);
    // Single clicks and context requests emit nothing; only the two double clicks below count.
    tray.HandleActivation(QSystemTrayIcon::Trigger);
    tray.HandleActivation(QSystemTrayIcon::Context);
    EXPECT_EQ(commands.size(), 0);
    // With no default set this emits Open, the first item; after SetDefaultCommand the next one
    // emits About.
    tray.HandleActivation(QSystemTrayIcon::DoubleClick);
    tray.SetDefaultCommand(kCommandAbout);
    tray.HandleActivation(QSystemTrayIcon::DoubleClick);
    ASSERT_EQ(commands.size(), 2);
    EXPECT_EQ(commands[0][0].toInt(), kCommandOpen);
    EXPECT_EQ(commands[1][0].toInt(), kCommandAbout);
}

TEST_F(TrayIconTest, WithoutANotificationAreaTheIconStaysAbsentAndCallsAreHarmless) {
    // The offscreen platform has no tray.
    EXPECT_FALSE(tray.Create(QString(200, 'x'), 128));
    EXPECT_FALSE(tray.IsCreated());
    EXPECT_FALSE(tray.IsShown());
    EXPECT_EQ(tray.Tooltip().size(), 127);
    tray.SetTooltip(QString(300, 'y'));
    EXPECT_EQ(tray.Tooltip(), QString(127, 'y'));
    tray.SetIcon(141);
    tray.Remove();
    EXPECT_FALSE(tray.IsCreated());
}

// The autostart entry started the program before the panel: the icon comes
// when the tray does, and goes on counting as shown only while a tray is there.
TEST_F(TrayIconTest, ATrayThatAppearsLaterGetsTheIcon) {
    bool available = false;
    // The injected check replaces Qt's, and calling CheckTray directly does the timer's work.
    tray.SetAvailability([&available] { return available; });
    EXPECT_FALSE(tray.Create(QStringLiteral("Keyweave"), 128));
    tray.SetIcon(141);
    tray.CheckTray();
    EXPECT_FALSE(tray.IsCreated());

    available = true;
    tray.CheckTray();
    EXPECT_TRUE(tray.IsCreated());
    EXPECT_TRUE(tray.IsShown());

    available = false; // the panel went away
    // IsShown asks availability each time, so it turns false while IsCreated stays true.
    EXPECT_FALSE(tray.IsShown());
}

} // namespace
} // namespace kw::app
