// What a newcomer reads in every window and dialog, in both languages: every
// placed text fits its place in the font it is drawn in, and each control that
// shows no caption explains itself in a tooltip.

#include "core/lighting/lighting_controls.h"
#include "core/lighting/lighting_presenter.h"
#include "gui/keyeditor/composite_editor_test_fixture.h"
#include "gui/profiles/keyweave_dlg_profile.h"
#include "gui/skin/readable_texts_for_test.h"
#include "gui/update/keyweave_dlg_update.h"

#include <QComboBox>
#include <gmock/gmock.h>

namespace kw::gui {
namespace {

using namespace testing;

constexpr int kProfileManagerButton = 1005;
constexpr int kUpdateCommand = 32780;

class WindowTextsTest : public CompositeEditorTest {
protected:
    // Runs `check` on each window a user meets, in the current language: the
    // main window, also with the lighting view on for every effect, the key
    // editor on each of its pages, the profile manager and the update dialog.
    void forEachWindow(const std::function<void(QWidget& window, const std::string& name)>& check) {
        window.show();
        check(window, "main window");
        LightingPresenter& lighting = parts->Lighting().Presenter();
        ASSERT_EQ(lighting.ToggleLightingView(), 1);
        const auto* effects = qobject_cast<QComboBox*>(parts->Lighting().Control(kEffectSelector));
        ASSERT_NE(effects, nullptr);
        for (int row = 0; row < effects->count(); ++row) {
            lighting.SelectEffectRow(row);
            check(window, "main window, effect " + effects->itemText(row).toStdString());
        }
        lighting.ToggleLightingView();
        openEditor(kKeyA, [&](Keyweave_DlgComposite& editor) {
            for (const int tab : {kTabKey, kTabMacro, kTabMedia, kTabFunction}) {
                click(editor.Control(tab));
                check(editor, "key editor, page " + std::to_string(tab));
            }
        });
        parts->SetWhileDialogOpen([&](QDialog& dialog) {
            check(dialog, dialog.objectName().toStdString());
            dialog.reject();
        });
        parts->Commands().Command(kProfileManagerButton);
        parts->Commands().Command(kUpdateCommand);
        about.Open();
        check(about, "about");
        about.CloseFromOutside();
        window.hide();
    }

    void inBothLanguages(const std::function<void(int index)>& run) {
        for (const int index : {0, 1}) {
            SCOPED_TRACE(index == 0 ? "English" : "Portuguese");
            window.SetLanguage(index);
            run(index);
        }
        window.SetLanguage(0);
    }
};

TEST_F(WindowTextsTest, EveryControlWithoutACaptionHasATooltipInBothLanguages) {
    inBothLanguages([&](int) {
        forEachWindow([&](QWidget& shown, const std::string& name) {
            EXPECT_THAT(ControlsWithoutTips(shown), ::testing::IsEmpty()) << name;
        });
    });
}

TEST_F(WindowTextsTest, EveryPlacedTextFitsItsPlaceInBothLanguages) {
    inBothLanguages([&](int) {
        forEachWindow([&](QWidget& shown, const std::string& name) {
            EXPECT_THAT(OverflowingTexts(shown), ::testing::IsEmpty()) << name;
        });
    });
}

// The captioned buttons a newcomer hesitates over say what they do.
TEST_F(WindowTextsTest, TheMainButtonsExplainWhatTheyDo) {
    inBothLanguages([&](int index) {
        const std::pair<int, const char*> tips[] = {
            {kIdApply, "MAIN_APPLY_TIP"},     {kIdOk, "MAIN_OK_TIP"},
            {kIdCancel, "MAIN_CANCEL_TIP"},   {1138, "MAIN_DEFAULT_TIP"},
            {kMacroButton, "MAIN_MACRO_TIP"},
        };
        for (const auto& [id, key] : tips) {
            EXPECT_EQ(window.Control(id)
                          ? window.Control(id)->TooltipText().toStdString()
                          : parts->Commands().button(id)->TooltipText().toStdString(),
                      language.LookupText(key, index))
                << key;
        }
    });
}

} // namespace
} // namespace kw::gui
