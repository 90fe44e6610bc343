/*
 * Runs the main window. It loads the skin, places the image buttons and captions around the drawn
 * keyboard, and starts the device listener and presence watcher, both of which are handed bridge_.
 * It then reacts to keyboard arrival and removal, requests from other instances, login-session
 * events and language changes. Edits and applies go through sync_, which shares the config image,
 * device image, modified flag and history. Initialise must run after construction. Cross-thread
 * updates are posted to the GUI thread, closing or cancelling only hides the window, and
 * QuitSequence stops the threads before it empties the images they refresh.
 */
#include "gui/mainwnd/keyweave_dlg.h"

#include "core/config/data_folder.h"
#include "core/device/commands.h"
#include "core/device/device_info.h"
#include "core/skin/skin_keys.h"
#include "core/skin/skin_layout.h"
#include "core/skin/text_keys.h"
#include "core/sync/apply_pipeline.h"
#include "core/sync/keyboard_refresh.h"
#include "gui/app/single_instance.h"
#include "gui/app/startup_trace.h"
#include "gui/skin/placement.h"
#include "gui/skin/skin_picture.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QKeyEvent>
#include <QLineEdit>
#include <thread>
#include <unistd.h>

namespace kw::gui {

namespace {

// Captions drawn on the image buttons; the design's own face is not on
// every desktop, so a free one that is.
const QString kButtonFont = QStringLiteral("DejaVu Sans");
// Point sizes for the button captions and for the version text.
constexpr int kButtonFontSize = 10;
constexpr int kVersionFontSize = 8;
// The busy animation advances one frame per period.
constexpr std::chrono::milliseconds kBusyPeriod{50};
// The first preview step comes after kPreviewFirst; later steps follow every kPreviewPeriod for as
// long as a preview is wanted.
constexpr std::chrono::milliseconds kPreviewFirst{100};
constexpr std::chrono::milliseconds kPreviewPeriod{50};
// A short pause before the firmware question and another after it is accepted.
constexpr std::chrono::milliseconds kVersionPromptPause{10};
// File name of the update tool in the help folder, started when the user accepts the firmware
// prompt.
constexpr char kUpdateTool[] = "Orvupd-0104";
// System-bus service and interface names used to hear session lock, unlock and active-state
// changes.
constexpr char kLogin[] = "org.freedesktop.login1";
constexpr char kLoginSession[] = "org.freedesktop.login1.Session";
// The login manager answers at once or not at all; start-up must not wait on it.
constexpr int kLoginTimeoutMs = 500;

// One image button: its key in the skin's button section, its control id and an optional tooltip
// text key.
struct SkinElement {
    const char* key;
    int id;
    const char* tooltipKey; // section "TEXT", or nullptr
};

// The window's image buttons beside the drawn keys, in placement order.
constexpr SkinElement kSkinElements[] = {
    {"KALMIR_LINK", kIdWebLink, nullptr},
    {"FUNC_PROFILES", kIdProfiles, nullptr},
    {"FUNC_MACRO", kIdMacro, nullptr},
    {"CONTROL_OK", kIdOk, nullptr},
    {"CONTROL_CANCEL", kIdCancel, nullptr},
    {"CONTROL_HELP", kIdHelp, "MAIN_HELP_PROMPT"},
    {"CONTROL_CLOSE", kIdClose, "MAIN_CLOSE_PROMPT"},
    {"CONTROL_MINIMIZE", kIdMinimize, "MAIN_MINIMIZE_PROMPT"},
    {"CONTROL_MENU", kIdMenu, "MAIN_MENU_PROMPT"},
    {"CONTROL2_APPLY", kIdApply, nullptr},
    {"LOCK_CAPS", 1125, nullptr},
    {"LOCK_NUM", 1126, nullptr},
    {"LOCK_SCROLL", 1127, nullptr},
    {"LOCK_AB", 1128, nullptr},
    {"FLIP_0", 1129, nullptr},
    {"FLIP_1", 1130, nullptr},
    {"FLIP_2", 1131, nullptr},
    {"KALMIR_VER", kIdVersionText, nullptr},
    {"FUNC_PROFILE1", 1135, nullptr},
    {"FUNC_PROFILE2", 1136, nullptr},
    {"FUNC_PROFILE3", 1137, nullptr},
    {"FUNC_DEFAULT", 1138, nullptr},
    {"FUNC_REPORT1", kIdReportRate1, nullptr},
    {"FUNC_REPORT2", 1168, nullptr},
    {"FUNC_REPORT3", 1169, nullptr},
    {"FUNC_REPORT4", 1170, nullptr},
    {"KEY_FN", 1174, nullptr},
};

// A colour entry field: the skin key that gives its position, and its control id.
struct ColourEdit {
    const char* key;
    int id;
};
constexpr ColourEdit kColourEdits[] = {{"COLOR_R", 1208}, {"COLOR_G", 1209}, {"COLOR_B", 1210}};

// A label's control id and its text key.
struct LabelText {
    int id;
    const char* key;
};
// Section "LIGHT".
constexpr LabelText kLightingLabels[] = {
    {kIdReportRateCaption, "Usb"},
    {1171, "Deng"},
    {1172, "Light"},
    {1148, "FX"},
    {1166, "Speed"},
    {1151, "Color"},
    {1154, "Color"},
    {1159, "Color"},
    {1161, "JColor"},
    {1173, "DC"},
    {1176, "DC"},
    {1163, "Tool"},
};
// Section "TEXT", drawn white on the buttons.
constexpr LabelText kButtonCaptions[] = {
    {1135, "PROFILE_1"},           {1136, "PROFILE_2"},         {1137, "PROFILE_3"},
    {kIdMacro, "PROFILE_MACRO"},   {1138, "PROFILE_DEFAULT"},   {kIdOk, "PROFILE_OK"},
    {kIdCancel, "PROFILE_CANCLE"}, {kIdApply, "PROFILE_APPLY"},
};

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// Walks the QObject parent chain, so an object counts as its own descendant; a null object gives
// false.
bool isDescendant(QObject* object, const QObject* ancestor) {
    for (; object; object = object->parent()) {
        if (object == ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace

// The base dialog is given the main skin file and an exit callback. Members are built in
// declaration order: transport_ wraps device_, history_ tracks the config image against modified_,
// and sync_ receives references to the shared images and services, with its history pointer set in
// the body.
CKeyweaveDlg::CKeyweaveDlg(MainWindowContext& context)
    : CBaseDialog(nullptr,
                  context.programFolder / std::string(skin::kSkinsFolder) /
                      std::string(skin::kMainSkinFile),
                  [&context] { context.exitProcess(0); }),
      context_(context), device_(context.backend), transport_(device_, context.link.interfaceOpen),
      history_(context.config, modified_), sync_{transport_,
                                                 context.link.keyboard,
                                                 context.config,
                                                 context.deviceImage,
                                                 modified_,
                                                 context.prompter,
                                                 context.language,
                                                 context.dataHome,
                                                 context.programFolder,
                                                 {}},
      bridge_(*this), tray_(context.programFolder / std::string(skin::kSkinsFolder), this),
      away_(*this, {kIdWebLink, kIdHelp, kIdMinimize, kIdClose, kIdMenu},
            {kIdLogo, kIdCommunity, kIdVideo}) {
    sync_.history = &history_;
    if (context.attachKeyboardLock) {
        context.attachKeyboardLock(transport_.sequenceLock(), device_);
    }
    // The window icon is the keyboard-absent tray icon from the skins folder.
    setWindowIcon(QIcon(app::qtPath(context.programFolder / std::string(skin::kSkinsFolder) /
                                    app::CTrayIcon::IconFile(kIconKeyboardAbsent).toStdString())));
    // The busy timer repeats every kBusyPeriod. The preview timer is single-shot and is re-armed
    // by runPreviewTimer itself, so it can stop when nothing wants a preview.
    busyTimer_.setInterval(kBusyPeriod);
    connect(&busyTimer_, &QTimer::timeout, this, &CKeyweaveDlg::showBusyFrame);
    previewTimer_.setSingleShot(true);
    connect(&previewTimer_, &QTimer::timeout, this, &CKeyweaveDlg::runPreviewTimer);
    connect(&tray_, &app::CTrayIcon::command, this, &CKeyweaveDlg::OnTrayCommand);
    // The tray menu is filled each time it is about to show.
    tray_.SetMenuPreparation([this](QMenu& menu) { prepareTrayMenu(menu); });
}

CKeyweaveDlg::~CKeyweaveDlg() {
    // A window destroyed without its quit sequence (a test, a fatal exit)
    // must still not leave threads calling into it.
    bridge_.close();
    if (watcher_) {
        watcher_->stop();
    }
    if (listener_) {
        listener_->stop();
    }
    // Initialise installs the window as an application-wide event filter; removing it here stops
    // the application from calling a destroyed filter.
    qApp->removeEventFilter(this);
}

// Starts the window in a set order, and starts nothing if the skin fails to apply. The profile
// stays unknown until the first refresh. The device threads start before the config image is
// reset, so the reset takes the config lock. Skin images are loaded before the key-placing hook
// and placeSkinElements, which both use them. OnInitDone is queued and runs from the event loop
// after Initialise returns.
void CKeyweaveDlg::Initialise() {
    if (!ApplySkin()) {
        return;
    }
    initDone_ = false;
    context_.link.keyboard.currentProfile = kProfileUnknown;
    // The libraries the design looked up at run time are linked into the
    // program on Linux; there is nothing left to find missing.
    listener_ = std::make_unique<EventListener>(context_.backend, context_.link, bridge_,
                                                context_.eventScanInterval);
    listener_->start();
    watcher_ = std::make_unique<PresenceWatcher>(device_, transport_, context_.link, bridge_,
                                                 context_.presenceTimings);
    watcher_->start();
    {
        std::lock_guard lock(context_.config.lock);
        context_.config.clearStrings();
        context_.config.createDefaultBlock();
    }
    modified_.clear();
    history_.Clear();
    // The flag may change on a device thread. invokeMethod with AutoConnection calls directly on
    // the GUI thread and queues from any other, so the Apply button is only touched on the GUI
    // thread.
    modified_.subscribe([this](bool modified) {
        QMetaObject::invokeMethod(
            this,
            [this, modified] {
                if (CPngButton* apply = Control(kIdApply)) {
                    apply->setEnabled(modified);
                }
            },
            Qt::AutoConnection);
    });

    images_ = ViewImages::Load(Layout().folder(), PictureRatio());
    link_ = qs(Layout().link());
    if (hooks_.placeKeyButtons) {
        hooks_.placeKeyButtons();
    }
    placeSkinElements();
    ensureDataFolder(context_.dataHome, context_.programFolder);

    // Other instances find this window through the single-instance socket;
    // the design's window tag and its 212 named events for companions have no
    // counterpart a Linux companion could open, so the socket's requests
    // (OPEN, KILL, APPLY, GKEY) stand in for all of them.
    setWindowTitle(qs(context_.language.text("MAIN_CAPTION")));
    tray_.Create(qs(context_.language.text("KEYBOARD_TRAY_DESC")), kIconKeyboardAbsent);
    // trayIconId_ tracks the icon currently shown; QuitSequence sets it to 0 when it removes the
    // icon.
    trayIconId_ = kIconKeyboardAbsent;
    QMetaObject::invokeMethod(this, &CKeyweaveDlg::OnInitDone, Qt::QueuedConnection);
    // Sets every caption and tooltip for the current language before the window is first shown.
    LanguageChanged(context_.language.CurrentLanguageIndex());
    qApp->installEventFilter(this);
    registerSessionNotifications();
    // The first preview step receives reset = true.
    previewReset_ = true;
    previewTimer_.start(kPreviewFirst);
}

// The window owns the button; controls_ records it under id, replacing any earlier widget with
// that id.
CPngButton* CKeyweaveDlg::placeButton(std::string_view key, int id, const FaceSet& faces) {
    auto* button = new CPngButton(this);
    button->setProperty("controlId", id);
    PlaceImageButton(*button, Layout(), skin::kButtonSection, key, faces);
    controls_[id] = button;
    return button;
}

// Creates each element of kSkinElements in table order with faces from skin images 1 to 4; Apply
// swaps the disabled and selected faces the others use. It then sets tooltips and text styles and
// makes the version text a disabled decorative label. Apply starts disabled until the modified
// flag enables it, and the colour fields, report-rate caption and busy picture with its frames are
// created last.
void CKeyweaveDlg::placeSkinElements() {
    const SkinPicture& n = images_.image(1);
    const SkinPicture& o = images_.image(2);
    const SkinPicture& d = images_.image(3);
    const SkinPicture& x = images_.image(4);
    const int index = context_.language.CurrentLanguageIndex();
    for (const SkinElement& element : kSkinElements) {
        const FaceSet faces =
            element.id == kIdApply ? FaceSet{n, o, d, x, n} : FaceSet{n, o, d, n, x};
        CPngButton* button = placeButton(element.key, element.id, faces);
        if (element.tooltipKey) {
            button->SetTooltip(qs(context_.language.LookupText(element.tooltipKey, index)), true);
        }
    }
    Control(kIdWebLink)->SetTooltip(link_, true);
    Control(kIdProfiles)->SetTextStyle(true, kButtonFontSize, kButtonFont, {});
    CPngButton* version = Control(kIdVersionText);
    version->setText(QString());
    version->SetTextStyle(true, kVersionFontSize, kButtonFont, {});
    version->setEnabled(false);
    version->SetDecorative();
    Control(kIdApply)->setEnabled(false);
    for (const ColourEdit& edit : kColourEdits) {
        auto* line = new QLineEdit(this);
        // A field accepts at most three characters.
        line->setMaxLength(3);
        // The size of the design's template; the skin only moves them. They
        // belong to the per-key colour panel, which shows them with itself.
        line->resize(40, 22);
        line->hide();
        PlacePositionOnly(*line, Layout(), skin::kButtonSection, edit.key);
        controls_[edit.id] = line;
    }
    // The report-rate caption; its text comes with the other lighting captions.
    auto* reportRateCaption = new QLabel(this);
    reportRateCaption->setStyleSheet(QStringLiteral("color: #d8dde6; font: 9pt \"DejaVu Sans\";"));
    PlaceControl(*reportRateCaption, Layout(), skin::kButtonSection, "CONTROL_UsbStatic");
    controls_[kIdReportRateCaption] = reportRateCaption;
    busyPicture_ = new QLabel(this);
    PlaceControl(*busyPicture_, Layout(), skin::kButtonSection, "CONTROL_JDTStatic");
    busyPicture_->hide();
    controls_[kIdBusyPicture] = busyPicture_;
    // Busy frame i is read from the file numbered i + 1 in the skin folder and scaled like the
    // other pictures.
    for (int i = 0; i < skin::kBusyFrameCount; ++i) {
        busyFrames_[i] = QPixmap::fromImage(LoadScaledImage(
            app::qtPath(Layout().folder() / ("jdt" + std::to_string(i + 1) + ".bmp")),
            PictureRatio()));
    }

    // Cancel only hides the window, like closing it does.
    connect(Control(kIdOk), &QAbstractButton::clicked, this, &CKeyweaveDlg::OnOK);
    connect(Control(kIdCancel), &QAbstractButton::clicked, this, &CKeyweaveDlg::hideToBackground);
    connect(Control(kIdHelp), &QAbstractButton::clicked, this, [this] { openHelp(); });
}

std::filesystem::path CKeyweaveDlg::helpFolder() const {
    return context_.programFolder / "Help";
}

void CKeyweaveDlg::openHelp() {
    app::OpenHelp(context_.shell, helpFolder(), context_.prompter, context_.language);
}

// Returns null both for an unknown id and for a registered widget that is not a CPngButton, such
// as the colour fields and labels.
CPngButton* CKeyweaveDlg::Control(int id) const {
    return qobject_cast<CPngButton*>(Widget(id));
}

QWidget* CKeyweaveDlg::Widget(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

void CKeyweaveDlg::RegisterWidget(int id, QWidget* widget) {
    controls_[id] = widget;
}

// Subscribes to this process's login session. Any failure leaves the window without session events
// and is not reported: no system bus, no answer within kLoginTimeoutMs, or no session for this
// process. The string-based SLOT connections fire only if the slot signatures match these texts
// exactly.
void CKeyweaveDlg::registerSessionNotifications() {
    // Without a system bus or a login session there is nothing to hear.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        return;
    }
    QDBusInterface manager(kLogin, QStringLiteral("/org/freedesktop/login1"),
                           QStringLiteral("org.freedesktop.login1.Manager"), bus);
    manager.setTimeout(kLoginTimeoutMs);
    const QDBusReply<QDBusObjectPath> session =
        manager.call(QStringLiteral("GetSessionByPID"), static_cast<quint32>(getpid()));
    if (!session.isValid()) {
        return;
    }
    const QString path = session.value().path();
    bus.connect(kLogin, path, kLoginSession, QStringLiteral("Lock"), this, SLOT(onSessionLock()));
    bus.connect(kLogin, path, kLoginSession, QStringLiteral("Unlock"), this,
                SLOT(onSessionUnlock()));
    bus.connect(kLogin, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                QStringLiteral("PropertiesChanged"), this,
                SLOT(onSessionProperties(QString, QVariantMap, QStringList)));
}

// Only a change to the Active property of the login session interface counts; other interfaces and
// properties are ignored.
void CKeyweaveDlg::onSessionProperties(const QString& interfaceName, const QVariantMap& changed,
                                       const QStringList&) {
    // A session that stops being the seat's active one is the console switch away.
    const auto active = changed.find(QStringLiteral("Active"));
    if (interfaceName == kLoginSession && active != changed.end()) {
        OnSessionChange(active->toBool() ? SessionEvent::ConsoleConnect
                                         : SessionEvent::ConsoleDisconnect);
    }
}

void CKeyweaveDlg::OnInitDone() {
    // initDone_ tells the rest of the window that every control now exists.
    initDone_ = true;
    // Every control is placed by now; until the keyboard is found they wait.
    away_.SetAway(!keyboardHere_);
    // A keyboard found while the window was still starting may already have
    // shown it; hiding it then would swallow that first opening.
    if (!shownOnRequest_) {
        hide();
    }
}

// Does nothing once quitting. With no device present and a tray, a notice is shown instead of the
// window. Otherwise the window comes up and shownOnRequest_ is set, so OnInitDone does not hide it
// again.
void CKeyweaveDlg::ShowMainWindow() {
    if (quit_) {
        return;
    }
    if (context_.link.devicePresent == 0 && HasTray()) {
        ShowText("MAIN_NO_DEVICE_PROMPT");
        return;
    }
    shownOnRequest_ = true;
    showNormal();
    raise();
    activateWindow();
}

// Without a tray the window stays visible, so something of the program remains on screen.
void CKeyweaveDlg::KeyboardRemoved() {
    keyboardHere_ = false;
    away_.SetAway(true);
    if (HasTray()) {
        hide();
    }
}

void CKeyweaveDlg::KeyboardArrived() {
    keyboardHere_ = true;
    away_.SetAway(false);
    // "No keyboard connected" is no longer true.
    context_.prompter.closeMessage(context_.language.text(text_keys::MAIN_NO_DEVICE_PROMPT));
    app::StartupMark("refresh begins");
    // Edits made before a re-plug are the user's to keep or drop.
    RefreshAfterReconnect(sync_);
    afterRefresh();
}

void CKeyweaveDlg::StartedWithoutKeyboard() {
    // With a tray the icon tells; without one nothing would show at all.
    if (!HasTray()) {
        ShowMainWindow();
    }
}

// Without a tray, the user is told once per run that the program keeps running; the flag stops the
// notice from repeating on each hide.
void CKeyweaveDlg::hideToBackground() {
    if (!HasTray() && !backgroundNoticeShown_) {
        backgroundNoticeShown_ = true;
        context_.prompter.showMessage(context_.language.text(text_keys::KEEPS_RUNNING_NO_TRAY));
    }
    hide();
}

void CKeyweaveDlg::ShowText(std::string_view key) {
    context_.prompter.showMessage(context_.language.text(key));
}

// A failed read, a version of 0 or any version at or above kLowestFirmware returns at once. For a
// lower version the user is asked whether to start the update tool from the help folder. The
// process then exits with 0 whichever answer is given.
void CKeyweaveDlg::CheckFirmwareVersion() {
    DeviceInfo info;
    const std::uint16_t version =
        ReadDeviceInfo(transport_, info) == kCommandOk ? info.firmwareVersion() : 0;
    if (version == 0 || version >= kLowestFirmware) {
        return;
    }
    std::this_thread::sleep_for(kVersionPromptPause);
    if (context_.prompter.askOkCancel(kVersionTooLowText, kVersionTooLowCaption)) {
        std::this_thread::sleep_for(kVersionPromptPause);
        const std::filesystem::path help = helpFolder();
        context_.shell.startDetached(
            app::qtPath(help / kUpdateTool),
            {QStringLiteral("In"), QStringLiteral("the"), QStringLiteral("upgrade")},
            app::qtPath(help));
    }
    context_.exitProcess(0);
}

void CKeyweaveDlg::RefreshProfiles() {
    app::StartupMark("refresh begins");
    RefreshFromKeyboard(sync_);
    afterRefresh();
}

void CKeyweaveDlg::afterRefresh() {
    if (hooks_.afterRefresh) {
        hooks_.afterRefresh();
    }
    // The "refresh done" mark is set after the hook, so it includes the hook's work.
    app::StartupMark("refresh done");
}

void CKeyweaveDlg::CloseEditors() {
    closeDialogs(false);
}

// With all false, dialogs marked kOutlivesKeyboard, on themselves or on any parent widget, stay
// open; with all true, every visible child dialog is rejected. Focus then goes to the effect combo
// and then to the report-rate control, so the latter holds focus when both exist.
void CKeyweaveDlg::closeDialogs(bool all) {
    context_.about.CloseFromOutside();
    const auto outlivesKeyboard = [](const QWidget* dialog) {
        for (const QWidget* w = dialog; w; w = w->parentWidget()) {
            if (w->property(kOutlivesKeyboard).toBool()) {
                return true;
            }
        }
        return false;
    };
    // The editors are modal dialogs on top of this window.
    for (QDialog* editor : findChildren<QDialog*>()) {
        if (editor->isVisible() && (all || !outlivesKeyboard(editor))) {
            editor->reject();
        }
    }
    if (QWidget* combo = Widget(kIdEffectCombo)) {
        combo->setFocus();
    }
    if (QWidget* rate = Widget(kIdReportRate1)) {
        rate->setFocus();
    }
}

// A zero-length timer defers the refresh to the event loop; quit_ is checked when it runs, not
// when it is armed.
void CKeyweaveDlg::ArmLightingRefresh() {
    QTimer::singleShot(0, this, [this] {
        if (hooks_.lightingRefresh && !quit_) {
            hooks_.lightingRefresh();
        }
    });
}

// Handles requests from other instances and ignores them all once quitting. KILL hides the window
// and runs the full quit sequence, APPLY writes the configuration and GKEY redraws the keys.
void CKeyweaveDlg::HandleInstanceRequest(const QByteArray& request) {
    if (quit_) {
        return;
    }
    if (request == app::kOpenRequest) {
        ShowMainWindow();
    } else if (request == app::kKillRequest) {
        hide();
        QuitSequence();
    } else if (request == app::kApplyRequest) {
        ApplyConfiguration(sync_, nullptr);
    } else if (request == app::kGKeyRefreshRequest) {
        sync_.redrawKeys();
    } else if (request == app::kChangedRequest) {
        // The keyboard now holds what another program wrote; an Apply from the
        // older image here would silently take it back. Without a keyboard the
        // next connection reads it anyway.
        static bool asking = false;
        // asking makes a second Changed request, one that arrives while the question is still
        // open, return without asking again. Anything but a present keyboard (devicePresent 1)
        // also skips the reload.
        if (asking || context_.link.devicePresent != 1) {
            return;
        }
        // Unapplied changes or any visible child dialog count as editing in progress.
        bool editing = modified_.isSet();
        for (const QDialog* editor : findChildren<QDialog*>()) {
            editing = editing || editor->isVisible();
        }
        if (editing) {
            asking = true;
            const bool load = context_.prompter.askYesNo(
                context_.language.text(text_keys::KEYBOARD_CHANGED_PROMPT));
            asking = false;
            // quit_ is checked again because quitting may have begun while the question was open.
            if (!load || quit_) {
                // The user keeps the edits; their next Apply says what it
                // would write over before it does.
                return;
            }
            CloseEditors();
        }
        RefreshProfiles();
    }
}

// When SetCurrentLanguageIndex fails, the failure text and the settings file path are shown, and
// the texts stay in the current language.
void CKeyweaveDlg::SetLanguage(int languageIndex) {
    if (!context_.language.SetCurrentLanguageIndex(languageIndex)) {
        context_.prompter.showMessage(context_.language.text(text_keys::AUTOSTART_FAILED) + "\n" +
                                      SettingsStore::defaultPath().string());
        return;
    }
    LanguageChanged(languageIndex);
}

// Applies languageIndex everywhere in order: Qt's translations, the About window if open, the
// hook, the tooltips, the lighting labels, the white button captions, the title, the away text and
// the tray tooltip. Any control that does not exist is skipped.
void CKeyweaveDlg::LanguageChanged(int languageIndex) {
    const Language& language = context_.language;
    // Qt's own buttons and dialogs first, so whatever shows next speaks the language.
    translations_.Apply(languageIndex);
    if (context_.about.IsOpen()) {
        context_.about.LanguageChanged(languageIndex);
    }
    if (hooks_.languageChanged) {
        hooks_.languageChanged(languageIndex);
    }
    const std::pair<int, std::string_view> tooltips[] = {{kIdMinimize, "MAIN_MINIMIZE_PROMPT"},
                                                         {kIdMenu, "MAIN_MENU_PROMPT"},
                                                         {kIdClose, "MAIN_CLOSE_PROMPT"},
                                                         {kIdOk, text_keys::MAIN_OK_TIP},
                                                         {kIdCancel, text_keys::MAIN_CANCEL_TIP}};
    for (const auto& [id, key] : tooltips) {
        if (CPngButton* button = Control(id)) {
            button->SetTooltip(qs(language.LookupText(key, languageIndex)), true);
        }
    }
    // Label 1207 shows the same text in every language.
    if (auto* rgb = qobject_cast<QLabel*>(Widget(1207))) {
        rgb->setText(QStringLiteral("RGB"));
    }
    for (const LabelText& label : kLightingLabels) {
        if (auto* widget = qobject_cast<QLabel*>(Widget(label.id))) {
            widget->setText(qs(language.LookupLightText(label.key, languageIndex)));
        }
    }
    const QColor white(Qt::white);
    for (const LabelText& caption : kButtonCaptions) {
        if (CPngButton* button = Control(caption.id)) {
            button->setText(qs(language.LookupText(caption.key, languageIndex)));
            button->SetTextStyle(true, kButtonFontSize, kButtonFont,
                                 {white, white, white, white, white});
        }
    }
    setWindowTitle(qs(language.LookupText("MAIN_CAPTION", languageIndex)));
    away_.SetText(qs(language.LookupText(text_keys::KEYBOARD_AWAY, languageIndex)));
    updateTrayTooltip();
}

// Posted to the GUI thread so that device threads can start it; the first frame shows at once
// instead of after the first period.
void CKeyweaveDlg::StartBusyAnimation() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            busyFrame_ = 0;
            showBusyFrame();
            busyTimer_.start();
        },
        Qt::AutoConnection);
}

// Posted like the start, so any thread may call it; the picture is hidden as well as the timer
// stopped.
void CKeyweaveDlg::StopBusyAnimation() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            busyTimer_.stop();
            if (busyPicture_) {
                busyPicture_->hide();
            }
        },
        Qt::AutoConnection);
}

