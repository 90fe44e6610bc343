/*
 * Sits between the lighting window and the lighting and user-mode models. Each user action calls
 * one model method, then refreshControls rebuilds controls_ from the models' state and tells the
 * view, if one is attached, that the controls changed. Reads from the keyboard go through
 * afterRead, which also rebuilds the effect selector texts and repaints the key colours when the
 * user mode is on show. Key faces are reset through the preview engine before an effect change or
 * a view switch. Every call to view_ is guarded, so the presenter also runs with no view.
 */
#include "core/lighting/lighting_presenter.h"

#include "core/device/commands.h"
#include "core/lighting/effect_list.h"
#include "core/lighting/key_colour_index.h"
#include "core/lighting/lighting_model.h"
#include "core/lighting/lighting_sliders.h"
#include "core/lighting/preview_engine.h"
#include "core/lighting/user_mode.h"
#include "core/skin/language.h"

#include <string>
#include <vector>

namespace kw {

// Fills controls_ once, so it matches the models before the first event arrives.
LightingPresenter::LightingPresenter(LightingModel& lighting, UserModeModel& userModes,
                                     PreviewEngine& preview, const Language& language,
                                     SelectProfileStep selectProfile,
                                     std::filesystem::path defaultUserLightingFile)
    : lighting_(lighting), userModes_(userModes), preview_(preview), language_(language),
      selectProfile_(std::move(selectProfile)),
      defaultUserLightingFile_(std::move(defaultUserLightingFile)) {
    refreshControls();
}

// Gives the effect that the controls show and the painting uses. This is the stored effect, except
// that the user mode becomes 0 when the effect list does not offer it.
std::uint8_t LightingPresenter::selectedEffect() const {
    const std::uint8_t effect = lighting_.state().effect;
    // The user mode's controls and painting need the keyboard to offer it:
    // without it there are no user lighting files to edit.
    if (effect == kUserModeEffect && !lighting_.effectList().offers(kUserModeEffect)) {
        return 0;
    }
    return effect;
}

// True only in the lighting view with the user mode as the selected effect.
bool LightingPresenter::showsUserMode() const {
    return lighting_.state().lightingView && selectedEffect() == kUserModeEffect;
}

// User-mode names and base marks are loaded only after the read, and only when the user mode is
// offered.
int LightingPresenter::KeyboardFound() {
    const int result = lighting_.ReadLighting();
    if (lighting_.effectList().offers(kUserModeEffect)) {
        userModes_.LoadUserModeNames();
        userModes_.RecomputeBaseMarks();
    }
    return afterRead(result);
}

int LightingPresenter::ProfileSwitched(int profile) {
    lighting_.setProfile(profile);
    // Both models take the new profile before the read, so the read and the name load both use it.
    userModes_.setProfile(profile);
    const int result = lighting_.ReadLighting();
    if (lighting_.effectList().offers(kUserModeEffect)) {
        userModes_.LoadUserModeNames();
    }
    // A profile chosen in the window leaves the view: the keys show their
    // own faces again, not the colours the old profile was being painted with.
    if (lighting_.state().lightingView) {
        lighting_.SetLightingView(false);
        resetKeyFaces();
    }
    return afterRead(result);
}

int LightingPresenter::KeyboardChangedLighting() {
    return afterRead(lighting_.ReadLighting());
}

// The texts are rebuilt before refreshControls, so the view's change notice already sees them. The
// read's result is returned untouched.
int LightingPresenter::afterRead(int readResult) {
    rebuildSelectorTexts();
    refreshControls();
    if (showsUserMode()) {
        showKeyColours();
    }
    return readResult;
}

void LightingPresenter::LanguageChanged() {
    rebuildSelectorTexts();
    refreshControls();
}

// Builds one text per effect slot, in slot order, looked up by the decimal code in the current
// language; code 5 is looked up as 5. The selectorRow that refreshControls sets indexes this list.
void LightingPresenter::rebuildSelectorTexts() {
    const int language = language_.CurrentLanguageIndex();
    controls_.selectorTexts.clear();
    for (std::uint8_t code : lighting_.effectSlots().codes()) {
        controls_.selectorTexts.push_back(language_.LookupModeText(std::to_string(code), language));
    }
}

void LightingPresenter::refreshControls() {
    const LightingState& state = lighting_.state();
    LightingControls& c = controls_;
    c.effect = selectedEffect();
    c.lightingView = state.lightingView;
    c.viewPicture = LightingViewPicture(state.lightingView);
    // The selector row uses the stored effect, while the effect and the direction controls use
    // selectedEffect.
    c.selectorRow = lighting_.effectSlots().rowOfCode(state.effect);

    c.brightnessPosition = ClampSliderPosition(state.brightness);
    c.brightnessFace = BrightnessSliderFace(c.brightnessPosition);
    c.speedPosition = PositionOfSpeed(state.speed);
    c.speedFace = SpeedSliderFace(c.speedPosition);

    c.directionPlacement = DirectionPlacementKeys(c.effect);
    const auto directions = DirectionPicturesFor(c.effect, state.direction);
    c.firstDirectionPicture = directions.first;
    c.secondDirectionPicture = directions.second;

    c.colour = state.colour;
    c.multicolourPicture = MulticolourPicture(state.multicolour);
    for (int s = 0; s < kSwatchCount; ++s) {
        c.swatchPictures[static_cast<std::size_t>(s)] = SwatchPicture(s, state.swatch);
    }
    c.reportRate = state.reportRate;

    c.userModeNames = userModes_.names();
    const int mode = userModes_.selectedMode();
    // A selected mode outside 0..kUserModeCount-1 shows as no row (-1).
    c.userModeRow = mode >= 0 && mode < kUserModeCount ? mode : -1;
    const UserModeSettings& settings = userModes_.settings();
    c.paintColour = settings.paintColour;
    c.baseColour = settings.baseColour;
    const auto tools = ToolPicturesFor(settings.tool);
    c.colourToolPicture = tools.colourTool;
    c.baseColourToolPicture = tools.baseColourTool;

    if (view_) {
        view_->controlsChanged();
    }
}

// Builds one mark per lit button, coloured from the current profile's colours at that button's
// colour index. Nothing is built when there is no view.
void LightingPresenter::showKeyColours() {
    if (!view_) {
        return;
    }
    std::vector<KeyMark> marks;
    const auto buttons = LitButtons();
    marks.reserve(buttons.size());
    for (int button : buttons) {
        marks.push_back(KeyMark{button, userModes_.colours().colour(userModes_.profile(),
                                                                    ColourIndexOfButton(button))});
    }
    view_->keyMarksChanged(marks);
}

void LightingPresenter::resetKeyFaces() {
    preview_.ResetKeyFaces();
    if (view_) {
        view_->keyFacesReset();
    }
}

int LightingPresenter::SelectEffectRow(int row) {
    const std::uint8_t code = lighting_.effectSlots().codeOfRow(row);
    // A row that holds no effect gives code 0 and leaves everything untouched.
    if (code == 0) {
        return 0;
    }
    // Faces are reset before the effect changes, and the preview's first-tick flag is cleared
    // after it.
    resetKeyFaces();
    const int result = lighting_.SelectEffect(code);
    preview_.clearFirstTickFlag();
    refreshControls();
    if (showsUserMode()) {
        showKeyColours();
    }
    return result;
}

int LightingPresenter::SliderMoved(int controlId, int position) {
    int result = 0;
    if (controlId == kBrightnessSlider) {
        result = lighting_.SetBrightnessPosition(position);
    } else if (controlId == kSpeedSlider) {
        result = lighting_.SetSpeedPosition(position);
    } else {
        // Any other control id returns 0 without refreshing.
        return 0;
    }
    refreshControls();
    return result;
}

// Rejects any id other than the two direction pictures, without refreshing.
int LightingPresenter::DirectionClicked(int controlId) {
    if (controlId != kFirstDirectionPicture && controlId != kSecondDirectionPicture) {
        return kCommandBadArgument;
    }
    const int result = lighting_.SetDirection(
        controlId == kFirstDirectionPicture ? kDirectionFirst : kDirectionSecond);
    refreshControls();
    return result;
}

int LightingPresenter::ColourChosen(Colorref colour) {
    const int result = lighting_.SetColour(colour);
    refreshControls();
    return result;
}

int LightingPresenter::MulticolourClicked() {
    const int result = lighting_.ToggleMulticolour();
    refreshControls();
    return result;
}

int LightingPresenter::SwatchClicked(int controlId) {
    // Accepts kRedSwatch through kBlueSwatch inclusive and passes the offset, so kRedSwatch is
    // swatch 0.
    if (controlId < kRedSwatch || controlId > kBlueSwatch) {
        return kCommandBadArgument;
    }
    const int result = lighting_.SetSwatch(controlId - kRedSwatch);
    refreshControls();
    return result;
}

int LightingPresenter::ReportRateClicked(int rate) {
    const int result = lighting_.SetReportRate(rate);
    refreshControls();
    return result;
}

std::optional<std::string> LightingPresenter::ValueEdited(std::string_view text) {
    return ClampedValueEditText(text);
}

int LightingPresenter::ToggleLightingView() {
    if (lighting_.state().lightingView) {
        lighting_.SetLightingView(false);
        resetKeyFaces();
        refreshControls();
        return 1;
    }
    // When a profile step is set and returns 0, entering the view is cancelled and 0 is returned;
    // leaving the view always returns 1.
    if (selectProfile_ && selectProfile_() == 0) {
        return 0;
    }
    // A setting that cannot be stored only costs the view at the next start.
    lighting_.SetLightingView(true);
    resetKeyFaces();
    if (showsUserMode()) {
        showKeyColours();
    }
    refreshControls();
    return 1;
}

bool LightingPresenter::KeyClicked(int buttonId) {
    // Outside the lighting view a click is not handled here.
    if (!lighting_.state().lightingView) {
        return false;
    }
    const std::uint8_t effect = selectedEffect();
    // Only the user mode paints, and only keys whose colour index has a light; the click still
    // returns true in every other case.
    if (effect == kUserModeEffect && HasLight(ColourIndexOfButton(buttonId))) {
        userModes_.PaintKey(buttonId, effect);
        showKeyColours();
    }
    return true;
}

bool LightingPresenter::ToolClicked(int controlId) {
    // Other controls are not tools and return false without refreshing.
    if (controlId != kColourToolPicture && controlId != kBaseColourToolPicture) {
        return false;
    }
    const bool stored =
        userModes_.SelectTool(controlId == kColourToolPicture ? kColourTool : kBaseColourTool);
    refreshControls();
    return stored;
}

int LightingPresenter::BaseColourChosen(Colorref colour) {
    const int result = userModes_.SetBaseColour(colour);
    refreshControls();
    // Key colours are redrawn after the base colour changes, when the user mode is showing.
    if (showsUserMode()) {
        showKeyColours();
    }
    return result;
}

bool LightingPresenter::PaintColourChosen(Colorref colour) {
    const bool stored = userModes_.SetPaintColour(colour);
    refreshControls();
    return stored;
}

int LightingPresenter::UserModeSelected(int row) {
    const int result = userModes_.SelectUserMode(row);
    refreshControls();
    if (showsUserMode()) {
        showKeyColours();
    }
    return result;
}

bool LightingPresenter::UserModeRenamed(std::string_view text) {
    // Renames whichever mode is currently selected.
    const bool stored = userModes_.RenameUserMode(userModes_.selectedMode(), text);
    refreshControls();
    return stored;
}

int LightingPresenter::RestoreDefaults() {
    // Defaults are restored only in the lighting view; otherwise the call returns 0.
    if (!lighting_.state().lightingView) {
        return 0;
    }
    resetKeyFaces();
    const int result = lighting_.RestoreDefaultLighting(&userModes_, defaultUserLightingFile_);
    preview_.clearFirstTickFlag();
    refreshControls();
    return result;
}

void LightingPresenter::PreviewTick() {
    // A frame reaches the view only when the engine's tick returns true and a view is attached.
    if (preview_.PreviewTick(lighting_.state()) && view_) {
        view_->previewFrame(preview_.frame());
    }
}

} // namespace kw
