/*
 * Runs the macro tab of the key editor: it wires the tab's controls to the KeyEditorModel's
 * working set and recorder, and redraws the name box, cycle field, action table and button states
 * from the working set after each change. A button click calls one working-set operation, then
 * Refresh, then the changed callback; the record button toggles recording and reports through
 * recordingChanged. Table cells are edited in place with a drop-down for key and direction or a
 * digits-only field for the delay; one cell editor is tracked at a time and finishCellEdit removes
 * it on the next event-loop turn. suppressSelection_ is set while the tab repopulates its widgets,
 * so programmatic changes are not taken as user choices.
 */
#include "gui/keyeditor/macro_tab.h"

#include "core/base/text.h"
#include "core/keys/key_names.h"
#include "core/keys/key_table.h"
#include "core/macros/record_delay_setting.h"
#include "core/skin/language.h"
#include "core/skin/text_keys.h"
#include "gui/skin/png_button.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>

namespace kw::gui {
namespace {

namespace tk = text_keys;

// The number of rows the key drop-down shows before it scrolls; the direction list below has only
// two entries, so its limit never binds.
constexpr int kKeyListRows = 20;
constexpr int kDirectionListRows = 6;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A drop-down over a cell that says when its list closes, chosen or not.
class CellComboBox : public QComboBox {
public:
    explicit CellComboBox(QWidget* parent, std::function<void()> closed)
        : QComboBox(parent), closed_(std::move(closed)) {}
    // Called whether or not an item was chosen, so closing the list without a choice still ends
    // the cell edit.
    void hidePopup() override {
        QComboBox::hidePopup();
        // After the activation the close may have caused has been handled.
        QTimer::singleShot(0, this, [this] {
            if (closed_) {
                closed_();
            }
        });
    }

private:
    std::function<void()> closed_;
};

// Opens a drop-down once the mouse button that asked for it is up again: the
// release of a double click would otherwise land in the list and close it.
class PopupAfterRelease : public QObject {
public:
    explicit PopupAfterRelease(QComboBox& combo) : QObject(&combo), combo_(combo) {
        // No button is down, as when the list is opened from the keyboard: open it on the next
        // event-loop turn.
        if (QGuiApplication::mouseButtons() == Qt::NoButton) {
            QTimer::singleShot(0, &combo_, [this] { combo_.showPopup(); });
            return;
        }
        // Otherwise watch every application event until the button comes up.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            // Removed on the first release, so only one popup opens; the helper is parented to the
            // combo and dies with it.
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, &combo_, [this] { combo_.showPopup(); });
        }
        // The filter only observes; the release still reaches its target.
        return false;
    }

private:
    QComboBox& combo_;
};

} // namespace

CMacroTab::CMacroTab(QObject* parent, MacroTabControls controls, KeyEditorModel& model,
                     const Language& language, SettingsStore& settings,
                     std::function<void()> changed, std::function<void()> recordingChanged)
    : QObject(parent), c_(controls), model_(model), language_(language), settings_(settings),
      changed_(std::move(changed)), recordingChanged_(std::move(recordingChanged)),
      languageIndex_(language.CurrentLanguageIndex()) {
    // An editable box lets typing name the macro; NoInsert stops Enter from adding items, since
    // the rename handler maintains them.
    c_.names.setEditable(true);
    c_.names.setInsertPolicy(QComboBox::NoInsert);
    // The cycle field takes at most three digits; the model may still change what is kept.
    c_.cycles.setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,3}")), &c_.cycles));
    // Cells never open Qt's own editors; every edit goes through EditCell.
    c_.actions.setEditTriggers(QAbstractItemView::NoEditTriggers);
    connectControls();
}

void CMacroTab::LoadSettings() {
    // The delay choice is read from the settings before the check box mirrors it.
    model_.recorder().setRecordDelay(LoadRecordDelay(settings_, language_));
    c_.recordDelay.setChecked(model_.recorder().recordDelay());
}

