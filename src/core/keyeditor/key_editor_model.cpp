/*
 * KeyEditorModel keeps one KeyEditorState for the entry being edited, plus a MacroWorkingSet and
 * MacroRecorder over the image's macros. Start resets the state and reads the entry. Each later
 * action changes the state and sets unappliedChanges only when the next Commit would store
 * something different. Actions that redraw go through show, which hands the state to ShowKind and
 * then carries out the recording stop and the macro selection the view asks for. Commit writes the
 * macro list and the entry into the image under the image's lock; Close stops recording and
 * releases the working set without touching the image.
 */
#include "core/keyeditor/key_editor_model.h"

#include "core/keyeditor/mouse_functions.h"
#include "core/keys/media_keys.h"
#include "core/macros/decimal_text.h"

#include <mutex>

namespace kw {
namespace {

std::uint16_t editKindOfTab(EditorTab tab) {
    switch (tab) {
    case EditorTab::Key:
        return kEditSingle;
    case EditorTab::Macro:
        return kEditMacro;
    case EditorTab::Media:
        return kEditMedia;
    case EditorTab::Function:
        return kEditFunction;
    }
    // Reached only for a value outside the four enumerators.
    return kEditSingle;
}

// The kinds Commit can rebuild; any other stored kind is written back unchanged.
bool editsKind(std::uint16_t kind) {
    return kind == kEditDefault || kind == kEditSingle || kind == kEditMacro ||
           kind == kEditMedia || kind == kEditFunction;
}

} // namespace

// recorder_ is built over macros_, which is declared before it and so already exists.
KeyEditorModel::KeyEditorModel(ConfigImage& config, const Language& language, Prompter& prompter,
                               std::function<std::uint32_t()> clock)
    : config_(config), macros_(config, language, prompter), recorder_(macros_, std::move(clock)) {}

std::optional<ShowKindView> KeyEditorModel::Start(const EditorSelection& selection, int profile) {
    // The group is the profile shifted by the selection's offset; only the profile's sign and the
    // group's upper bound are checked.
    const int group = profile + selection.groupOffset;
    if (profile < 0 || group >= kProfileCount) {
        return std::nullopt;
    }
    // Everything from a previous session, the pending Ctrl snapshot included, is dropped before
    // the new selection is stored.
    state_ = KeyEditorState{};
    beforeControl_.reset();
    state_.selection = selection;
    state_.profile = group;
    state_.openCount = 1;
    macros_.LoadMacroList();
    macros_.clearUnappliedChanges();
    state_.firstMacroTabSwitch = true;
    {
        std::lock_guard guard(config_.lock);
        // A missing entry leaves editKind and storedValue as the reset state set them.
        if (const KeyEntry* entry = config_.entry(group, selection.keyIndex)) {
            state_.editKind = static_cast<std::uint16_t>(entry->type);
            state_.storedValue = entry->value;
        }
    }
    if (selection.macroEditMode) {
        state_.editKind = kEditMacro;
    }
    state_.capturedCode = kNoKey;
    // unappliedChanges is cleared only after show, so opening never leaves Apply enabled, whatever
    // the first view sets.
    ShowKindView view = show(true);
    state_.unappliedChanges = false;
    return view;
}

ShowKindView KeyEditorModel::show(bool fromStart) {
    // The returned state is adopted whole before the view's requests to stop recording or to make
    // a macro current are carried out.
    ShowKindResult result = ShowKind(state_, fromStart, macros_.macros());
    state_ = result.state;
    if (result.view.stopRecording) {
        recorder_.Stop();
        state_.recording = false;
    }
    if (result.view.makeMacroCurrent) {
        macros_.SelectMacro(result.view.currentMacro);
    }
    return result.view;
}

ShowKindView KeyEditorModel::View() const {
    return ShowKind(state_, false, macros_.macros()).view;
}

std::optional<ShowKindView> KeyEditorModel::TabClicked(EditorTab tab) {
    const std::uint16_t kind = editKindOfTab(tab);
    // The key tab is already up for the default and for kinds this editor
    // does not edit; only another tab's kind switches to it.
    if (tab == EditorTab::Key &&
        (state_.editKind == kEditDefault || state_.editKind == kEditSingle)) {
        return std::nullopt;
    }
    // Example: a launch entry opened on the key tab has the launch kind, so a Key click maps to
    // single, differs, switches and marks a change; a Media click on a media entry returns nullopt
    // here.
    if (state_.editKind == kind) {
        return std::nullopt;
    }
    state_.editKind = kind;
    state_.unappliedChanges = true;
    return show(false);
}

ShowKindView KeyEditorModel::ClearClicked() {
    // Goes through TabClicked first so that a key showing another kind lands on single. A default
    // key stays default, skips the block below and so leaves Apply as it was.
    TabClicked(EditorTab::Key);
    if (state_.editKind == kEditSingle) {
        state_.capturedCode = kNoKey;
        state_.editKind = kEditDefault;
        state_.mouseMode = false;
        // The key will get its default back: that is a change to apply.
        state_.unappliedChanges = true;
    }
    return show(false);
}

void KeyEditorModel::setMode(bool mouse) {
    // Choosing the other half of the pair changes what a commit stores.
    if (state_.mouseMode != mouse || state_.editKind != kEditSingle) {
        state_.unappliedChanges = true;
    }
    state_.mouseMode = mouse;
    state_.editKind = kEditSingle;
}

ShowKindView KeyEditorModel::KeyboardModeClicked() {
    setMode(false);
    return show(false);
}

ShowKindView KeyEditorModel::MouseModeClicked() {
    setMode(true);
    return show(false);
}

void KeyEditorModel::MouseFunctionChosen(int position) {
    // Out-of-range positions and the position already chosen are ignored, so they never enable
    // Apply.
    if (position >= 0 && position < kMouseFunctionCount && position != state_.mousePosition) {
        state_.mousePosition = position;
        state_.unappliedChanges = true;
    }
}

void KeyEditorModel::MediaFunctionChosen(int position) {
    if (position >= 0 && position < kMediaKeyCount && position != state_.mediaPosition) {
        state_.mediaPosition = position;
        state_.unappliedChanges = true;
    }
}

void KeyEditorModel::KeyboardFunctionChosen(int position) {
    if (position >= 0 && position < kFunctionKeyCount && position != state_.functionPosition) {
        state_.functionPosition = position;
        state_.unappliedChanges = true;
    }
}

void KeyEditorModel::MacroChosen(int index) {
    if (index == macros_.currentMacro()) {
        return;
    }
    macros_.SelectMacro(index);
    state_.unappliedChanges = true;
}

const std::string& KeyEditorModel::CyclesEdited(std::string_view text) {
    return macros_.SetCycles(text);
}

CaptureDecision KeyEditorModel::KeyEvent(const KeyStroke& stroke, bool controlHeld) {
    const CaptureDecision decision = DecideCapture(stroke, state_.mouseMode, controlHeld);
    // Ctrl+Tab puts back what the single-key tab held before the gesture's first Ctrl, so neither
    // the Ctrl nor anything pressed while it was down is kept. With no snapshot, the capture stays
    // as it is.
    if (decision.leave) {
        if (beforeControl_) {
            state_.capturedCode = beforeControl_->capturedCode;
            state_.editKind = beforeControl_->editKind;
            state_.unappliedChanges = beforeControl_->unappliedChanges;
        }
        beforeControl_.reset();
        return decision;
    }
    // Checked before the take test because a release is not taken. A Ctrl pressed and released
    // alone keeps its capture, and a later Ctrl+Tab restores to that Ctrl rather than to the older
    // key.
    if (IsControlKey(stroke.code) && stroke.isRelease()) {
        beforeControl_.reset(); // a Ctrl let go without a Tab is a key on its own
    }
    if (!decision.take) {
        return decision;
    }
    if (stroke.isFreshPress()) {
        // The first Ctrl of what may become Ctrl+Tab (some window systems
        // report its press as already held); any other key pressed alone ends
        // that possibility.
        if (IsControlKey(stroke.code)) {
            // Only the first Ctrl press of a gesture takes the snapshot; a second Ctrl, or one
            // reported as already held, keeps it. Example: B, then Ctrl, then Tab with Ctrl held
            // restores B with Apply enabled.
            if (!beforeControl_) {
                beforeControl_ =
                    CaptureBefore{state_.capturedCode, state_.editKind, state_.unappliedChanges};
            }
        } else if (!controlHeld) {
            beforeControl_.reset();
        }
    }
    // Any taken stroke, a Windows key in mouse mode included, turns the kind to single.
    state_.capturedCode = stroke.code;
    state_.editKind = kEditSingle;
    state_.unappliedChanges = true;
    return decision;
}

void KeyEditorModel::ToggleRecording() {
    recorder_.Toggle();
    state_.recording = recorder_.recording();
}

KeyCommitResult KeyEditorModel::Commit() {
    KeyCommitResult result;
    // Stopping first means the macro list is never committed with the recorder still on.
    recorder_.Stop();
    state_.recording = false;
    result.macros = CommitMacroList(macros_);

    const int keyIndex = state_.selection.keyIndex;
    const std::size_t number = entryNumber(state_.profile, keyIndex);
    if (!editsKind(state_.editKind)) {
        // A function this editor cannot show (a launch or a text from a
        // profile file, a disabled key) is kept whole, its string included:
        // OK without a change changes nothing.
        result.entryNumber = number;
        {
            std::lock_guard guard(config_.lock);
            if (const KeyEntry* kept = config_.entry(state_.profile, keyIndex)) {
                result.entry = *kept;
            }
        }
        result.marked = result.entry.type != KeyEntryType::KeyDefault;
        state_.unappliedChanges = false;
        macros_.clearUnappliedChanges();
        return result;
    }
    KeyEntry entry;
    entry.type = static_cast<KeyEntryType>(state_.editKind);
    // keyId defaults to the key's identity; only the macro case replaces it.
    entry.keyId = gKeyIdentity(keyIndex);
    entry.value = 0;
    switch (state_.editKind) {
    case kEditSingle:
        if (state_.mouseMode) {
            entry.value = MouseCodeOfPosition(state_.mousePosition);
        } else {
            entry.value = state_.capturedCode;
            // A key given its own code is simply the key again.
            if (state_.capturedCode == kNoKey || KeyIndexOf(state_.capturedCode) == keyIndex) {
                entry.type = KeyEntryType::KeyDefault;
            }
        }
        break;
    case kEditMacro:
        if (macros_.macros().empty()) {
            entry.type = KeyEntryType::KeyDefault;
        } else {
            const int current = macros_.currentMacro();
            // With macros present but none current, the value is macro id 0; cycles text that does
            // not parse gives a keyId of 1.
            entry.value =
                current < 0 ? 0 : macros_.macros()[static_cast<std::size_t>(current)].macroId;
            // A macro key's keyId is its cycle count (a G-key's identity gives way).
            entry.keyId =
                static_cast<std::uint16_t>(ParseDecimal(macros_.cyclesText()).value_or(1));
        }
        break;
    case kEditMedia:
        entry.value = static_cast<std::uint32_t>(state_.mediaPosition);
        break;
    case kEditFunction:
        entry.value = static_cast<std::uint32_t>(state_.functionPosition);
        break;
    default:
        break; // the default: type 0, value 0
    }
    {
        std::lock_guard guard(config_.lock);
        // The entry's string is emptied on every rebuilt commit, so a launch or text string does
        // not outlive a change of kind.
        config_.clearString(number);
        if (KeyEntry* target = config_.entry(state_.profile, keyIndex)) {
            target->type = entry.type;
            target->keyId = entry.keyId;
            target->value = entry.value;
            // mark and extra are never written; they are read back so that the result matches the
            // image.
            entry.mark = target->mark;
            entry.extra = target->extra;
        }
    }
    result.entry = entry;
    result.entryNumber = number;
    result.marked = entry.type != KeyEntryType::KeyDefault;
    state_.unappliedChanges = false;
    macros_.clearUnappliedChanges();
    return result;
}

void KeyEditorModel::Close() {
    if (!state_.isOpen()) {
        return;
    }
    recorder_.Stop();
    state_.recording = false;
    state_.unappliedChanges = false;
    macros_.Release();
    // Start sets openCount to 1, so one Close after one Start brings it back to 0.
    state_.openCount -= 1;
}

bool KeyEditorModel::unappliedChanges() const {
    // Apply counts both the entry's changes and the working set's own macro edits.
    return state_.unappliedChanges || macros_.unappliedChanges();
}

} // namespace kw
