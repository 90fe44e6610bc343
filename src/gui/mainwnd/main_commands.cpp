/*
 * Builds the main window's image buttons, button menu, version label and busy animation, and
 * routes every click, menu choice and shortcut through one Command(id) dispatch. The constructor
 * creates or borrows one button per control id and subscribes to the modified flag and the edit
 * history. Place then lays the buttons out from the skin and ends by calling LanguageChanged for
 * the texts. Profile, apply, undo and file commands go to shared core routines, and the rest go to
 * MainCommandHooks, where an empty hook makes its command do nothing. The destructor drops the
 * subscriptions and the paint callback that capture this object.
 */
#include "gui/mainwnd/main_commands.h"

#include "core/mainwnd/profile_buttons.h"
#include "core/skin/text_keys.h"
#include "core/sync/apply_pipeline.h"
#include "core/sync/current_profile.h"
#include "core/sync/edit_history.h"
#include "core/sync/profile_switch.h"
#include "core/sync/profile_transfer.h"
#include "gui/skin/placement.h"
#include "gui/skin/skin_picture.h"

#include <QCursor>
#include <QPointer>
#include <QShortcut>
#include <algorithm>

namespace kw::gui {
namespace {

// The position in this array is the profile number, so the second button selects profile 1;
// markOnly takes an array of exactly three.
constexpr std::array<int, 3> kProfileButtons = {1135, 1136, 1137};
// The position in this array is the report rate value, and LanguageChanged shows it as 125 << i
// Hz: 125, 250, 500 and 1000.
constexpr std::array<int, 4> kReportRateButtons = {1147, 1168, 1169, 1170};
constexpr int kDefaultButton = 1138;
constexpr int kApplyButton = 1006;
constexpr int kProfileManagerButton = 1005;
constexpr int kMacroButton = 1007;
constexpr int kLinkButton = 1121;
constexpr int kHelpButton = 1122;
constexpr int kMinimizeButton = 1123;
constexpr int kCloseButton = 1124;
constexpr int kMenuButton = 1139;
constexpr int kLogoButton = 1219;
constexpr int kCommunityButton = 1220;
constexpr int kVideoButton = 1221;
constexpr int kUndoButton = 1224;
constexpr int kRedoButton = 1225;
constexpr int kImportCommand = 32776;
constexpr int kExportCommand = 32777;
constexpr int kExitCommand = 32779;
constexpr int kUpdateCommand = 32780;
constexpr int kAboutCommand = 32773;
constexpr int kTrayExitCommand = 32774;
// The busy animation cycles through jdt1.bmp to jdt10.bmp at 50 ms each, so one full turn takes
// 500 ms.
constexpr int kBusyFrames = 10;
constexpr int kBusyPeriodMs = 50;

// Pairs a control id with a key: a skin layout key in kPlacements, and a text key in
// LanguageChanged.
struct Placement {
    int id;
    const char* key;
};

// The button menu, top to bottom; new commands are one more row.
constexpr int kSeparator = 0;
// kSeparator and kLanguageMenu only mark rows for ButtonMenu and are never set as an action's
// data.
constexpr int kLanguageMenu = -1; // a submenu of the languages
struct MenuItem {
    int command;
    std::string_view textKey;
};
// Separator rows carry an empty text key, which ButtonMenu never looks up.
constexpr MenuItem kMenuItems[] = {
    {kImportCommand, text_keys::MENU_1},
    {kExportCommand, text_keys::MENU_2},
    {kUpdateCommand, text_keys::MENU_UPDATE},
    {kSeparator, {}},
    {kLanguageMenu, text_keys::MENU_LANGUAGE},
    {CMainCommands::kAutostartCommand, text_keys::MENU_AUTOSTART},
    {kSeparator, {}},
    {kAboutCommand, text_keys::MENU_3},
};
// Image buttons in the order the window places them.
constexpr Placement kPlacements[] = {
    {kLinkButton, "KALMIR_LINK"},
    {kProfileManagerButton, "FUNC_PROFILES"},
    {kMacroButton, "FUNC_MACRO"},
    {kHelpButton, "CONTROL_HELP"},
    {kCloseButton, "CONTROL_CLOSE"},
    {kMinimizeButton, "CONTROL_MINIMIZE"},
    {kMenuButton, "CONTROL_MENU"},
    {kApplyButton, "CONTROL2_APPLY"},
    {1125, "LOCK_CAPS"},
    {1126, "LOCK_NUM"},
    {1127, "LOCK_SCROLL"},
    {1128, "LOCK_AB"},
    {1135, "FUNC_PROFILE1"},
    {1136, "FUNC_PROFILE2"},
    {1137, "FUNC_PROFILE3"},
    {kDefaultButton, "FUNC_DEFAULT"},
    {1147, "FUNC_REPORT1"},
    {1168, "FUNC_REPORT2"},
    {1169, "FUNC_REPORT3"},
    {1170, "FUNC_REPORT4"},
    {kCommunityButton, "CONTROL_COMMUNITY"},
    {kVideoButton, "CONTROL_VIDEO"},
    {kUndoButton, "FUNC_UNDO"},
    {kRedoButton, "FUNC_REDO"},
};

// Looks up a text in the current language and converts it for Qt.
QString text(const Language& language, std::string_view key) {
    return QString::fromStdString(language.text(key));
}

// Resolves a bare file name inside the skin's folder.
QString skinFile(const skin::SkinLayout& layout, const std::string& name) {
    return QString::fromStdString((layout.folder() / name).string());
}

} // namespace

// Hands the indicator thread's start and end to the window's thread.
class CMainCommands::BusyView : public BusyIndicatorView {
public:
    // A start or stop hook, when set, replaces the default of posting startBusy or stopBusy to the
    // owner.
    BusyView(CMainCommands& owner, std::function<void()> start, std::function<void()> stop)
        : owner_(&owner), start_(std::move(start)), stop_(std::move(stop)) {}
    void showBusy() override { start_ ? start_() : post(&CMainCommands::startBusy); }
    void hideBusy() override { stop_ ? stop_() : post(&CMainCommands::stopBusy); }

private:
    // The QPointer turns null once the owner is destroyed, so a late call is dropped. The queued
    // call runs the step on the owner's thread, where its labels live.
    void post(void (CMainCommands::*step)()) {
        if (CMainCommands* owner = owner_.data()) {
            QMetaObject::invokeMethod(
                owner, [owner, step] { (owner->*step)(); }, Qt::QueuedConnection);
        }
    }
    QPointer<CMainCommands> owner_;
    std::function<void()> start_;
    std::function<void()> stop_;
};

// Every button must be added before any buttons_.at call below, because at throws
// std::out_of_range for an id that is not in the map.
CMainCommands::CMainCommands(QWidget& window, const skin::SkinLayout& layout,
                             const ViewImages& images, SyncContext& context,
                             ProfileSwitcher& switcher, CKeyboardView& keys, FileChooser& files,
                             MainCommandHooks hooks, QString versionText)
    : QObject(&window), window_(window), layout_(layout), images_(images), context_(context),
      switcher_(switcher), keys_(keys), files_(files), hooks_(std::move(hooks)),
      versionText_(std::move(versionText)) {
    for (const Placement& p : kPlacements) {
        add(p.id);
    }
    // The logo is kept out of kPlacements because Place gives it its own PNG faces and mask.
    add(kLogoButton);
    // Profiles and report rates are each a choice of one: they report which is on.
    for (int id : kProfileButtons) {
        buttons_.at(id)->SetAccessibleToggle(true);
    }
    for (int id : kReportRateButtons) {
        buttons_.at(id)->SetAccessibleToggle(true);
    }
    // The lock lamps only show the keyboard's state.
    for (int id : {1125, 1126, 1127, 1128}) {
        buttons_.at(id)->SetDecorative();
    }
    // Both labels are children of the window, which deletes them.
    version_ = new QLabel(&window_);
    version_->setEnabled(false);
    busy_ = new QLabel(&window_);
    busy_->hide();
    busyTimer_.setInterval(kBusyPeriodMs);
    connect(&busyTimer_, &QTimer::timeout, this, &CMainCommands::showBusyFrame);
    // The view is shared, so the indicator and this object can both keep it. The indicator is
    // handed to ApplyConfiguration on every Apply.
    busyView_ = std::make_shared<BusyView>(*this, hooks_.startBusy, hooks_.stopBusy);
    busyIndicator_ = std::make_unique<BusyIndicator>(busyView_);
    buttons_.at(kApplyButton)->setEnabled(context_.modified.isSet());
    // invokeMethod with its default connection runs at once on the window's thread and is queued
    // from any other, so the flag may change on any thread.
    modifiedSubscription_ = context_.modified.subscribe([this](bool modified) {
        QMetaObject::invokeMethod(
            this, [this, modified] { buttons_.at(kApplyButton)->setEnabled(modified); });
    });
    // The Win-lock indicator's paint asks the G-keys to repaint over it.
    buttons_.at(1128)->SetAfterPaint(
        [this](CPngButton& button, bool normalDrawn) { keys_.AfterPaint(button, normalDrawn); });
    // Without a history nothing notifies, and showHistory keeps Undo and Redo disabled.
    if (context_.history) {
        historySubscription_ = context_.history->subscribe(
            [this](bool, bool) { QMetaObject::invokeMethod(this, [this] { showHistory(); }); });
    }
    // Window shortcuts: they wait while a dialog of the window (the key editor) is active.
    const auto shortcut = [this](QList<QKeySequence> sequences, int (CMainCommands::*command)()) {
        // The shortcut is a child of the window, and the int result of Undo or Redo is dropped.
        auto* s = new QShortcut(&window_);
        s->setKeys(sequences);
        connect(s, &QShortcut::activated, this, [this, command] { (this->*command)(); });
    };
    shortcut({QKeySequence(Qt::CTRL | Qt::Key_Z)}, &CMainCommands::Undo);
    shortcut({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)},
             &CMainCommands::Redo);
}