void CMacroTab::connectControls() {
    MacroWorkingSet& set = model_.workingSet();
    // Every button follows the same order: the working-set operation, a redraw of the whole tab,
    // then the change report.
    const auto onClick = [this](CPngButton& button, auto action) {
        connect(&button, &QAbstractButton::clicked, this, [this, action] {
            action();
            Refresh();
            edited();
        });
    };
    onClick(c_.add, [&set] { set.AddMacro(); });
    onClick(c_.remove, [&set] { set.DeleteMacro(); });
    onClick(c_.deleteAction, [&set] { set.DeleteAction(); });
    onClick(c_.clearActions, [&set] { set.ClearActions(); });
    onClick(c_.top, [&set] { set.MoveAction(MoveTarget::Top); });
    onClick(c_.up, [&set] { set.MoveAction(MoveTarget::Up); });
    onClick(c_.down, [&set] { set.MoveAction(MoveTarget::Down); });
    onClick(c_.bottom, [&set] { set.MoveAction(MoveTarget::Bottom); });
    connect(&c_.record, &QAbstractButton::clicked, this, [this] {
        // An open cell editor is closed first, because recording changes the rows under it.
        finishCellEdit();
        model_.ToggleRecording();
        Refresh();
        if (recordingChanged_) {
            recordingChanged_();
        }
    });
    for (CPngButton* moved : {&c_.top, &c_.up, &c_.down, &c_.bottom}) {
        // The list keeps the focus, so the moved row stays visibly selected.
        connect(moved, &QAbstractButton::clicked, &c_.actions, [this] { c_.actions.setFocus(); });
    }

    connect(&c_.names, &QComboBox::activated, this, [this](int index) {
        // Ignores activations raised while refreshNames repopulates the box.
        if (suppressSelection_) {
            return;
        }
        model_.MacroChosen(index);
        Refresh();
        edited();
    });
    connect(c_.names.lineEdit(), &QLineEdit::textEdited, this, [this, &set](const QString& text) {
        const bool wasEmpty = set.macros().empty();
        set.RenameMacro(text.toStdU16String());
        if (wasEmpty) {
            // The first macro was just made from the typed name.
            const int cursor = c_.names.lineEdit()->cursorPosition();
            // Refresh rebuilds the box and its text, which moves the cursor; the saved position is
            // restored so typing continues where it was.
            Refresh();
            c_.names.lineEdit()->setCursorPosition(cursor);
        } else if (set.currentMacro() >= 0) {
            // Only the current item's text is updated, with signals blocked, so the line edit and
            // its cursor stay as typed.
            const QSignalBlocker block(&c_.names);
            c_.names.setItemText(
                set.currentMacro(),
                QString::fromStdU16String(std::u16string(
                    set.macros()[static_cast<std::size_t>(set.currentMacro())].nameView())));
        }
        edited();
    });
    connect(&c_.cycles, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The model answers the text it keeps; when that differs from what was typed, the field is
        // rewritten to show it.
        const QString clamped = qs(model_.CyclesEdited(text.toStdString()));
        if (clamped != text) {
            c_.cycles.setText(clamped);
        }
        edited();
    });
    connect(&c_.recordDelay, &QAbstractButton::clicked, this, [this] {
        // Flips the recorder's flag, stores it in the settings, then sets the check box from the
        // recorder so the box shows the stored state.
        model_.recorder().setRecordDelay(!model_.recorder().recordDelay());
        StoreRecordDelay(settings_, language_, model_.recorder().recordDelay());
        c_.recordDelay.setChecked(model_.recorder().recordDelay());
    });
    connect(&c_.actions, &QTableWidget::itemSelectionChanged, this, [this] {
        if (suppressSelection_) {
            return;
        }
        const QList<QTableWidgetItem*> chosen = c_.actions.selectedItems();
        // Only the first selected item's row is passed on; an empty selection sends -1.
        model_.workingSet().SelectRow(chosen.isEmpty() ? -1 : chosen.front()->row());
    });
    connect(&c_.actions, &QTableWidget::cellDoubleClicked, this, &CMacroTab::EditCell);
}

void CMacroTab::edited() {
    if (changed_) {
        changed_();
    }
}

