/*
 * Sets the accessible names and tooltips of the lighting panel's controls from the current
 * LightingControls state and the active language. Constant tables pair each control id with the id
 * of its caption label and with a member pointer into LightingControls, so one loop serves every
 * entry of a table. Toggle pictures are read through MeaningOfPicture for their on state and
 * meaning word. Colour buttons are named by a colour word plus the colour's text, and sliders and
 * selectors get a caption or a fixed language entry. Any control the lookup does not return, or
 * that has the wrong type, is skipped.
 */
#include "gui/lighting/lighting_accessibility.h"

#include "core/lighting/colour_text.h"
#include "core/lighting/colour_words.h"
#include "core/lighting/lighting_controls.h"
#include "core/lighting/lighting_presenter.h"
#include "core/lighting/picture_meaning.h"
#include "core/skin/language.h"
#include "core/skin/text_keys.h"
#include "gui/skin/png_button.h"

#include <QLabel>
#include <QStringList>
#include <algorithm>

namespace kw::gui {
namespace {

// One toggle picture: its control, the label whose text prefixes its name, and which
// LightingControls string names its current picture.
struct Described {
    int id;
    int captionId;
    const std::string LightingControls::*picture;
};

// Both multicolour toggles read the same picture member, and both direction pictures share one
// caption.
constexpr Described kPictures[] = {
    {kLightingViewToggle, kLightingTitle, &LightingControls::viewPicture},
    {kFirstDirectionPicture, kDirectionCaption, &LightingControls::firstDirectionPicture},
    {kSecondDirectionPicture, kDirectionCaption, &LightingControls::secondDirectionPicture},
    {kReactiveMulticolourToggle, kReactiveMulticolourCaption,
     &LightingControls::multicolourPicture},
    {kGeneralMulticolourToggle, kGeneralMulticolourCaption, &LightingControls::multicolourPicture},
    {kColourToolPicture, kPaintColourCaption, &LightingControls::colourToolPicture},
    {kBaseColourToolPicture, kBaseColourCaption, &LightingControls::baseColourToolPicture},
};

// A colour button, its caption label and the LightingControls colour it shows; the reactive and
// general buttons both read `colour`.
struct ColourButton {
    int id;
    int captionId;
    Colorref LightingControls::*colour;
};

constexpr ColourButton kColourButtons[] = {
    {kReactiveColourButton, kReactiveColourCaption, &LightingControls::colour},
    {kGeneralColourButton, kGeneralColourCaption, &LightingControls::colour},
    {kPaintColourButton, kPaintColourCaption, &LightingControls::paintColour},
    {kBaseColourButton, kBaseColourCaption, &LightingControls::baseColour},
};

// Pictures whose name alone does not tell what a click does.
struct Tip {
    int id;
    std::string_view textKey;
};
constexpr Tip kTips[] = {
    {kLightingViewToggle, text_keys::LIGHT_VIEW_TIP},
    {kColourToolPicture, text_keys::PAINT_TOOL_TIP},
    {kBaseColourToolPicture, text_keys::BASE_TOOL_TIP},
};

// An empty key gives an empty string without asking the language.
QString words(const Language& language, std::string_view key) {
    return key.empty() ? QString() : QString::fromStdString(language.text(key));
}

// "Caption: word", either part left out when empty.
QString joined(const QString& caption, const QString& word) {
    // For example caption "Speed" with an empty word gives "Speed", and two empty parts give an
    // empty string.
    QStringList parts;
    for (const QString& part : {caption, word}) {
        if (!part.isEmpty()) {
            parts << part;
        }
    }
    return parts.join(QStringLiteral(": "));
}

} // namespace

void DescribeLightingControls(const LightingControls& controls, const Language& language,
                              const std::function<QWidget*(int controlId)>& control) {
    // A missing control, or one that is not a QLabel, gives an empty caption, which joined() then
    // leaves out.
    const auto caption = [&](int id) {
        const auto* label = qobject_cast<QLabel*>(control(id));
        return label ? label->text() : QString();
    };
    // A toggle's picture says whether it is on and, for some, what it stands
    // for; pointing at it says that, or what it does where that needs saying.
    const auto describeToggle = [&](int id, const QString& name, const std::string& picture) {
        // Only CPngButton controls are described; any other control with this id is left
        // untouched.
        if (auto* button = qobject_cast<CPngButton*>(control(id))) {
            const PictureMeaning meaning = MeaningOfPicture(picture);
            button->SetAccessibleToggle(true);
            button->SetSelected(meaning.on, false);
            button->setAccessibleName(joined(name, words(language, meaning.wordKey)));
            const auto tip = std::find_if(std::begin(kTips), std::end(kTips),
                                          [id](const Tip& t) { return t.id == id; });
            // A matching kTips entry gives the tooltip its own text; every other toggle repeats
            // its accessible name.
            button->SetTooltip(tip != std::end(kTips) ? words(language, tip->textKey)
                                                      : button->accessibleName(),
                               true);
        }
    };
    for (const Described& d : kPictures) {
        describeToggle(d.id, caption(d.captionId), controls.*d.picture);
    }
    // Swatch ids run consecutively from kRedSwatch and have no caption, so each is named by its
    // meaning word alone.
    for (int s = 0; s < kSwatchCount; ++s) {
        describeToggle(kRedSwatch + s, QString(),
                       controls.swatchPictures[static_cast<std::size_t>(s)]);
    }
    for (const ColourButton& b : kColourButtons) {
        if (QWidget* button = control(b.id)) {
            const Colorref colour = controls.*b.colour;
            button->setAccessibleName(
                joined(caption(b.captionId), words(language, ColourWordKey(colour)) + ' ' +
                                                 QString::fromStdString(ColourText(colour))));
            button->setToolTip(button->accessibleName());
        }
    }
    // Sliders have no state word, so their caption serves as both their name and their tooltip.
    for (const auto& [id, captionId] : {std::pair{kBrightnessSlider, kBrightnessCaption},
                                        std::pair{kSpeedSlider, kSpeedCaption}}) {
        if (QWidget* slider = control(id)) {
            slider->setAccessibleName(caption(captionId));
            slider->setToolTip(caption(captionId));
        }
    }
    // The selectors' names come from fixed language entries rather than from a caption label.
    if (QWidget* effects = control(kEffectSelector)) {
        effects->setAccessibleName(words(language, "ACCESS_EFFECT"));
    }
    if (QWidget* modes = control(kUserModeSelector)) {
        modes->setAccessibleName(words(language, "ACCESS_USER_MODE"));
    }
}

} // namespace kw::gui
