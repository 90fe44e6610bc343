// What a newcomer reads in every window and dialog, in both languages: every
// placed text fits its place in the font it is drawn in, and each control that
// shows no caption explains itself in a tooltip.

#include "core/lighting/lighting_controls.h"
#include "core/lighting/lighting_presenter.h"
#include "gui/keyeditor/composite_editor_test_fixture.h"
#include "gui/profiles/keyweave_dlg_profile.h"
#include "gui/skin/bitmap_slider.h"
#include "gui/skin/color_static.h"
#include "gui/update/keyweave_dlg_update.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QTextDocument>

namespace kw::gui {
namespace {

using namespace testing;

constexpr int kProfileManagerButton = 1005;
constexpr int kUpdateCommand = 32780;

// Room a caption keeps from the edges of its image button, in pixels.
constexpr int kCaptionMargin = 3;
// Room a column heading keeps for its frame and padding.
constexpr int kHeadingMargin = 12;

std::string describe(const QString& text, int needed, int room) {
    return '"' + text.toStdString() + "\" needs " + std::to_string(needed) + " px, has " +
           std::to_string(room);
}

// What of `control`'s text does not fit its place; empty when all fits.
std::string overflow(QWidget& control) {
    control.ensurePolished();
    const QRect place = control.contentsRect();
    if (const auto* image = qobject_cast<CPngButton*>(&control)) {
        if (!image->DrawsText() || image->text().isEmpty()) {
            return {};
        }
        const QFontMetrics metrics(image->TextFont());
        const int width = metrics.horizontalAdvance(image->text()) + 2 * kCaptionMargin;
        if (width > place.width()) {
            return describe(image->text(), width, place.width());
        }
        return metrics.height() > place.height()
                   ? describe(image->text(), metrics.height(), place.height()) + " high"
                   : std::string();
    }
    if (auto* label = qobject_cast<QLabel*>(&control)) {
        // An empty field's placeholder (drawn in italics) is read as much as any caption.
        const auto* field = qobject_cast<ColorStatic*>(label);
        const QString shown =
            label->text().isEmpty() && field ? field->Placeholder() : label->text();
        if (shown.isEmpty()) {
            return {};
        }
        QFont font = label->font();
        font.setItalic(label->text().isEmpty());
        const QFontMetrics metrics(font);
        const QString plain =
            Qt::mightBeRichText(shown) ? QTextDocument(shown).toPlainText() : shown;
        const int room =
            place.width() - 2 * label->margin() - label->indent() * (label->indent() > 0);
        for (const QString& word :
             plain.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
            const QString& piece = label->wordWrap() || field ? word : plain;
            if (metrics.horizontalAdvance(piece) > room) {
                return describe(piece, metrics.horizontalAdvance(piece), room);
            }
        }
        const int height =
            label->wordWrap() || (field && label->text().isEmpty())
                ? metrics.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, plain).height()
                : metrics.height() * (int(plain.count('\n')) + 1);
        return height > place.height() ? describe(plain, height, place.height()) + " high"
                                       : std::string();
    }
    if (auto* box = qobject_cast<QCheckBox*>(&control); box && !box->text().isEmpty()) {
        const int width = box->sizeHint().width();
        return width > control.width() ? describe(box->text(), width, control.width())
                                       : std::string();
    }
    if (auto* combo = qobject_cast<QComboBox*>(&control)) {
        // Its size hint is the longest entry with the box's frame and arrow.
        const int width = combo->sizeHint().width();
        return width > control.width() ? describe(combo->currentText(), width, control.width())
                                       : std::string();
    }
    if (auto* table = qobject_cast<QTableWidget*>(&control)) {
        const QHeaderView& header = *table->horizontalHeader();
        const QFontMetrics metrics(header.font());
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString heading = table->horizontalHeaderItem(column)
                                        ? table->horizontalHeaderItem(column)->text()
                                        : QString();
            const int width = metrics.horizontalAdvance(heading) + kHeadingMargin;
            if (width > header.sectionSize(column)) {
                return describe(heading, width, header.sectionSize(column));
            }
        }
    }
    return {};
}

// Whatever the user reads when pointing at the control.
QString tipOf(const QWidget& control) {
    if (const auto* image = qobject_cast<const CPngButton*>(&control)) {
        return image->TooltipText();
    }
    return control.toolTip();
}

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
            for (QWidget* control : shown.findChildren<QWidget*>()) {
                const auto* button = qobject_cast<QAbstractButton*>(control);
                const auto* image = qobject_cast<CPngButton*>(control);
                // A selector shows its choice; buttons and sliders may show nothing.
                const bool pointable = button || qobject_cast<CBitmapSlider*>(control);
                if (!pointable || !control->isVisibleTo(&shown) || control->window() != &shown ||
                    (image && image->IsDecorative()) || (button && !button->text().isEmpty())) {
                    continue;
                }
                EXPECT_FALSE(tipOf(*control).isEmpty())
                    << name << ": " << control->metaObject()->className() << " "
                    << control->objectName().toStdString() << " at " << control->geometry().x()
                    << "," << control->geometry().y();
            }
        });
    });
}

TEST_F(WindowTextsTest, EveryPlacedTextFitsItsPlaceInBothLanguages) {
    inBothLanguages([&](int) {
        forEachWindow([&](QWidget& shown, const std::string& name) {
            for (QWidget* control : shown.findChildren<QWidget*>()) {
                if (!control->isVisibleTo(&shown) || control->window() != &shown) {
                    continue;
                }
                const std::string problem = overflow(*control);
                EXPECT_TRUE(problem.empty())
                    << name << ": " << control->metaObject()->className() << " "
                    << control->objectName().toStdString() << " at " << control->x() << ","
                    << control->y() << ": " << problem;
            }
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