void CKeyweaveDlg::showBusyFrame() {
    if (!busyPicture_) {
        return;
    }
    busyPicture_->setPixmap(busyFrames_[busyFrame_]);
    busyPicture_->show();
    // The index wraps, so with kBusyFrameCount frames the sequence runs 0, 1, …, count − 1, 0.
    busyFrame_ = (busyFrame_ + 1) % skin::kBusyFrameCount;
}

// No preview is wanted once quitting; without a hook a preview is always wanted.
bool CKeyweaveDlg::previewWanted() const {
    return !quit_ && (!hooks_.previewWanted || hooks_.previewWanted());
}

void CKeyweaveDlg::runPreviewTimer() {
    if (hooks_.previewStep) {
        // Only the first step after Initialise receives reset = true; every later one receives
        // false.
        hooks_.previewStep(previewReset_);
        previewReset_ = false;
    }
    // An idle window wakes for nothing: the timer stops until WakePreview.
    if (previewWanted()) {
        previewTimer_.start(kPreviewPeriod);
    }
}

// Restarts a stopped timer; a running timer is left alone so its period is not pushed back.
void CKeyweaveDlg::WakePreview() {
    if (!previewTimer_.isActive() && previewWanted()) {
        previewTimer_.start(kPreviewPeriod);
    }
}