// The after-paint lambda captures this. Clearing it first matters when button 1128 is borrowed
// from the window, which can outlive this object.
CMainCommands::~CMainCommands() {
    buttons_.at(1128)->SetAfterPaint(nullptr);
    context_.modified.unsubscribe(modifiedSubscription_);
    if (context_.history) {
        context_.history->unsubscribe(historySubscription_);
    }
    busyIndicator_.reset();
}

// A CPngButton the window already owns under this id is reused and recorded in borrowed_, which
// Place skips. Any other control gets a new button. Either way its clicks go to Command, and
// adding an id twice leaves the earlier button connected but out of the map.
CPngButton& CMainCommands::add(int controlId) {
    QWidget* own = hooks_.windowControl ? hooks_.windowControl(controlId) : nullptr;
    auto* button = qobject_cast<CPngButton*>(own);
    if (button) {
        borrowed_.insert(controlId);
    } else {
        button = new CPngButton(&window_);
    }
    button->setObjectName(QStringLiteral("control%1").arg(controlId));
    button->setProperty("controlId", controlId);
    connect(button, &QAbstractButton::clicked, this, [this, controlId] { Command(controlId); });
    buttons_[controlId] = button;
    return *button;
}

// Unlike buttons_.at, returns null for an unknown id instead of throwing.
CPngButton* CMainCommands::button(int controlId) const {
    const auto found = buttons_.find(controlId);
    return found == buttons_.end() ? nullptr : found->second;
}

