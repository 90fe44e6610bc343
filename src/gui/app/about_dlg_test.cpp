/*
 * Tests the about window with a recording shell and a scripted prompter. The tests cover the
 * single open state and reopening after OK or an outside close, new texts for a second language,
 * the link and F1 opening their pages through the shell, and the message shown when no browser
 * opens the help page.
 */
#include "core/base/settings_store.h"
#include "gui/app/about_dlg.h"
#include "gui/skin/test_application.h"
#include "testsupport/scripted_prompter.h"
#include "testsupport/temp_dir.h"

#include <QKeyEvent>
#include <QTest>

namespace kw::app {
namespace {

// Records every URL and program instead of starting anything; `browser` decides what openUrl
// reports.
class RecordingShell : public ShellActions {
public:
    bool openUrl(const QUrl& url) override {
        urls.push_back(url);
        return browser;
    }
    bool startDetached(const QString& program, const QStringList&, const QString&) override {
        programs.push_back(program);
        return true;
    }
    bool browser = true; // false: nothing on the desktop opens a page
    std::vector<QUrl> urls;
    std::vector<QString> programs;
};

class AboutDlgTest : public gui::testing::WidgetTest {
protected:
    kw::testing::TempDir dir;
    SettingsStore settings{dir / "settings.ini"};
    Language language{kw::testing::programFolder(), settings, [] { return std::uint16_t{1033}; }};
    RecordingShell shell;
    kw::testing::ScriptedPrompter prompter;
    // The help folder is only a path in the temporary folder; the tests check the URL built from
    // it.
    CAboutDlg about{language, shell, prompter, dir / "Help", "https://keyweave.example.org/"};
};

TEST_F(AboutDlgTest, OpeningTwiceLeavesOneWindowAndClosingAllowsANewOne) {
    EXPECT_TRUE(about.Open());
    // The second Open only raises the window and reports false.
    EXPECT_FALSE(about.Open());
    EXPECT_TRUE(about.isVisible());
    EXPECT_EQ(about.FirstLine().text().toStdString(), language.LookupText("GUANYU_JIESHAO", 0));
    // The accessors return const references, so const_cast is needed to click; the click goes
    // through accept and done.
    QTest::mouseClick(const_cast<QPushButton*>(&about.OkButton()), Qt::LeftButton);
    EXPECT_FALSE(about.IsOpen());
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(about.Open());
    about.CloseFromOutside();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutDlgTest, SecondLanguageRetextsEverything) {
    about.LanguageChanged(1);
    EXPECT_EQ(about.windowTitle().toStdString(), language.LookupText("LANG_ABOUT_TITLE", 1));
    EXPECT_EQ(about.FirstLine().text().toStdString(), language.LookupText("GUANYU_JIESHAO", 1));
    EXPECT_EQ(about.SecondLine().text().toStdString(), language.LookupText("GUANYU_BANQUAN", 1));
    // Checking that language 1 differs from language 0 keeps the checks above from passing on
    // equal texts.
    EXPECT_NE(about.FirstLine().text().toStdString(), language.LookupText("GUANYU_JIESHAO", 0));
}

TEST_F(AboutDlgTest, LinkAndF1OpenTheirPages) {
    about.Open();
    QTest::mouseClick(const_cast<CHyperLink*>(&about.Link()), Qt::LeftButton);
    QTest::keyClick(&about, Qt::Key_F1);
    ASSERT_EQ(shell.urls.size(), 2u);
    EXPECT_EQ(shell.urls[0], QUrl("https://keyweave.example.org/"));
    // F1 opens index.html in the help folder as a local file URL, recorded after the link's own
    // URL.
    EXPECT_EQ(shell.urls[1], QUrl::fromLocalFile(qtPath(dir / "Help" / "index.html")));
    EXPECT_TRUE(prompter.messages.empty());
}

TEST_F(AboutDlgTest, HelpWithoutABrowserSaysWhereThePageIs) {
    shell.browser = false;
    about.Open();
    QTest::keyClick(&about, Qt::Key_F1);
    // When openUrl fails, the message is the HELP_NO_BROWSER text, a line break, then the page's
    // path.
    EXPECT_EQ(prompter.messages, std::vector<std::string>{language.text("HELP_NO_BROWSER") + "\n" +
                                                          (dir / "Help" / "index.html").string()});
}

} // namespace
} // namespace kw::app