void CKeyweaveDlg::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    WakePreview();
}

void CKeyweaveDlg::changeEvent(QEvent* event) {
    CBaseDialog::changeEvent(event);
    // Restored from the task bar: the preview goes on.
    if (event->type() == QEvent::WindowStateChange) {
        WakePreview();
    }
}

void CKeyweaveDlg::OnOK() {
    ApplyConfiguration(sync_, nullptr);
    hideToBackground();
}

void CKeyweaveDlg::reject() {
    // Cancel and the window's close only hide it; the program lives on in the tray.
    hideToBackground();
}

// The close is refused, so the window is only hidden and the program keeps running.
void CKeyweaveDlg::closeEvent(QCloseEvent* event) {
    event->ignore();
    hideToBackground();
}

// Installed on the application, so this filter sees events for every widget, but it handles only
// key events of widgets in this window. Enter is swallowed unless a button has it. Escape press
// and release are both swallowed, and only the press runs the escape hook. Arrows are swallowed
// inside the effect combo, so they cannot change its choice. An F1 press opens help, while its
// release passes on.
bool CKeyweaveDlg::eventFilter(QObject* watched, QEvent* event) {
    // Only the window's own keys: its dialogs (file choosers, the editors)
    // take Enter and Escape as they should.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        watched->isWidgetType() && static_cast<QWidget*>(watched)->window() == this) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // A focused button takes Enter as a press; the window itself has no default button.
            return !qobject_cast<QAbstractButton*>(watched);
        }
        if (key == Qt::Key_Escape) {
            if (event->type() == QEvent::KeyPress && hooks_.escapePressed) {
                hooks_.escapePressed();
            }
            return true;
        }
        const bool arrow =
            key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
        QWidget* combo = Widget(kIdEffectCombo);
        if (arrow && combo && isDescendant(watched, combo)) {
            return true;
        }
        if (key == Qt::Key_F1 && event->type() == QEvent::KeyPress) {
            openHelp();
            return true;
        }
    }
    return CBaseDialog::eventFilter(watched, event);
}