void CMainCommands::Place() {
    // The fifth face repeats image 4.
    const FaceSet faces{images_.image(1), images_.image(2), images_.image(3), images_.image(4),
                        images_.image(4)};
    for (const Placement& p : kPlacements) {
        if (borrowed_.contains(p.id)) {
            continue;
        }
        CPngButton& b = *buttons_.at(p.id);
        // The placement result is read back through isEnabled, and a button PlaceImageButton
        // leaves disabled is hidden. Enabling first keeps an Apply button that is disabled only
        // because nothing changed from being hidden; Apply is then always shown and gets its
        // earlier state back.
        const bool enabled = b.isEnabled();
        b.setEnabled(true);
        PlaceImageButton(b, layout_, skin::kButtonSection, p.key, faces);
        b.setVisible(b.isEnabled());
        if (p.id == kApplyButton) {
            b.show();
            b.setEnabled(enabled);
        }
    }
    // Placing enabled every button, so the Undo and Redo states are read again from the history.
    showHistory();
    CPngButton& logo = *buttons_.at(kLogoButton);
    PlaceControl(logo, layout_, skin::kButtonSection, "CONTROL_Network");
    const auto png = [&](const char* name) {
        return LoadScaledImage(skinFile(layout_, name), window_.devicePixelRatioF());
    };
    logo.SetPngFaces(png("logo_normal.png"), png("logo_over.png"), png("logo_down.png"),
                     png("logo_disable.png"));
    // The shape is in window pixels: the 1x mask at every ratio.
    logo.SetMask(QImage(skinFile(layout_, "logo_mask.bmp")), 1);
    PlaceControl(*version_, layout_, skin::kButtonSection, "KALMIR_VER");
    version_->setText(versionText_);
    version_->setVisible(!versionText_.isEmpty());
    // Control 1134 is asked for only here, and the window's own button wins over the label
    // whenever there is version text.
    auto* own =
        qobject_cast<CPngButton*>(hooks_.windowControl ? hooks_.windowControl(1134) : nullptr);
    if (own && !versionText_.isEmpty()) {
        // The window has its own version text: write into it instead.
        own->setText(versionText_);
        version_->hide();
    }
    version_->setStyleSheet(QStringLiteral("color: #9aa4b5; font-size: 8pt;"));
    PlaceControl(*busy_, layout_, skin::kButtonSection, "CONTROL_JDTStatic");
    // Texts are set last, so they go onto buttons that are already placed.
    LanguageChanged();
}

