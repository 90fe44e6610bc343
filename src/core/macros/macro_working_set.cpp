/*
 * Holds the macro editor's working copy of the macro list and the action rows of one current
 * macro, and applies each editor operation to them. LoadMacroList copies the image's macros under
 * its lock. SelectMacro, AddMacro and DeleteMacro move the current index, and switching away first
 * writes the rows and cycles text back into the macro being left (StoreActions); showCurrentMacro
 * then rebuilds the rows from the new record. Row edits change only rows_ and selectedRow_ and set
 * unappliedChanges_, so they reach a record only at its next StoreActions. In this file the image
 * is only read, and only under its lock.
 */
#include "core/macros/macro_working_set.h"

#include "core/base/prompter.h"
#include "core/base/text.h"
#include "core/keys/key_names.h"
#include "core/keys/key_table.h"
#include "core/macros/decimal_text.h"
#include "core/macros/macro_bindings.h"
#include "core/skin/language.h"
#include "core/skin/text_keys.h"

#include <algorithm>
#include <mutex>
#include <new>

namespace kw {

namespace {

// Case folding for the name box's prefix search: ASCII and Latin-1 letters,
// enough for the names the language files give new macros.
char16_t foldCase(char16_t c) {
    // Maps ASCII and Latin-1 capitals to their small letters by adding 0x20, so 0x41 becomes 0x61
    // and 0xC9 becomes 0xE9; 0xD7 is the multiplication sign, not a letter, so it is left alone.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) {
        return static_cast<char16_t>(c + 0x20);
    }
    return c;
}

bool startsWithIgnoreCase(std::u16string_view text, std::u16string_view prefix) {
    // The size test comes first so std::equal never reads past the end of text; an empty prefix
    // matches every name.
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char16_t a, char16_t b) { return foldCase(a) == foldCase(b); });
}

} // namespace

std::string ActionKeyText(const MacroAction& action, const Language& language) {
    return KeyNameOf(action.keyCode, language);
}

std::string ActionDirectionText(const MacroAction& action) {
    // Only isRelease 1 counts as a release; any other value shows the press arrow. The release
    // text carries two leading spaces.
    return action.isRelease == 1 ? "  \u2191" : "\u2193";
}

std::string ActionDelayText(const MacroAction& action) {
    return std::to_string(action.delayMs);
}

MacroWorkingSet::MacroWorkingSet(ConfigImage& config, const Language& language, Prompter& prompter)
    : config_(config), language_(language), prompter_(prompter) {}

void MacroWorkingSet::LoadMacroList() {
    {
        std::lock_guard guard(config_.lock);
        // The whole vector is copied and the lock is held only for the copy; later edits never
        // touch config_.macros.
        macros_ = config_.macros;
    }
    for (MacroRecord& m : macros_) {
        // pendingFlag 0 means the record is already in the image, so ConfirmMacroDelete may ask
        // about its bound keys.
        m.pendingFlag = 0;
    }
    // Rows shown before the reload are dropped without being stored, because no macro is current
    // any more.
    currentMacro_ = -1;
    rows_.clear();
    selectedRow_ = -1;
}

// Also resets the cycles text and the Apply state, so a reopened editor starts from "1" with
// nothing unapplied; shrink_to_fit hands the memory back.
void MacroWorkingSet::Release() {
    macros_.clear();
    macros_.shrink_to_fit();
    rows_.clear();
    rows_.shrink_to_fit();
    currentMacro_ = -1;
    selectedRow_ = -1;
    cyclesText_ = "1";
    unappliedChanges_ = false;
}

void MacroWorkingSet::SelectMacro(int index) {
    // -1 is accepted and means no macro; any other out-of-range index leaves everything as it was,
    // including the current rows.
    if (index < -1 || index >= static_cast<int>(macros_.size())) {
        return;
    }
    if (currentMacro_ != -1) {
        // Saves the edited rows and cycles before showCurrentMacro overwrites rows_.
        StoreActions(currentMacro_);
    }
    currentMacro_ = index;
    showCurrentMacro();
}