void CMacroTab::Refresh() {
    refreshNames();
    refreshRows();
    refreshStates();
}

void CMacroTab::refreshNames() {
    const MacroWorkingSet& set = model_.workingSet();
    // The flag covers the handlers the blocker does not reach, such as the line edit's own
    // signals.
    suppressSelection_ = true;
    const QSignalBlocker block(&c_.names);
    c_.names.clear();
    for (const MacroRecord& macro : set.macros()) {
        c_.names.addItem(QString::fromStdU16String(std::u16string(macro.nameView())));
    }
    // A current index of -1 selects no item.
    c_.names.setCurrentIndex(set.currentMacro());
    // The box follows the selection: with none (the last macro deleted) it is
    // empty, so what is typed next names a new macro and not the deleted one.
    if (set.currentMacro() < 0) {
        c_.names.lineEdit()->clear();
    }
    c_.cycles.setText(qs(set.cyclesText()));
    suppressSelection_ = false;
}

void CMacroTab::refreshRows() {
    const MacroWorkingSet& set = model_.workingSet();
    suppressSelection_ = true;
    // Clearing and refilling the table raises selection signals; with suppressSelection_ set they
    // do not reset the model's selected row.
    c_.actions.clearSelection();
    c_.actions.setRowCount(static_cast<int>(set.rows().size()));
    // Key and direction cells are drawn in the disabled text colour; only the delay column uses
    // the normal colour.
    const QColor grey = c_.actions.palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = 0; row < c_.actions.rowCount(); ++row) {
        const MacroAction& action = set.rows()[static_cast<std::size_t>(row)];
        const QString cells[] = {qs(ActionKeyText(action, language_)),
                                 qs(ActionDirectionText(action)), qs(ActionDelayText(action))};
        for (int column = 0; column < 3; ++column) {
            // Fresh items on every refresh; the table takes ownership and deletes the items they
            // replace.
            auto* item = new QTableWidgetItem(cells[column]);
            if (column < 2) {
                item->setForeground(grey);
            }
            c_.actions.setItem(row, column, item);
        }
    }
    // The model's selection is restored and scrolled into view.
    if (set.selectedRow() >= 0) {
        c_.actions.selectRow(set.selectedRow());
        c_.actions.scrollToItem(c_.actions.item(set.selectedRow(), 0));
    }
    suppressSelection_ = false;
}

void CMacroTab::refreshStates() {
    const bool recording = model_.recording();
    const bool actions = model_.workingSet().actionControlsEnabled();
    for (CPngButton* b :
         {&c_.record, &c_.deleteAction, &c_.clearActions, &c_.top, &c_.up, &c_.down, &c_.bottom}) {
        // Record follows the action-controls state as well, so it stays usable for stopping a
        // recording.
        b->setEnabled(actions);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{&c_.add, &c_.remove, &c_.names}) {
        // While recording, macros cannot be added, removed or switched.
        w->setEnabled(!recording);
    }
    c_.record.setText(qs(language_.LookupText(
        recording ? tk::MACRO_ACTION_STOP_RECORD : tk::MACRO_ACTION_RECORD, languageIndex_)));
    c_.record.SetSelected(recording, true);
}

void CMacroTab::LanguageChanged(int languageIndex) {
    // Kept for refreshStates and the key list names, which look texts up by this index.
    languageIndex_ = languageIndex;
    const auto text = [&](std::string_view key) {
        return qs(language_.LookupText(key, languageIndex));
    };
    c_.actions.setHorizontalHeaderLabels(
        {text(tk::MACRO_KEYS_TISHI), text(tk::MACRO_ACTION_TISHI), text(tk::MACRO_DELAY_MS)});
    Refresh();
}

void CMacroTab::StopRecording() {
    if (model_.recording()) {
        model_.ToggleRecording();
        Refresh();
        if (recordingChanged_) {
            recordingChanged_();
        }
    }
}