// Safe to call again at each language switch: every tooltip, accessible name and caption is
// overwritten, never appended.
void CMainCommands::LanguageChanged() {
    const Language& language = context_.language;
    buttons_.at(kLinkButton)->SetTooltip(QString::fromStdString(layout_.link()), true);
    buttons_.at(kHelpButton)->SetTooltip(text(language, "MAIN_HELP_PROMPT"), true);
    buttons_.at(kCloseButton)->SetTooltip(text(language, "MAIN_CLOSE_PROMPT"), true);
    buttons_.at(kMinimizeButton)->SetTooltip(text(language, "MAIN_MINIMIZE_PROMPT"), true);
    buttons_.at(kMenuButton)->SetTooltip(text(language, "MAIN_MENU_PROMPT"), true);
    buttons_.at(kProfileManagerButton)
        ->SetTooltip(text(language, text_keys::PROFILE_MANAGER_TITLE), true);
    buttons_.at(kLogoButton)->SetTooltip(QString::fromStdString(layout_.link()), true);
    buttons_.at(kCommunityButton)->SetTooltip(QString::fromLatin1(kCommunityPage), true);
    buttons_.at(kVideoButton)->SetTooltip(QString::fromLatin1(kVideoPage), true);
    // For i = 2 the number formatted into both texts is 125 << 2 = 500.
    for (std::size_t i = 0; i < kReportRateButtons.size(); ++i) {
        CPngButton& rate = *buttons_.at(kReportRateButtons[i]);
        rate.setAccessibleName(QString::fromStdString(
            Language::formatWithNumber(language.text(text_keys::ACCESS_RATE_HZ), 125LL << i)));
        rate.SetTooltip(QString::fromStdString(Language::formatWithNumber(
                            language.text(text_keys::MAIN_RATE_TIP), 125LL << i)),
                        true);
    }
    for (const auto& [id, tip] : {std::pair{kApplyButton, text_keys::MAIN_APPLY_TIP},
                                  std::pair{kDefaultButton, text_keys::MAIN_DEFAULT_TIP},
                                  std::pair{kMacroButton, text_keys::MAIN_MACRO_TIP}}) {
        buttons_.at(id)->SetTooltip(text(language, tip), true);
    }
    buttons_.at(kUndoButton)->SetTooltip(text(language, text_keys::MAIN_UNDO_TIP), true);
    buttons_.at(kRedoButton)->SetTooltip(text(language, text_keys::MAIN_REDO_TIP), true);
    // The same white for each of the five text colours.
    const CPngButton::TextColours white{Qt::white, Qt::white, Qt::white, Qt::white, Qt::white};
    const Placement texts[] = {{1135, "PROFILE_1"},
                               {1136, "PROFILE_2"},
                               {1137, "PROFILE_3"},
                               {kMacroButton, "PROFILE_MACRO"},
                               {kDefaultButton, "PROFILE_DEFAULT"},
                               {kApplyButton, "PROFILE_APPLY"}};
    for (const Placement& t : texts) {
        CPngButton& b = *buttons_.at(t.id);
        b.setText(text(language, t.key));
        b.SetTextStyle(true, 10, QStringLiteral("DejaVu Sans"), white);
    }
}