void MacroWorkingSet::showCurrentMacro() {
    rows_.clear();
    selectedRow_ = -1;
    // currentMacro() gives -1 for an empty list even if currentMacro_ still holds an old index.
    if (currentMacro() == -1) {
        return;
    }
    const MacroRecord& m = macros_[static_cast<std::size_t>(currentMacro_)];
    cyclesText_ = std::to_string(m.repeatCount);
    for (const MacroAction& a : m.usedActions()) {
        // keepDelay shows the stored pauses unchanged, and markChanged stays false, so showing a
        // macro never enables Apply.
        InsertAction(a, InsertOptions{.keepDelay = true});
    }
}

MacroRecord MacroWorkingSet::newRecord(std::u16string_view name) const {
    MacroRecord r;
    r.setName(name);
    r.repeatCount = 1;
    // pendingFlag 1 marks a record that is not in the image yet, so deleting it skips the
    // bound-keys question.
    r.pendingFlag = 1;
    r.macroId = smallestFreeMacroId();
    return r;
}

std::uint16_t MacroWorkingSet::smallestFreeMacroId() const {
    // Tries 1..kMacroIdMax in order and takes the first id no macro uses; with ids 1, 3 and 100
    // taken it yields 2, then 4. It returns 0 when all are taken.
    for (std::uint16_t id = 1; id <= kMacroIdMax; ++id) {
        if (std::none_of(macros_.begin(), macros_.end(),
                         [id](const MacroRecord& m) { return m.macroId == id; })) {
            return id;
        }
    }
    return 0;
}

bool MacroWorkingSet::someNameStartsWith(std::u16string_view prefix) const {
    return std::any_of(macros_.begin(), macros_.end(), [&](const MacroRecord& m) {
        return startsWithIgnoreCase(m.nameView(), prefix);
    });
}