bool CMacroTab::RecordKey(const KeyStroke& stroke) {
    const std::size_t before = model_.workingSet().rows().size();
    // The recorder decides whether the key is swallowed; a change in row count shows that it added
    // an action.
    const bool swallowed = model_.recorder().KeyEvent(stroke);
    if (model_.workingSet().rows().size() != before) {
        refreshRows();
        edited();
    }
    return swallowed;
}

void CMacroTab::EditCell(int row, int column) {
    finishCellEdit();
    MacroWorkingSet& set = model_.workingSet();
    set.SelectRow(row);
    if (column == 2) {
        // A delay edit ends the recording first: its rows would move under the edit.
        StopRecording();
    }
    // The working set may refuse the edit; then no editor opens.
    if (!set.BeginCellEdit(column)) {
        return;
    }
    const MacroAction& action = set.rows()[static_cast<std::size_t>(row)];
    if (column == 2) {
        auto* edit = new QLineEdit(qs(ActionDelayText(action)));
        // At most nine digits, so any accepted delay fits in an int.
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,9}")), edit));
        connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
            // editingFinished can still fire after this editor was replaced, for instance on
            // losing the focus; only the current editor writes.
            if (cellEditor_ != edit) {
                return;
            }
            model_.workingSet().EditDelayCell(edit->text().toStdString());
            finishCellEdit();
        });
        cellEditor_ = edit;
        delayEditor_ = edit;
        c_.actions.setCellWidget(row, column, edit);
        edit->selectAll();
        edit->setFocus();
        return;
    }
    // Created without a parent; setCellWidget hands ownership to the table.
    auto* combo = new CellComboBox(nullptr, [this] { finishCellEdit(); });
    // A list of the given height, not one as tall as the screen.
    combo->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
    if (column == 0) {
        for (int p = 0; p < kKeyListSize; ++p) {
            combo->addItem(
                qs(ListEntryName(static_cast<std::uint16_t>(p), language_, languageIndex_)));
        }
        combo->setMaxVisibleItems(kKeyListRows);
        // List positions are not key codes; ListPositionOf maps the action's code to its position.
        combo->setCurrentIndex(ListPositionOf(action.keyCode));
        connect(combo, &QComboBox::activated, this,
                [this](int p) { model_.workingSet().EditKeyCell(p); });
    } else {
        // A default action is a press, so both direction texts come from ActionDirectionText and
        // match what the table shows.
        MacroAction press;
        MacroAction release;
        release.isRelease = 1;
        combo->addItem(qs(ActionDirectionText(press)));
        combo->addItem(qs(ActionDirectionText(release)));
        combo->setMaxVisibleItems(kDirectionListRows);
        combo->setCurrentIndex(action.isRelease == 1 ? 1 : 0);
        connect(combo, &QComboBox::activated, this,
                [this](int choice) { model_.workingSet().EditDirectionCell(choice); });
    }
    cellEditor_ = combo;
    c_.actions.setCellWidget(row, column, combo);
    combo->setFocus();
    // The helper is parented to the combo and is deleted with it.
    new PopupAfterRelease(*combo);
}

void CMacroTab::CommitCellEdit() {
    // Only a delay edit holds typed text that is not yet stored; the drop-downs store their value
    // on activation.
    if (delayEditor_ && cellEditor_ == delayEditor_) {
        model_.workingSet().EditDelayCell(delayEditor_->text().toStdString());
    }
    finishCellEdit();
}

void CMacroTab::finishCellEdit() {
    if (!cellEditor_) {
        return;
    }
    // Cleared before anything else, so a re-entrant call returns at once.
    cellEditor_ = nullptr;
    delayEditor_ = nullptr;
    edited();
    // The list deletes a cell's editor when it is taken away, so that waits
    // until the editor's own signal has returned.
    QTimer::singleShot(0, this, [this] {
        // Every cell is cleared, because the editor's row and column are not kept.
        for (int row = 0; row < c_.actions.rowCount(); ++row) {
            for (int column = 0; column < 3; ++column) {
                c_.actions.removeCellWidget(row, column);
            }
        }
        // The rows are redrawn from the model, showing the edited value.
        refreshRows();
    });
}

} // namespace kw::gui