// Profile and rate buttons are matched first because their index in the array is the argument.
// Everything else, including menu and shortcut ids, falls into the switch.
void CMainCommands::Command(int id) {
    const auto profile = std::find(kProfileButtons.begin(), kProfileButtons.end(), id);
    if (profile != kProfileButtons.end()) {
        SelectProfileButton(static_cast<int>(profile - kProfileButtons.begin()));
        return;
    }
    const auto rate = std::find(kReportRateButtons.begin(), kReportRateButtons.end(), id);
    if (rate != kReportRateButtons.end()) {
        SetReportRate(static_cast<int>(rate - kReportRateButtons.begin()));
        return;
    }
    const auto call = [](const auto& hook) {
        if (hook) {
            hook();
        }
    };
    switch (id) {
    case kDefaultButton:
        RestoreDefaults();
        break;
    case kApplyButton:
        Apply();
        break;
    case kUndoButton:
        Undo();
        break;
    case kRedoButton:
        Redo();
        break;
    case kProfileManagerButton:
        call(hooks_.openProfileManager);
        break;
    case kMacroButton:
        keys_.Click(kMacroButton);
        break;
    case kLinkButton:
    case kLogoButton:
        if (hooks_.openUrl) {
            hooks_.openUrl(QUrl(QString::fromStdString(layout_.link())));
        }
        break;
    case kCommunityButton:
    case kVideoButton:
        if (hooks_.openUrl) {
            hooks_.openUrl(
                QUrl(QString::fromLatin1(id == kCommunityButton ? kCommunityPage : kVideoPage)));
        }
        break;
    case kHelpButton:
        call(hooks_.openHelp);
        break;
    case kMinimizeButton:
        window_.showMinimized();
        break;
    case kCloseButton:
    case kExitCommand:
    case kTrayExitCommand:
        call(hooks_.quit);
        break;
    case kAutostartCommand:
        call(hooks_.toggleAutostart);
        break;
    case kMenuButton:
        // The chosen action's data is fed back into Command, so a language entry with data
        // kFirstLanguageCommand + 2 reaches the default branch and calls setLanguage(2).
        if (auto menu = ButtonMenu()) {
            if (QAction* chosen = menu->exec(QCursor::pos())) {
                Command(chosen->data().toInt());
            }
        }
        break;
    case kImportCommand:
        ImportProfileFile();
        break;
    case kExportCommand:
        ExportProfileFile();
        break;
    case kUpdateCommand:
        call(hooks_.openFirmwareUpdate);
        break;
    case kAboutCommand:
        call(hooks_.openAbout);
        break;
    default:
        // Ids outside the language range, the lock lamps among them, are ignored here.
        if (id >= kFirstLanguageCommand && id < kFirstLanguageCommand + Language::kLanguageCount &&
            hooks_.setLanguage) {
            hooks_.setLanguage(id - kFirstLanguageCommand);
        }
        break; // the lock indicators and anything unknown do nothing
    }
}