// Runs once; a later call returns at once. It closes every dialog, gives up the single-instance
// claim, removes the tray icon, disables Apply, and stops the bridge, device threads and both
// timers. It then empties the config image, the history and the device image, each image under its
// own lock, and emits Ended last.
void CKeyweaveDlg::QuitSequence() {
    if (quit_) {
        return;
    }
    quit_ = true;
    closeDialogs(true);
    if (context_.releaseInstance) {
        context_.releaseInstance();
    }
    tray_.Remove();
    trayIconId_ = 0;
    if (CPngButton* apply = Control(kIdApply)) {
        apply->setEnabled(false);
    }
    // The device threads end before the images they refresh go away.
    bridge_.close();
    if (watcher_) {
        watcher_->stop();
    }
    if (listener_) {
        listener_->stop();
    }
    busyTimer_.stop();
    previewTimer_.stop();
    {
        std::lock_guard lock(context_.config.lock);
        context_.config.clearBlock();
        context_.config.clearMacros();
        context_.config.clearStrings();
    }
    history_.Clear(); // lets go of the copies
    {
        std::lock_guard lock(context_.deviceImage.lock);
        context_.deviceImage.clearBlock();
        context_.deviceImage.clearMacros();
        context_.deviceImage.clearStrings();
    }
    emit Ended();
}

} // namespace kw::gui