int MacroWorkingSet::AddMacro() {
    const std::u16string prefix = utf8ToUtf16(language_.text(text_keys::MACRO_NEW_PREFIX));
    std::u16string name;
    for (;;) {
        // The limit is checked before the counter moves, so a refusal leaves the counter, the list
        // and the current macro unchanged.
        if (macros_.size() >= kMacroListMax) {
            prompter_.showMessage(Language::formatWithNumber(
                language_.text(text_keys::MACRO_ERR_MAX), kMacroListMax));
            return 0;
        }
        if (macros_.empty()) {
            // Names restart at 1 once the list has been emptied.
            newMacroCounter_ = 0;
        }
        ++newMacroCounter_;
        name = prefix + utf8ToUtf16(std::to_string(newMacroCounter_));
        // A name that begins an existing one ("Macro 1" before "Macro 10") is
        // skipped; the counter keeps rising, so this ends. No pause between
        // tries: nothing changes meanwhile, and the window would freeze.
        if (!someNameStartsWith(name)) {
            break;
        }
    }
    // Allocation failure returns 0 with the list unchanged, though the counter has already
    // advanced and the old macro's rows may already be stored.
    try {
        MacroRecord record = newRecord(name);
        // Stores the rows of the macro being left before the new record is shown; push_back does
        // not change that index.
        StoreActions(currentMacro());
        macros_.push_back(std::move(record));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    currentMacro_ = static_cast<int>(macros_.size()) - 1;
    showCurrentMacro();
    unappliedChanges_ = true;
    return 1;
}

void MacroWorkingSet::RenameMacro(std::u16string_view text) {
    // With macros present but none current, nothing is renamed, yet Apply is still enabled below.
    if (!macros_.empty()) {
        if (currentMacro_ >= 0) {
            macros_[static_cast<std::size_t>(currentMacro_)].setName(text);
        }
    } else {
        // On an empty list the new record gets id 1 and an empty row list; no StoreActions is
        // needed because no macro was shown.
        macros_.push_back(newRecord(text));
        currentMacro_ = 0;
        showCurrentMacro();
    }
    unappliedChanges_ = true;
}

bool MacroWorkingSet::ConfirmMacroDelete(const MacroRecord& record) {
    // A pending record is not in the image, so bindings that match its id (for example left over
    // from a deleted macro) are not counted.
    if (record.pendingFlag == 1) {
        return true;
    }
    bool bound = false;
    {
        std::lock_guard guard(config_.lock);
        // A missing block counts as unbound. The lock is released before the question, so it is
        // not held while the user answers.
        bound = config_.block && MacroHasBoundKeys(*config_.block, record.macroId);
    }
    // Short-circuits, so the question is asked only when a key is bound.
    return !bound || prompter_.askYesNo(language_.text(text_keys::MACRO_DELETE_CONFIRM_OF_KEYS));
}

int MacroWorkingSet::DeleteMacro() {
    const int index = currentMacro();
    if (index == -1) {
        return 0;
    }
    if (!ConfirmMacroDelete(macros_[static_cast<std::size_t>(index)])) {
        return 0;
    }
    // The rows of the deleted macro are not stored; they are discarded with it.
    macros_.erase(macros_.begin() + index);
    // The macro before the deleted one becomes current, and index 0 stays at 0: deleting index 2
    // of 3 gives 1; deleting index 0 gives 0, which is now the old second macro.
    currentMacro_ = macros_.empty() ? -1 : std::max(index - 1, 0);
    showCurrentMacro();
    unappliedChanges_ = true;
    return 1;
}

void MacroWorkingSet::StoreActions(int index) {
    if (macros_.empty() || index < 0 || index >= static_cast<int>(macros_.size())) {
        return;
    }
    MacroRecord& m = macros_[static_cast<std::size_t>(index)];
    // Unparsable text stores 0; the mask keeps the low byte, and text from SetCycles is already
    // within 1..255.
    m.repeatCount = static_cast<std::uint8_t>(ParseDecimal(cyclesText_).value_or(0) & 0xFF);
    m.actionCount = static_cast<std::uint16_t>(rows_.size());
    std::copy(rows_.begin(), rows_.end(), m.actions.begin());
    // Slots past the count are not part of the macro; clear what a longer list left there.
    std::fill(m.actions.begin() + static_cast<std::ptrdiff_t>(rows_.size()), m.actions.end(),
              MacroAction{});
}

bool MacroWorkingSet::InsertAction(const MacroAction& given, InsertOptions options) {
    // A refused row changes nothing, not even unappliedChanges_.
    if (currentMacro() == -1 || rows_.size() >= kMacroActionsMax) {
        return false;
    }
    MacroAction action = given;
    if (action.isRelease > 1) {
        // Direction values other than 0 and 1 become a press.
        action.isRelease = 0;
    }
    std::size_t at = rows_.size();
    // afterSelection with no selected row falls back to appending.
    if (options.afterSelection && selectedRow_ >= 0) {
        at = static_cast<std::size_t>(selectedRow_) + 1;
    }
    if (!options.keepDelay) {
        // A delay is the pause after its row: the row before takes the offered
        // pause and hands its own trailing pause to the new row.
        if (at == 0) {
            // With no row before it, the offered pause is dropped. Example for a non-empty list:
            // delays 10, 20, 30 with row 0 selected, inserting with 50 gives 50, 10, 20, 30.
            action.delayMs = 0;
        } else {
            std::swap(action.delayMs, rows_[at - 1].delayMs);
        }
    }
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), action);
    // grey selects the new row, so consecutive recorded rows chain after one another.
    if (options.grey) {
        selectedRow_ = static_cast<int>(at);
    } else if (selectedRow_ >= static_cast<int>(at)) {
        ++selectedRow_; // the selection stays on its row
    }
    if (options.markChanged) {
        unappliedChanges_ = true;
    }
    return true;
}

void MacroWorkingSet::SelectRow(int row) {
    // -1 clears the selection; other out-of-range rows are ignored.
    if (row >= -1 && row < static_cast<int>(rows_.size())) {
        selectedRow_ = row;
    }
}

MacroAction* MacroWorkingSet::selectedAction() {
    if (selectedRow_ < 0 || selectedRow_ >= static_cast<int>(rows_.size())) {
        return nullptr;
    }
    // The pointer is into rows_ and becomes invalid after any insert or erase on it.
    return &rows_[static_cast<std::size_t>(selectedRow_)];
}

void MacroWorkingSet::DeleteAction() {
    if (selectedAction() == nullptr) {
        return;
    }
    // The row's trailing pause goes with it; no other row's delay is adjusted.
    rows_.erase(rows_.begin() + selectedRow_);
    selectedRow_ = -1;
    unappliedChanges_ = true;
}