// Selects exactly the button at chosen; a chosen of -1 or any other out-of-range value clears all
// three.
void CMainCommands::markOnly(const std::array<int, 3>& ids, int chosen) {
    for (std::size_t i = 0; i < ids.size(); ++i) {
        buttons_.at(ids[i])->SetSelected(static_cast<int>(i) == chosen, true);
    }
}

// Returns the index of the first selected profile button, or -1 if none is selected.
int CMainCommands::selectedProfile() const {
    for (std::size_t i = 0; i < kProfileButtons.size(); ++i) {
        if (buttons_.at(kProfileButtons[i])->IsSelected()) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The five lambdas fill ProfileButtonSteps. The shared routine decides which of them to call and
// in what order, and its result is returned unchanged.
int CMainCommands::SelectProfileButton(int n) {
    ProfileButtonSteps steps{
        [this](int p) {
            if (hooks_.showProfileLighting) {
                hooks_.showProfileLighting(p);
            }
        },
        [this] { return CurrentProfile(context_.transport, context_.keyboard); },
        [this](int p) { return switcher_.SelectProfile(p); },
        [this](int p) {
            markOnly(kProfileButtons, p);
            keys_.RedrawKeyButtons();
        },
        [this](int p) {
            if (hooks_.setLightingProfile) {
                hooks_.setLightingProfile(p);
            }
        },
    };
    return kw::SelectProfileButton(n, steps);
}

// Only reads the active profile, marks it and passes it to the lighting hook. The select and show
// steps stay empty, so nothing is written to the keyboard and the keys are not redrawn.
int CMainCommands::MarkProfileButtons() {
    ProfileButtonSteps steps;
    steps.activeProfile = [this] { return CurrentProfile(context_.transport, context_.keyboard); };
    steps.markProfile = [this](int p) { markOnly(kProfileButtons, p); };
    steps.setLightingProfile = [this](int p) {
        if (hooks_.setLightingProfile) {
            hooks_.setLightingProfile(p);
        }
    };
    return kw::MarkProfileButtons(steps);
}

// For a switch made elsewhere: updates the lighting view, the marks and the keys without selecting
// anything on the keyboard.
void CMainCommands::ShowSwitchedProfile(int profile) {
    if (hooks_.showProfileLighting) {
        hooks_.showProfileLighting(profile);
    }
    markOnly(kProfileButtons, profile);
    keys_.RedrawKeyButtons();
}

// Returns 0 when the user declines or the clear does not return 1, and otherwise the result of
// Apply.
int CMainCommands::RestoreDefaults() {
    std::string question = context_.language.text(text_keys::MAIN_PROMPT_DEFAULT);
    if (context_.modified.isSet()) {
        question += "\n\n" + context_.language.text(text_keys::MAIN_PROMPT_DEFAULT_PENDING);
    }
    if (!context_.prompter.askYesNo(question)) {
        return 0;
    }
    // Without a known active profile there is no profile to clear.
    if (keys_.ClearKeyFunctions() != 1) {
        return 0;
    }
    // One step, kept when the apply below does not get through.
    context_.recordEdit();
    // The lighting is reset only when both hooks exist and the lighting view is on.
    if (hooks_.lightingViewOn && hooks_.lightingViewOn() && hooks_.restoreDefaultLighting) {
        hooks_.restoreDefaultLighting();
    }
    return Apply();
}

// Display only: marks the button at rate, clearing all four for a rate outside 0 to 3, and
// remembers the rate in reportRate_.
void CMainCommands::ShowReportRate(int rate) {
    for (std::size_t i = 0; i < kReportRateButtons.size(); ++i) {
        buttons_.at(kReportRateButtons[i])->SetSelected(static_cast<int>(i) == rate, true);
    }
    reportRate_ = rate;
}

void CMainCommands::SetReportRate(int rate) {
    ShowReportRate(rate);
    // A failed write is not reported: the keyboard keeps its rate and the next read shows it.
    if (hooks_.setReportRate) {
        hooks_.setReportRate(rate);
    }
}

// Passing the busy indicator lets the animation run while the configuration is written.
int CMainCommands::Apply() {
    return ApplyConfiguration(context_, busyIndicator_.get());
}

int CMainCommands::Undo() {
    return stepHistory(&EditHistory::Undo);
}

int CMainCommands::Redo() {
    return stepHistory(&EditHistory::Redo);
}

// Returns 1 only when a history exists and the step returns 1. The key buttons are refreshed only
// then.
int CMainCommands::stepHistory(int (EditHistory::*step)()) {
    if (!context_.history || (context_.history->*step)() != 1) {
        return 0;
    }
    keys_.RefreshKeyButtons();
    return 1;
}

void CMainCommands::showHistory() {
    // No call here after the step: the history's subscription makes these refresh.
    buttons_.at(kUndoButton)->setEnabled(context_.history && context_.history->CanUndo());
    buttons_.at(kRedoButton)->setEnabled(context_.history && context_.history->CanRedo());
}

// Profile files are chosen by the fwc extension under a translated filter name.
FileFilter CMainCommands::profileFiles() const {
    return {"fwc", context_.language.text(text_keys::FILTER_PROFILE_FILES), {}, {}};
}

int CMainCommands::ImportProfileFile() {
    const auto file = files_.chooseOpenFile(profileFiles());
    // An empty path means the chooser was cancelled.
    if (file.empty()) {
        return 0;
    }
    return kw::RestoreProfileFile(context_, file);
}

int CMainCommands::ExportProfileFile() {
    const auto file = files_.chooseSaveFile(profileFiles());
    if (file.empty()) {
        return 0;
    }
    return kw::ExportProfileFile(context_.config, file);
}

// Built fresh at each open, so the language and autostart checks reflect the current state. The
// unique_ptr deletes the menu after exec returns.
std::unique_ptr<QMenu> CMainCommands::ButtonMenu() {
    const Language& language = context_.language;
    auto menu = std::make_unique<QMenu>();
    // The update dialog has no other way in, and About belongs beside it.
    // Without a tray the window is the only place for the session start.
    for (const MenuItem& item : kMenuItems) {
        if (item.command == kSeparator) {
            menu->addSeparator();
        } else if (item.command == kLanguageMenu) {
            QMenu* languages = menu->addMenu(text(language, item.textKey));
            const int current = language.CurrentLanguageIndex();
            for (int index = 0; index < Language::kLanguageCount; ++index) {
                // Each language by its own name, as its speakers look for it.
                QAction* choice = languages->addAction(
                    QString::fromStdString(language.LookupText(text_keys::LANGUAGE_NAME, index)));
                choice->setData(kFirstLanguageCommand + index);
                choice->setCheckable(true);
                choice->setChecked(index == current);
            }
        } else {
            QAction* action = menu->addAction(text(language, item.textKey));
            action->setData(item.command);
            if (item.command == kAutostartCommand) {
                action->setCheckable(true);
                // The item stays unchecked when no autostart hook is set.
                action->setChecked(hooks_.autostartEnabled && hooks_.autostartEnabled());
            }
        }
    }
    // Other components add their items after the fixed rows.
    if (hooks_.extendButtonMenu) {
        hooks_.extendButtonMenu(*menu);
    }
    return menu;
}

// The first frame is drawn before the timer starts, so the label does not appear empty for the
// first 50 ms.
void CMainCommands::startBusy() {
    busyFrame_ = 0;
    showBusyFrame();
    busy_->show();
    busyTimer_.start();
}

void CMainCommands::stopBusy() {
    busyTimer_.stop();
    busy_->hide();
}

void CMainCommands::showBusyFrame() {
    // Frame index 0 loads jdt1.bmp and index 9 loads jdt10.bmp, and each tick reads the image from
    // disk again.
    const std::string name = "jdt" + std::to_string(busyFrame_ + 1) + ".bmp";
    busy_->setPixmap(
        QPixmap::fromImage(LoadScaledImage(skinFile(layout_, name), window_.devicePixelRatioF())));
    // Wraps 9 back to 0, so the animation loops until stopBusy.
    busyFrame_ = (busyFrame_ + 1) % kBusyFrames;
}

} // namespace kw::gui
