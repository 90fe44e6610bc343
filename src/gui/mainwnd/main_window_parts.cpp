/*
 * Builds and wires the main window's parts: the profile switcher, the key editor opener, the
 * keyboard view, the command buttons and the lighting group, and opens the firmware-update and
 * profile-manager dialogs on demand. The constructor links the parts through lambdas over this
 * object's unique_ptr members, so several lambdas name parts created later and may run only once
 * construction is done. It also wraps the window's and the sync context's hooks, keeping any
 * handler set before and calling it inside the new one. Modal dialogs run through runModal, which
 * can queue a callback for when the dialog is open.
 */
#include "gui/mainwnd/main_window_parts.h"

#include "core/config/data_folder.h"
#include "core/lighting/lighting_presenter.h"
#include "core/skin/skin_keys.h"
#include "core/sync/apply_pipeline.h"
#include "gui/mainwnd/keyweave_dlg.h"
#include "gui/profiles/keyweave_dlg_profile.h"
#include "gui/update/keyweave_dlg_update.h"

#include <QTimer>
#include <utility>

namespace kw::gui {

// The switcher's four lambdas ask whether the key editor is open and whether the profile manager
// holds unapplied changes, tell the manager of a profile choice, and apply pending edits; the last
// reaches commands_, made further down, so it must not be called during construction.
CMainWindowParts::CMainWindowParts(CKeyweaveDlg& window)
    : window_(window), files_(&window, window.Sync().language), launcher_(window.Context().shell),
      switcher_(window.Sync(), {[this] { return editor_->keyEditorOpen(); },
                                [this] { return manager_ && managerModel_->unappliedChanges(); },
                                [this](int profile) {
                                    // manager_ is set only while the manager dialog runs, so
                                    // outside that time no selection is forwarded and no unapplied
                                    // changes are reported.
                                    if (manager_) {
                                        managerModel_->ProfileSelected(profile);
                                        manager_->Refresh();
                                    }
                                },
                                [this] { return commands_->Apply(); }}) {
    SyncContext& sync = window.Sync();
    MainWindowContext& context = window.Context();
    // The editor comes first because the keyboard view takes *editor_; the editor's lambdas that
    // use keys_ must not run before keys_ is made below.
    editor_ = std::make_unique<CCompositeEditorOpener>(CompositeEditorDependencies{
        window, context.programFolder, sync.language, sync.config, context.prompter, context.shell,
        settings_, [&sync] { return sync.keyboard.currentProfile.load(); },
        [this](int id) -> QWidget* { return keys_->button(id); },
        [this, &sync](const KeyCommitResult& result) {
            keys_->RefreshKeyButtons();
            // Moved macros leave the other profiles' key tables naming the wrong ones.
            if (result.macros.needsAllProfiles(editor_->Model().state().profile)) {
                sync.modified.setAllProfiles();
            } else {
                sync.modified.set();
            }
            // After the flag, so the step keeps it.
            sync.recordEdit();
        },
        [&context] { context.exitProcess(0); }});
    // The false answer and null handler given here are replaced by SetLightingRoute once the
    // lighting group exists.
    keys_ = std::make_unique<CKeyboardView>(
        window, KeyboardViewDependencies{window.Layout(), window.Images(), sync.language,
                                         sync.config, settings_, sync.modified, *editor_,
                                         [&sync] { return sync.keyboard.currentProfile.load(); },
                                         [] { return false; }, nullptr,
                                         [&window](int id) { return window.Control(id); }});
    // Each hook that reaches lighting_ depends on the group built after commands_, so none of them
    // may run inside Place.
    MainCommandHooks hooks;
    // The report-rate buttons show the choice of the lighting record last read.
    const auto showReportRate = [this] {
        commands_->ShowReportRate(lighting_->Presenter().controls().reportRate);
    };
    hooks.showProfileLighting = [this, showReportRate](int profile) {
        lighting_->Presenter().ProfileSwitched(profile);
        showReportRate();
    };
    hooks.setLightingProfile = [this](int profile) { lighting_->SetProfile(profile); };
    hooks.lightingViewOn = [this] { return lighting_->Presenter().controls().lightingView; };
    hooks.restoreDefaultLighting = [this, showReportRate] {
        lighting_->Presenter().RestoreDefaults();
        showReportRate();
    };
    hooks.setReportRate = [this](int rate) {
        return lighting_->Presenter().ReportRateClicked(rate);
    };
    hooks.quit = [&window] {
        window.hide();
        window.QuitSequence();
    };
    hooks.openUrl = [&window](const QUrl& url) { window.Context().shell.openUrl(url); };
    hooks.openFirmwareUpdate = [this] { OpenFirmwareUpdate(); };
    hooks.openProfileManager = [this] { OpenProfileManager(); };
    hooks.openAbout = [&window] { window.OpenAbout(); };
    hooks.windowControl = [&window](int id) { return window.Widget(id); };
    hooks.autostartEnabled = [&window] { return window.AutostartEnabled(); };
    hooks.toggleAutostart = [&window] { window.ToggleAutostart(); };
    hooks.setLanguage = [&window](int index) { window.SetLanguage(index); };
    hooks.startBusy = [&window] { window.StartBusyAnimation(); };
    hooks.stopBusy = [&window] { window.StopBusyAnimation(); };
    commands_ = std::make_unique<CMainCommands>(
        window, window.Layout(), window.Images(), sync, switcher_, *keys_, files_, std::move(hooks),
        // The skin's pictures carry the version; the window's text stays empty.
        QString());
    keys_->PlaceKeyButtons();
    commands_->Place();
    // The group's profile request goes through the switcher with the keyboard's current profile,
    // so the switcher's checks apply to it too; its reset lambda clears key faces before redrawing
    // them.
    lighting_ = std::make_unique<CLightingGroup>(LightingGroupDependencies{
        window, window.Layout(), sync.language, window.DeviceTransport(), window.Context().dataHome,
        window.Context().programFolder,
        [this, &sync] { return switcher_.SelectProfile(sync.keyboard.currentProfile.load()); },
        [this](int id) { return keys_->button(id); },
        [this] {
            keys_->ResetKeyFaces();
            keys_->RefreshKeyButtons();
        },
        [&window](int id) { return window.Widget(id); },
        [&window](int id, QWidget* widget) { window.RegisterWidget(id, widget); },
        [&window] { window.WakePreview(); }});
    // Key clicks go to the lighting presenter while its lighting view is on.
    keys_->SetLightingRoute([this] { return lighting_->Presenter().controls().lightingView; },
                            [this](int id) { lighting_->Presenter().KeyClicked(id); });

    // Chained so whatever else hangs on these hooks keeps running.
    const auto redraw = std::exchange(sync.refreshKeyButtons, nullptr);
    // The earlier handler runs first, then the key buttons are redrawn.
    sync.refreshKeyButtons = [this, redraw] {
        if (redraw) {
            redraw();
        }
        keys_->RefreshKeyButtons();
    };
    MainWindowHooks& windowHooks = window.Hooks();
    const auto afterRefresh = std::exchange(windowHooks.afterRefresh, nullptr);
    // Here the new steps run before the earlier handler: profile marks, keys, a fresh lighting
    // read and the report-rate marks, then whatever was hooked before.
    windowHooks.afterRefresh = [this, afterRefresh, showReportRate] {
        commands_->MarkProfileButtons();
        keys_->RefreshKeyButtons();
        // The keyboard was found: its lighting and user modes are read again.
        lighting_->Presenter().KeyboardFound();
        showReportRate();
        if (afterRefresh) {
            afterRefresh();
        }
    };
    const auto languageChanged = std::exchange(windowHooks.languageChanged, nullptr);
    // The earlier handler runs before the parts re-text themselves, each with the same index.
    windowHooks.languageChanged = [this, languageChanged](int index) {
        if (languageChanged) {
            languageChanged(index);
        }
        commands_->LanguageChanged();
        keys_->RefreshKeyCaptions();
        lighting_->LanguageChanged();
        editor_->LanguageChanged(index);
    };
    // Not chained: Escape only leaves the lighting view, and any handler set before is replaced.
    windowHooks.escapePressed = [this] {
        if (lighting_->Presenter().controls().lightingView) {
            lighting_->Presenter().ToggleLightingView();
        }
    };
    const auto lightingRefresh = std::exchange(windowHooks.lightingRefresh, nullptr);
    // The earlier refresh runs before the presenter rereads what the keyboard changed in its
    // lighting.
    windowHooks.lightingRefresh = [this, lightingRefresh, showReportRate] {
        if (lightingRefresh) {
            lightingRefresh();
        }
        lighting_->Presenter().KeyboardChangedLighting();
        showReportRate();
    };
    // The preview runs only while it can be seen.
    windowHooks.previewWanted = [this, &window] {
        // Answers false while lighting_ is still null, so the preview may be asked about before
        // the group exists.
        return lighting_ && window.isVisible() && !window.isMinimized() &&
               lighting_->Presenter().controls().lightingView;
    };
    const auto previewStep = std::exchange(windowHooks.previewStep, nullptr);
    // reset goes only to the earlier step; the presenter's tick takes none.
    windowHooks.previewStep = [this, previewStep](bool reset) {
        if (previewStep) {
            previewStep(reset);
        }
        lighting_->Presenter().PreviewTick();
    };
}

CMainWindowParts::~CMainWindowParts() = default;

// A fresh dialog per call with its skin from the program's skins folder; chooser_ is dereferenced,
// so it must be set before this runs.
void CMainWindowParts::OpenFirmwareUpdate() {
    MainWindowContext& context = window_.Context();
    CKeyweave_DlgUpdate dialog(&window_,
                               context.programFolder / std::string(skin::kSkinsFolder) /
                                   std::string(skin::kUpdateSkinFile),
                               {window_.Sync().language, context.prompter,
                                window_.DeviceTransport(), window_.Sync().config, launcher_,
                                *chooser_, context.programFolder / "Package", updateProgram_},
                               [&context] { context.exitProcess(0); });
    // When Initialise fails the dialog is never shown.
    if (!dialog.Initialise()) {
        return;
    }
    // Its keyboard leaves for boot mode on purpose: what it then says must stay readable.
    dialog.setProperty(CKeyweaveDlg::kOutlivesKeyboard, true);
    runModal(dialog);
}

void CMainWindowParts::OpenProfileManager() {
    MainWindowContext& context = window_.Context();
    SyncContext& sync = window_.Sync();
    // The model is made once and kept between openings, so its state outlives each dialog.
    if (!managerModel_) {
        managerModel_ = std::make_unique<ProfileManagerModel>(sync, settings_);
    }
    CKeyweave_DlgProfile dialog(&window_,
                                context.programFolder / std::string(skin::kSkinsFolder) /
                                    std::string(skin::kProfileSkinFile),
                                {*managerModel_, sync.language, context.prompter, *chooser_,
                                 dataFolderPath(context.dataHome),
                                 [this] {
                                     // The hook is read at call time, so the chained handler set
                                     // in the constructor is the one run, and a missing one is
                                     // skipped.
                                     if (window_.Hooks().afterRefresh) {
                                         window_.Hooks().afterRefresh();
                                     }
                                 }},
                                [&context] { context.exitProcess(0); });
    if (!dialog.Initialise()) {
        return;
    }
    // manager_ points at the stack dialog only while exec runs and is cleared before the dialog
    // goes out of scope, so the switcher's lambdas reach it only while it lives.
    manager_ = &dialog;
    runModal(dialog);
    manager_ = nullptr;
}

// When whileDialogOpen_ is set, a zero-delay timer calls it once exec's event loop runs with the
// dialog open; the dialog as the timer's context drops the call if the dialog is gone first.
void CMainWindowParts::runModal(QDialog& dialog) {
    if (whileDialogOpen_) {
        QTimer::singleShot(0, &dialog, [this, &dialog] { whileDialogOpen_(dialog); });
    }
    dialog.exec();
}

} // namespace kw::gui