void MacroWorkingSet::ClearActions() {
    if (rows_.empty()) {
        return;
    }
    // The question comes only when there are rows; anything but Yes keeps them.
    if (!prompter_.askYesNo(language_.text(text_keys::MACRO_ACTION_CLEAR_CONFIRM))) {
        return;
    }
    rows_.clear();
    selectedRow_ = -1;
    unappliedChanges_ = true;
}

void MacroWorkingSet::MoveAction(MoveTarget target) {
    if (selectedAction() == nullptr) {
        return;
    }
    const int from = selectedRow_;
    const int last = static_cast<int>(rows_.size()) - 1;
    int to = from;
    switch (target) {
    case MoveTarget::Top:
        to = 0;
        break;
    case MoveTarget::Up:
        to = from - 1;
        break;
    case MoveTarget::Down:
        to = from + 1;
        break;
    case MoveTarget::Bottom:
        to = last;
        break;
    }
    // Up on row 0 gives -1 and Down on the last row gives last + 1, both clamped back; last is at
    // least 0 because a row is selected. Unlike InsertAction, the moved row keeps its own delay.
    to = std::clamp(to, 0, last);
    const MacroAction moved = rows_[static_cast<std::size_t>(from)];
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, moved);
    selectedRow_ = to;
    // Set even when the row stayed in place.
    unappliedChanges_ = true;
}

bool MacroWorkingSet::BeginCellEdit(int column) {
    // An invalid column shows the message even with no row selected; a valid one only reports
    // whether a row is selected.
    if (column < 0 || column > 2) {
        prompter_.showMessage(language_.text(text_keys::MACRO_ACTION_ERR_MODIFY));
        return false;
    }
    return selectedAction() != nullptr;
}

bool MacroWorkingSet::EditKeyCell(int listPosition) {
    MacroAction* action = selectedAction();
    if (action == nullptr || listPosition < 0 || listPosition >= kKeyListSize ||
        listPosition == ListPositionOf(action->keyCode)) {
        return false;
    }
    action->keyCode = KeyCodeOfListPosition(static_cast<std::uint16_t>(listPosition));
    unappliedChanges_ = true;
    return true;
}

bool MacroWorkingSet::EditDirectionCell(int choice) {
    MacroAction* action = selectedAction();
    // Only 0 or 1 and only a change are accepted.
    if (action == nullptr || (choice != 0 && choice != 1) || choice == action->isRelease) {
        return false;
    }
    action->isRelease = static_cast<std::uint16_t>(choice);
    unappliedChanges_ = true;
    return true;
}

bool MacroWorkingSet::EditDelayCell(std::string_view text) {
    MacroAction* action = selectedAction();
    const std::optional<long long> typed = ParseDecimal(text);
    if (action == nullptr || !typed) {
        return false; // an empty (or garbled) text changes nothing
    }
    long long value = *typed;
    // Negative and too-large values are both stored as the maximum after the message: "-5" gives
    // 40000.
    if (value < 0 || value > kTypedDelayMaxMs) {
        prompter_.showMessage(Language::formatWithNumber(
            language_.text(text_keys::MACRO_ACTION_ERR_DELAY_MAX), kTypedDelayMaxMs));
        value = kTypedDelayMaxMs;
    }
    // Rounds down to whole steps of 10 ms; value is non-negative here, so 1234 gives 1230 and 9
    // gives 0.
    action->delayMs = static_cast<std::uint32_t>(value - value % kTypedDelayStepMs);
    unappliedChanges_ = true;
    return true;
}

const std::string& MacroWorkingSet::SetCycles(std::string_view text) {
    // Unparsable text counts as 0 and so becomes "1".
    const long long n = ParseDecimal(text).value_or(0);
    if (n <= 0 || n > kCyclesMax) {
        // "300" becomes "255"; "0", "-4" and "" become "1".
        cyclesText_ = std::to_string(std::clamp<long long>(n, 1, kCyclesMax));
    } else {
        // In-range text is kept exactly as typed.
        cyclesText_.assign(text);
    }
    // Set even when the text did not change.
    unappliedChanges_ = true;
    return cyclesText_;
}

void MacroWorkingSet::markCommitted() {
    // Touches only the working copy, so it takes no lock.
    for (MacroRecord& m : macros_) {
        m.pendingFlag = 0;
    }
}

} // namespace kw
