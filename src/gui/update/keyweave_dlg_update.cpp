/*
 * Builds and runs the modal firmware-update dialog. Initialise applies the skin, loads two
 * whole-window pictures, places a title, a path field with a placeholder, a hidden combo box and
 * four image buttons, stores each in controls_ under its id, and connects the buttons to Open,
 * Backup, Update and CancelUpdate. The chosen program lives in deps_, not in the dialog, so it
 * outlasts one opening. Open, Update and CancelUpdate end with showChoice so the path field
 * mirrors that choice. Update accepts only when the program was launched, and CancelUpdate forgets
 * the choice and rejects.
 */
#include "gui/update/keyweave_dlg_update.h"

#include "core/config/config_image.h"
#include "core/skin/language.h"
#include "core/skin/skin_keys.h"
#include "core/skin/text_keys.h"
#include "gui/app/shell_actions.h"
#include "gui/skin/color_static.h"
#include "gui/skin/placement.h"
#include "gui/skin/skin_picture.h"
#include "gui/skin/skin_style.h"

#include <QComboBox>

namespace kw::gui {
namespace {

namespace tk = text_keys;
using namespace update;

const QString kFont = QStringLiteral("DejaVu Sans");
constexpr int kCaptionPoints = 10;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CKeyweave_DlgUpdate::CKeyweave_DlgUpdate(QWidget* parent, std::filesystem::path skinIniFile,
                                         UpdateDialogDependencies dependencies, FatalExit fatalExit)
    : CBaseDialog(parent, std::move(skinIniFile), fatalExit), deps_(std::move(dependencies)),
      fatalExit_(std::move(fatalExit)) {
    setModal(true);
    setObjectName(QStringLiteral("updateDialog"));
}

// Gives nullptr for an id Initialise never stored, so a caller that casts the result must ask only
// for ids it knows were created.
QWidget* CKeyweave_DlgUpdate::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// The faces are cut at the button's skin place from normal_ and over_, so this runs only after
// Initialise has loaded both. A repeated id replaces the earlier entry in controls_.
CPngButton& CKeyweave_DlgUpdate::addButton(int id, std::string_view key, bool caption) {
    auto* button = new CPngButton(this);
    button->setObjectName(QString::fromLatin1(key.data(), static_cast<int>(key.size())));
    PlaceImageButton(*button, Layout(), skin::kButtonSection, key,
                     {normal_, over_, over_, over_, over_});
    if (caption) {
        // Captioned buttons draw white text in every state, at kCaptionPoints in kFont.
        const CPngButton::TextColours white{Qt::white, Qt::white, Qt::white, Qt::white, Qt::white};
        button->SetTextStyle(true, kCaptionPoints, kFont, white);
    }
    controls_[id] = button;
    return *button;
}

// Returns false if the skin fails to apply, or after fatalExit_ if either picture fails to load.
// The slots cast Control(...), so no click may arrive before this has returned true.
bool CKeyweave_DlgUpdate::Initialise() {
    if (!ApplySkin()) {
        return false;
    }
    // Normal; hover, pressed and disabled share the second picture.
    const std::filesystem::path program = Layout().folder().parent_path();
    // Both pictures are looked up beside the skin folder, in its parent, and loaded for the
    // dialog's current size and PictureRatio().
    normal_ = LoadSkinPicture(app::qtPath(program / std::string(skin::kUpdatePictures[0])), size(),
                              PictureRatio());
    over_ = LoadSkinPicture(app::qtPath(program / std::string(skin::kUpdatePictures[1])), size(),
                            PictureRatio());
    // Without both pictures the buttons would have no faces, so the dialog ends through fatalExit_
    // instead of showing.
    if (normal_.isNull() || over_.isNull()) {
        fatalExit_();
        return false;
    }
    setStyleSheet(SkinStyleSheet());
    const Language& language = deps_.language;
    setWindowTitle(qs(language.text(tk::UPDATE_TITLE)));

    auto* title = new ColorStatic(this);
    title->SetTextColour(QColor(228, 228, 228));
    title->setText(qs(language.text(tk::UPDATE_TITLE)));
    PlaceControl(*title, Layout(), skin::kButtonSection, "CONTROL_TITLE_TEXT");
    controls_[kTitleText] = title;
    auto* path = new ColorStatic(this);
    path->SetTextColour(QColor(228, 228, 228));
    // Selectable so the user can copy the chosen path; the placeholder shows while the text is
    // empty.
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    path->SetPlaceholder(qs(language.text(tk::UPDATE_PLACEHOLDER)));
    PlaceControl(*path, Layout(), skin::kButtonSection, "CONTROL_UPStatic");
    controls_[kPath] = path;
    // The design's combo box has no function and never shows.
    auto* combo = new QComboBox(this);
    PlaceControl(*combo, Layout(), skin::kButtonSection, "CONTROL_UPCombox");
    combo->hide();
    controls_[kHiddenCombo] = combo;

    // Open shows only its image, so the tooltip is the one text that explains it.
    addButton(kOpen, "CONTROL_OPENButton", false)
        .SetTooltip(qs(language.text(tk::UPDATE_OPEN)), true);
    // Each tuple holds an id, a skin key, a caption text key and a tooltip text key; these three
    // buttons get both a caption and a tip.
    for (const auto& [id, key, caption, tip] :
         {std::tuple{kBackup, "CONTROL_BACKUPButton", tk::UPDATE_BACKUP, tk::UPDATE_BACKUP_TIP},
          std::tuple{kUpdate, "CONTROL_UPButton", tk::UPDATE_START, tk::UPDATE_START_TIP},
          std::tuple{kCancelUpdate, "CONTROL_CUPButton", tk::UPDATE_CANCEL,
                     tk::UPDATE_CANCEL_TIP}}) {
        CPngButton& button = addButton(id, key, true);
        button.setText(qs(language.text(caption)));
        button.SetTooltip(qs(language.text(tip)), true);
    }
    // The static_casts hold because addButton stored these ids as CPngButton; before the loop
    // above, Control would give nullptr.
    connect(static_cast<CPngButton*>(Control(kOpen)), &QAbstractButton::clicked, this,
            &CKeyweave_DlgUpdate::Open);
    connect(static_cast<CPngButton*>(Control(kBackup)), &QAbstractButton::clicked, this,
            &CKeyweave_DlgUpdate::Backup);
    connect(static_cast<CPngButton*>(Control(kUpdate)), &QAbstractButton::clicked, this,
            &CKeyweave_DlgUpdate::Update);
    connect(static_cast<CPngButton*>(Control(kCancelUpdate)), &QAbstractButton::clicked, this,
            &CKeyweave_DlgUpdate::CancelUpdate);
    // Shows a program chosen in an earlier opening, since the choice is kept in deps_.
    showChoice();
    return true;
}

// An empty choice sets empty text, so the placeholder shows. repaint paints at once instead of
// queueing a later update.
void CKeyweave_DlgUpdate::showChoice() {
    static_cast<QLabel*>(Control(kPath))
        ->setText(QString::fromStdString(deps_.chosenProgram.string()));
    repaint();
}

void CKeyweave_DlgUpdate::Open() {
    // The process's working folder stays where it was: paths the user gave on
    // the command line (a state file, a hidraw root) are relative to it.
    // Programs here carry no extension of their own, so every file is offered.
    deps_.chosenProgram = deps_.files.chooseOpenFile(
        {{}, deps_.language.text(tk::FILTER_UPDATE_PROGRAMS), deps_.updateFolder, {}});
    // The chooser's answer replaces the choice unchecked, so an empty answer empties both the
    // choice and the field.
    showChoice();
}

void CKeyweave_DlgUpdate::Backup() {
    const std::filesystem::path file =
        deps_.files.chooseSaveFile({"fwc", deps_.language.text(tk::FILTER_PROFILE_FILES), {}, {}});
    // An empty answer means the save was cancelled, and nothing is written.
    if (file.empty()) {
        return;
    }
    // Success or failure is told through the prompter, as the tests check.
    BackupConfiguration(deps_.config, file, deps_.prompter, deps_.language);
}

void CKeyweave_DlgUpdate::Update() {
    const UpdateOutcome outcome = StartFirmwareUpdate(
        deps_.transport, deps_.chosenProgram, deps_.launcher, deps_.prompter, deps_.language);
    // Runs after the attempt because the choice can change during it: after a failed start past
    // boot mode the field comes back empty. Any outcome but Launched leaves the dialog open.
    showChoice();
    if (outcome == UpdateOutcome::Launched) {
        accept();
    }
}

void CKeyweave_DlgUpdate::CancelUpdate() {
    // Cleared before reject, so the forgotten choice is what stays in deps_ once the dialog is
    // closed.
    deps_.chosenProgram.clear();
    showChoice();
    reject();
}

} // namespace kw::gui
