/*
 * Builds and runs the modal key-function editor over a KeyEditorModel. Initialise skins the
 * dialog, places every control from the skin layout and files it in controls_ by id, builds the
 * macro tab over those controls, fills the lists, wires clicks to model calls and shows the
 * model's first view. Each user action asks the model for a new ShowKindView, which show applies
 * to visibility, tab marks, checks and focus; Apply and OK go through commit. While the view wants
 * keys, the dialog filters every application event and grabs the keyboard, handing key events to
 * the model or the macro recorder, and done releases this before closing the model once.
 */
#include "gui/keyeditor/keyweave_dlg_composite.h"

#include "core/base/prompter.h"
#include "core/keyeditor/dialog_position.h"
#include "core/keyeditor/mouse_functions.h"
#include "core/keys/key_names.h"
#include "core/keys/media_keys.h"
#include "core/macros/macro_working_set.h"
#include "core/skin/language.h"
#include "core/skin/skin_layout.h"
#include "core/skin/text_keys.h"
#include "gui/keyeditor/key_stroke_of_event.h"
#include "gui/keyeditor/macro_tab.h"
#include "gui/keyeditor/on_screen_keyboard.h"
#include "gui/skin/color_static.h"
#include "gui/skin/placement.h"
#include "gui/skin/skin_style.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScreen>

namespace kw::gui {
namespace {

namespace tk = text_keys;
using namespace composite;

// The design's face is not on every desktop; a free one that is.
const QString kFont = QStringLiteral("DejaVu Sans");
// Point sizes of the drawn captions, labels, key field and lists; the record button's caption is
// one point smaller than the other drawn captions (8 against 9).
constexpr int kCaptionPoints = 9;
constexpr int kRecordCaptionPoints = 8;
constexpr double kLabelPoints = 10.8;
constexpr int kKeyInputPoints = 18;
constexpr int kListPoints = 12;
constexpr int kActionListPoints = 8;
const QColor kLabelColour(228, 228, 228);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The skin's style sheet sets the fonts of edits, lists and tables; a
// control's own sheet is what overrides it.
void setFontPoints(QWidget& control, double points) {
    // This replaces whatever sheet the control had, so callers that add colour or weight must call
    // it first and append to the result.
    control.setStyleSheet(
        QStringLiteral("font-family: \"%1\"; font-size: %2pt;").arg(kFont).arg(points));
}

// One image button: its id, the skin key that places it and picks its pictures, and whether a
// caption is drawn over it.
struct ButtonRow {
    int id;
    std::string_view key;
    bool caption;
};

// The image buttons cut from the tab pages' pictures (set Key) ...
constexpr ButtonRow kPageButtons[] = {
    {kTitle, "CONTROL_TITLE", false},
    {kTabKey, "CONTROL_KEY", true},
    {kTabMacro, "CONTROL_MACRO", true},
    {kTabMedia, "CONTROL_MEDIA", true},
    {kTabFunction, "CONTROL_FUNCTION", true},
    {kClear, "CONTROL_CLEAR", false},
    {kOsk, "CONTROL_OSK", false},
    {kApply, "CONTROL2_APPLY", true},
    {kOk, "CONTROL_OK", true},
    {kCancel, "CONTROL_CANCEL", true},
};
// ... and from the macro page's (set Macro).
constexpr ButtonRow kMacroButtons[] = {
    {kMacroAdd, "FUNC_MACRO_ADD", false},
    {kMacroDelete, "FUNC_MACRO_DELETE", false},
    {kRecord, "FUNC_MACRO_RECORD", true},
    {kActionDelete, "FUNC_MACRO_DELETE2", false},
    {kActionClear, "FUNC_MACRO_CLEAR", false},
    {kActionTop, "FUNC_MACRO_UP_TOP", false},
    {kActionUp, "FUNC_MACRO_UP", false},
    {kActionDown, "FUNC_MACRO_DOWN", false},
    {kActionBottom, "FUNC_MACRO_DOWN_BOTTOM", false},
};

// A label's id and the skin key that places it.
struct LabelRow {
    int id;
    std::string_view key;
};
constexpr LabelRow kLabels[] = {
    {kHeaderLabel, "KEY_SETTING"},
    {kMacroNameLabel, "MARCO_NAME_SETTING"},
    {kSingleHint, "TISHI_SINGLE_STATIC"},
    {kMediaHint, "MEDIA_SETTING_TISHI"},
    {kFunctionHint, "FUNCTION_KEY_SETTING_TISHI"},
    {kCyclesLabel, "FUNC_MACRO_CYCLES_PROMPT"},
    {kRecordDelayLabel, "FUNC_MACRO_RECORD_DELAY2"},
    {kKeyboardLabel, "FUNC_KEY_RADIO_KB_STATIC"},
    {kMouseLabel, "FUNC_KEY_RADIO_MOU_STATIC"},
    {kTitleText, "CONTROL_TITLE_TEXT"},
};

// A control id and the language key whose text LanguageChanged puts on that control.
struct TextRow {
    int id;
    std::string_view key;
};
// Each text goes through the control's generic text property, so one table serves labels and image
// buttons alike.
constexpr TextRow kTexts[] = {
    {kCyclesLabel, tk::MACRO_CYCLES},
    {kRecordDelayLabel, tk::RECORD_DELAY},
    {kKeyboardLabel, tk::IDS_MACRO_KB_KEY},
    {kMouseLabel, tk::IDS_MACRO_MOU_KEY},
    {kSingleHint, tk::SINGLE_STATIC},
    {kMacroNameLabel, tk::MACRO_NAME_SETTING},
    {kMediaHint, tk::MEDIA_EDIT_TISHI},
    {kFunctionHint, tk::FUNCTION_TISHI},
    {kTabMacro, tk::MACRO_SETTING},
    {kRecord, tk::A_RECORD},
    {kOk, tk::MACRO_OK},
    {kCancel, tk::MACRO_CANCLE},
    {kApply, tk::PROFILE_APPLY},
};
// Captions that are also tooltips.
constexpr TextRow kActionTexts[] = {
    {kActionTop, tk::A_TOP},       {kActionUp, tk::A_UP},         {kActionDown, tk::A_DOWN},
    {kActionBottom, tk::A_BOTTOM}, {kActionDelete, tk::A_DELETE}, {kActionClear, tk::A_CLEAR},
};

// The controls each tab shows.
constexpr int kMacroControls[] = {kCycles,      kMacroDelete, kMacroAdd,     kActionTop,
                                  kActionUp,    kActionDown,  kActionBottom, kActionDelete,
                                  kActionClear, kRecord,      kRecordDelay,  kRecordDelayLabel,
                                  kActionList,  kMacroName,   kCyclesLabel,  kMacroNameLabel};
// show hides or shows each of these lists as a group, from the matching flag of the view.
constexpr int kSingleKeyControls[] = {kSingleHint, kKeyInput,     kKeyboardLabel, kMouseLabel,
                                      kMouseList,  kKeyboardMode, kMouseMode};
constexpr int kMediaControls[] = {kMediaHint, kMediaList};
constexpr int kFunctionControls[] = {kFunctionHint, kFunctionList};

} // namespace

// Only stores the collaborators; no control exists until Initialise runs, so Control returns null
// for every id before then.
Keyweave_DlgComposite::Keyweave_DlgComposite(QWidget* parent, std::filesystem::path skinIniFile,
                                             KeyEditorModel& model,
                                             CompositeDialogDependencies dependencies,
                                             FatalExit fatalExit)
    : CBaseDialog(parent, std::move(skinIniFile), fatalExit), model_(model),
      deps_(std::move(dependencies)), fatalExit_(std::move(fatalExit)) {
    setModal(true);
    setObjectName(QStringLiteral("compositeEditor"));
}

// Drops the keyboard grab and the application filter in case the dialog goes away while still
// capturing; setCapture does nothing if they are already off.
Keyweave_DlgComposite::~Keyweave_DlgComposite() {
    setCapture(false);
}

// Returns null for an id never added; callers cast the result to the type the id was added as.
QWidget* Keyweave_DlgComposite::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// Creates an image button owned by the dialog, tags it with controlId for lookups from outside,
// places it from the skin's button section with the pictures of its set, and files it under id.
CPngButton& Keyweave_DlgComposite::addButton(int id, std::string_view key, PageSet set,
                                             bool drawCaption) {
    auto* button = new CPngButton(this);
    button->setObjectName(QString::fromLatin1(key.data(), static_cast<int>(key.size())));
    button->setProperty("controlId", id);
    const auto& p = pictures(set);
    // The first four pictures of the set give four faces; the fifth face repeats the third
    // picture.
    PlaceImageButton(*button, Layout(), skin::kButtonSection, key, {p[0], p[1], p[2], p[3], p[2]});
    if (drawCaption) {
        // The caption is white in four of the five states and grey in the fourth.
        const CPngButton::TextColours white{Qt::white, Qt::white, Qt::white, QColor(150, 156, 166),
                                            Qt::white};
        button->SetTextStyle(true, id == kRecord ? kRecordCaptionPoints : kCaptionPoints, kFont,
                             white);
    }
    controls_[id] = button;
    return *button;
}

// The same as addButton for any widget built from a parent: placed from the skin layout, tagged
// with controlId and filed under id.
template <typename Widget>
Widget& Keyweave_DlgComposite::addControl(int id, std::string_view key) {
    auto* control = new Widget(this);
    control->setObjectName(QString::fromLatin1(key.data(), static_cast<int>(key.size())));
    control->setProperty("controlId", id);
    PlaceControl(*control, Layout(), skin::kButtonSection, key);
    controls_[id] = control;
    return *control;
}

// Labels wrap long texts and let clicks fall through to whatever lies under them.
ColorStatic& Keyweave_DlgComposite::addLabel(int id, std::string_view key) {
    ColorStatic& label = addControl<ColorStatic>(id, key);
    label.SetTextColour(kLabelColour);
    label.setWordWrap(true);
    label.setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Returns false if the skin or the pictures fail, and calls fatalExit_ on the latter. The order
// matters: controls must exist before the macro tab takes references to them, the macro tab before
// LanguageChanged calls into it, and the lists must be filled before LanguageChanged renames their
// items by position.
bool Keyweave_DlgComposite::Initialise() {
    if (!ApplySkin()) {
        return false;
    }
    // Loaded after ApplySkin, at the dialog's current size and picture ratio.
    pictures_ = LoadCompositePictures(deps_.programFolder, size(), PictureRatio());
    if (!pictures_) {
        fatalExit_();
        return false;
    }
    setStyleSheet(SkinStyleSheet());
    placeControls();
    // Every id passed here was added by placeControls as a CPngButton, which is what makes the
    // unchecked cast hold.
    const auto button = [this](int id) -> CPngButton& {
        return *static_cast<CPngButton*>(Control(id));
    };
    // The macro tab works on the dialog's own controls and gets two callbacks: one refreshes Apply
    // after its edits, the other recomputes the key capture from wantsKeys, which counts a running
    // recording.
    macroTab_ = new CMacroTab(
        this,
        {*static_cast<QComboBox*>(Control(kMacroName)),
         *static_cast<QTableWidget*>(Control(kActionList)),
         *static_cast<QLineEdit*>(Control(kCycles)),
         *static_cast<QCheckBox*>(Control(kRecordDelay)), button(kRecord), button(kMacroAdd),
         button(kMacroDelete), button(kActionDelete), button(kActionClear), button(kActionTop),
         button(kActionUp), button(kActionDown), button(kActionBottom)},
        model_, deps_.language, deps_.settings, [this] { updateApply(); },
        [this] { setCapture(wantsKeys()); });
    macroTab_->LoadSettings();
    fillLists();
    connectControls();
    LanguageChanged(deps_.language.CurrentLanguageIndex());
    show(model_.View());
    updateApply();
    return true;
}

// Adds the mask first and lowers it, then the page and macro buttons, the labels, and the inputs;
// show later raises every control but the mask so the picture stays beneath.
void Keyweave_DlgComposite::placeControls() {
    // The page picture lies under everything else and takes no clicks.
    CPngButton& mask = addButton(kMask, "CONTROL_MASK", PageSet::Key, false);
    mask.setAttribute(Qt::WA_TransparentForMouseEvents);
    mask.SetDecorative();
    mask.lower();
    for (const ButtonRow& row : kPageButtons) {
        addButton(row.id, row.key, PageSet::Key, row.caption);
    }
    // The title strip is decoration too: it takes no clicks, though it stays in the page set and
    // gets its faces like the other buttons.
    Control(kTitle)->setAttribute(Qt::WA_TransparentForMouseEvents);
    static_cast<CPngButton*>(Control(kTitle))->SetDecorative();
    for (const ButtonRow& row : kMacroButtons) {
        addButton(row.id, row.key, PageSet::Macro, row.caption);
    }
    for (const LabelRow& row : kLabels) {
        addLabel(row.id, row.key);
    }
    // A second pass once all labels exist: the font sheet replaces each label's sheet and the
    // colour is appended after it, so neither setting is lost.
    for (const LabelRow& row : kLabels) {
        QWidget& label = *Control(row.id);
        setFontPoints(label, kLabelPoints);
        label.setStyleSheet(label.styleSheet() +
                            QStringLiteral(" color: %1;").arg(kLabelColour.name()));
    }
    {
        // The key's name reads as the value of the purpose before it.
        QWidget& title = *Control(kTitleText);
        // Appended after the font pass, so the title keeps its font; as the later declaration, the
        // cyan colour here wins over the grey label colour set just above.
        title.setStyleSheet(title.styleSheet() +
                            QStringLiteral(" font-weight: bold; color: #22d3ee;"));
    }

    auto& input = addControl<QLineEdit>(kKeyInput, "FUNC_KEY_INPUT");
    input.setReadOnly(true);
    input.setAlignment(Qt::AlignCenter);
    setFontPoints(input, kKeyInputPoints);
    // Read-only: while the key page shows the dialog takes the keys, so none
    // ever edits it. After Ctrl+Tab, Tab or a click back into it captures again.
    input.setFocusPolicy(Qt::StrongFocus);
    // The filter lets a focus-in or click on the field resume capture after Ctrl+Tab (see
    // eventFilter).
    input.installEventFilter(this);
    for (const auto& [id, key] : {std::pair{kKeyboardMode, "FUNC_KEY_RADIO_KB"},
                                  std::pair{kMouseMode, "FUNC_KEY_RADIO_MOU"},
                                  std::pair{kRecordDelay, "FUNC_MACRO_RECORD_DELAY"}}) {
        // The boxes carry no text of their own; the skin label beside each is its caption and,
        // through LanguageChanged, its accessible name.
        addControl<QCheckBox>(id, key).setText(QString());
    }
    for (const auto& [id, key] :
         {std::pair{kMouseList, "FUNC_KEY_COMBO_MOU"}, std::pair{kMediaList, "FUNC_MEDIA_SELECT"},
          std::pair{kFunctionList, "FUNC_FUNCTION_SELECT"},
          std::pair{kMacroName, "FUNC_MACRO_LIST"}}) {
        setFontPoints(addControl<QComboBox>(id, key), kListPoints);
    }
    auto& cycles = addControl<QLineEdit>(kCycles, "FUNC_MACRO_CYCLES");
    cycles.setAlignment(Qt::AlignCenter);

    auto& actions = addControl<QTableWidget>(kActionList, "FUNC_MACRO_LIST2");
    // Three columns; the first two get fixed widths of 160 and 80 and the last stretches to the
    // table's edge.
    actions.setColumnCount(3);
    setFontPoints(actions, kActionListPoints);
    actions.setSelectionBehavior(QAbstractItemView::SelectRows);
    actions.setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows are selected whole and one at a time, and the table's own triggers never start a cell
    // edit.
    actions.setEditTriggers(QAbstractItemView::NoEditTriggers);
    actions.verticalHeader()->hide();
    actions.setShowGrid(false);
    actions.horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    actions.horizontalHeader()->setStretchLastSection(true);
    actions.setColumnWidth(0, 160);
    actions.setColumnWidth(1, 80);
}

// Fills the three lists once, in table order, so item i of each combo box stands for entry i of
// its table; LanguageChanged and the model's positions both depend on that.
void Keyweave_DlgComposite::fillLists() {
    auto* media = static_cast<QComboBox*>(Control(kMediaList));
    for (const MediaKey& key : MediaKeyTable()) {
        // Media entries take their key names rather than a text key of their own.
        media->addItem(qs(KeyNameOf(key.code, deps_.language)));
    }
    auto* functions = static_cast<QComboBox*>(Control(kFunctionList));
    for (const std::string_view key : FunctionKeyTable()) {
        functions->addItem(qs(deps_.language.text(key)));
    }
    auto* mouse = static_cast<QComboBox*>(Control(kMouseList));
    for (const std::string_view key : kMouseFunctionTextKeys) {
        mouse->addItem(qs(deps_.language.text(key)));
    }
}

// Every click or choice goes to the model and the view it returns is shown; Apply is refreshed
// after each, since any model call may add or clear unapplied changes.
void Keyweave_DlgComposite::connectControls() {
    const auto onClick = [this](int id, auto slot) {
        connect(static_cast<QAbstractButton*>(Control(id)), &QAbstractButton::clicked, this, slot);
    };
    const auto tab = [this](EditorTab t) {
        // TabClicked may return no view; the page then stays as it is, but Apply is still
        // refreshed.
        if (const auto view = model_.TabClicked(t)) {
            show(*view);
        }
        updateApply();
    };
    onClick(kTabKey, [tab] { tab(EditorTab::Key); });
    onClick(kTabMacro, [tab] { tab(EditorTab::Macro); });
    onClick(kTabMedia, [tab] { tab(EditorTab::Media); });
    onClick(kTabFunction, [tab] { tab(EditorTab::Function); });
    onClick(kClear, [this] {
        show(model_.ClearClicked());
        updateApply();
    });
    onClick(kKeyboardMode, [this] {
        show(model_.KeyboardModeClicked());
        updateApply();
    });
    onClick(kMouseMode, [this] {
        show(model_.MouseModeClicked());
        updateApply();
    });
    onClick(kOsk, [this] {
        // If the on-screen keyboard cannot be started, only a message is shown and the dialog
        // stays as it was.
        if (!StartOnScreenKeyboard(deps_.shell)) {
            deps_.prompter.showMessage(deps_.language.text(tk::COMPOSITE_OSK_MISSING));
        }
    });
    onClick(kApply, [this] { commit(); });
    // OK commits first and then accepts; accept ends in done, which closes the model.
    onClick(kOk, [this] {
        commit();
        accept();
    });
    onClick(kCancel, [this] { reject(); });

    // Binds a combo box to a model member that takes the chosen position. activated fires only on
    // a user's choice, not on the setCurrentIndex calls in show, so showing a view never writes
    // back into the model.
    const auto onChoice = [this](int id, auto chosen) {
        connect(static_cast<QComboBox*>(Control(id)), &QComboBox::activated, this,
                [this, chosen](int position) {
                    (model_.*chosen)(position);
                    updateApply();
                });
    };
    onChoice(kMouseList, &KeyEditorModel::MouseFunctionChosen);
    onChoice(kMediaList, &KeyEditorModel::MediaFunctionChosen);
    onChoice(kFunctionList, &KeyEditorModel::KeyboardFunctionChosen);
}

// Re-reads every caption, tooltip, accessible name and list item in languageIndex, and sets the
// header, window title and key name from the model's current selection and edit mode.
void Keyweave_DlgComposite::LanguageChanged(int languageIndex) {
    const Language& language = deps_.language;
    const auto text = [&](std::string_view key) {
        return qs(language.LookupText(key, languageIndex));
    };
    for (const TextRow& row : kTexts) {
        Control(row.id)->setProperty("text", text(row.key));
    }
    // Inputs are named by the label beside them, as a screen reader says them.
    for (const auto& [input, label] :
         {std::pair{kKeyInput, kSingleHint}, std::pair{kKeyboardMode, kKeyboardLabel},
          std::pair{kMouseMode, kMouseLabel}, std::pair{kMouseList, kMouseLabel},
          std::pair{kMediaList, kMediaHint}, std::pair{kFunctionList, kFunctionHint},
          std::pair{kMacroName, kMacroNameLabel}, std::pair{kCycles, kCyclesLabel},
          std::pair{kRecordDelay, kRecordDelayLabel}}) {
        // This reads the label text set just above, so the texts loop must run first.
        Control(input)->setAccessibleName(Control(label)->property("text").toString());
    }
    // A box's caption stands beside it; pointing at the box says it too.
    for (const int box : {kKeyboardMode, kMouseMode, kRecordDelay}) {
        Control(box)->setToolTip(Control(box)->accessibleName());
    }
    // An editable macro-name box has its own line edit, which a screen reader reaches first, so
    // that edit gets the same name; a non-editable box has none and is skipped.
    if (QLineEdit* name = static_cast<QComboBox*>(Control(kMacroName))->lineEdit()) {
        name->setAccessibleName(Control(kMacroName)->accessibleName());
    }
    for (const TextRow& row : kActionTexts) {
        static_cast<CPngButton*>(Control(row.id))->SetTooltip(text(row.key), true);
    }
    // A non-zero macroEditMode means the dialog edits macros rather than a key; the header, the
    // title text and the tab captions all switch on it.
    const bool macroEdit = model_.state().selection.macroEditMode != 0;
    const QString header = text(macroEdit ? tk::MACRO_EDIT_TISHI : tk::KEY_SETTING_TISHI);
    Control(kHeaderLabel)->setProperty("text", header);
    // The window system, task switchers and screen readers name the dialog by it.
    setWindowTitle(header);
    const std::uint16_t keyIndex = model_.state().selection.keyIndex;
    // G keys have no key-code name: index kFirstGKeyIndex reads G1, the next index G2, and so on;
    // any lower index is named by its key code in this language.
    const QString keyName = keyIndex >= kFirstGKeyIndex
                                ? QStringLiteral("G%1").arg(keyIndex - kFirstGKeyIndex + 1)
                                : qs(KeyNameOf(KeyCodeOfIndex(keyIndex), language, languageIndex));
    // In macro-edit mode the dialog edits macros, not a key.
    Control(kTitleText)->setProperty("text", macroEdit ? QString() : keyName);
    for (const auto& [id, key] :
         {std::pair{kTabKey, tk::SINGLE_KEY}, std::pair{kTabMedia, tk::MULTI_MEDIA},
          std::pair{kTabFunction, tk::FUNCTION_KEY}}) {
        // In macro-edit mode these tabs wear the macro-edit strip (see show), so their captions
        // are cleared.
        Control(id)->setProperty("text", macroEdit ? QString() : text(key));
    }
    static_cast<CPngButton*>(Control(kClear))->SetTooltip(text(tk::COMPOSITE_PROMPT_CLEAR), true);
    static_cast<CPngButton*>(Control(kMacroAdd))->SetTooltip(text("ACCESS_MACRO_ADD"), true);
    static_cast<CPngButton*>(Control(kMacroDelete))->SetTooltip(text("ACCESS_MACRO_DELETE"), true);
    static_cast<CPngButton*>(Control(kOsk))->SetTooltip(text(tk::COMPOSITE_PROMPT_OSK), true);
    auto* functions = static_cast<QComboBox*>(Control(kFunctionList));
    // Items are renamed by position, which holds because fillLists added them in the same table
    // order.
    for (int i = 0; i < functions->count(); ++i) {
        functions->setItemText(i, text(FunctionKeyTable()[static_cast<std::size_t>(i)]));
    }
    auto* mouse = static_cast<QComboBox*>(Control(kMouseList));
    for (int i = 0; i < mouse->count(); ++i) {
        mouse->setItemText(i, text(kMouseFunctionTextKeys[static_cast<std::size_t>(i)]));
    }
    auto* media = static_cast<QComboBox*>(Control(kMediaList));
    for (int i = 0; i < media->count(); ++i) {
        media->setItemText(i, qs(KeyNameOf(MediaKeyTable()[static_cast<std::size_t>(i)].code,
                                           language, languageIndex)));
    }
    // Refreshes the key field and then the macro tab's own texts.
    showKeyName();
    macroTab_->LanguageChanged(languageIndex);
}

// Applies a model view: the page picture, the macro-edit strips, which control groups show, the
// tab marks, the mode boxes, the list positions, the key name and the macro tab. It then raises
// the controls over the mask, moves focus and sets capture. The view is kept in view_, which
// showKeyName and wantsKeys read later.
void Keyweave_DlgComposite::show(const ShowKindView& view) {
    view_ = view;
    const bool macroEdit = model_.state().selection.macroEditMode != 0;
    const auto& page = pictures(view.maskSet);
    static_cast<CPngButton*>(Control(kMask))
        ->SetFaceSources(page[0], page[1], page[2], page[3], page[0]);
    if (macroEdit) {
        // Only the macro tab works; the other tabs, Clear and the title show
        // the macro-edit strip.
        const auto& strip = pictures(PageSet::Macro2);
        for (int id : {kTabKey, kTabMedia, kTabFunction, kTitle, kClear}) {
            static_cast<CPngButton*>(Control(id))
                ->SetFaceSources(strip[0], strip[1], strip[2], strip[3], strip[2]);
        }
        // Disabled as well, so among the tabs only the macro tab answers clicks.
        for (int id : {kTabKey, kTabMedia, kTabFunction, kClear}) {
            Control(id)->setEnabled(false);
        }
    }
    const auto setVisible = [this](std::span<const int> ids, bool visible) {
        for (int id : ids) {
            Control(id)->setVisible(visible);
        }
    };
    setVisible(kMacroControls, view.macroControls);
    setVisible(kSingleKeyControls, view.singleKeyControls);
    setVisible(kMediaControls, view.mediaControls);
    setVisible(kFunctionControls, view.functionControls);
    // The hints belong to the single, media and function groups; in macro-edit mode they stay
    // hidden even when the view shows their group.
    if (macroEdit) {
        for (int id : {kSingleHint, kMediaHint, kFunctionHint}) {
            Control(id)->hide();
        }
    }
    const int tabs[] = {kTabKey, kTabMacro, kTabMedia, kTabFunction};
    // tabMarks is indexed in the order Key, Macro, Media, Function, matching tabs.
    for (std::size_t i = 0; i < 4; ++i) {
        static_cast<CPngButton*>(Control(tabs[i]))->SetSelected(view.tabMarks[i], true);
    }

    // The two mode boxes work as a pair: exactly one is checked, and only the matching input, the
    // key field or the mouse list, is enabled.
    static_cast<QCheckBox*>(Control(kKeyboardMode))->setChecked(!view.mouseMode);
    static_cast<QCheckBox*>(Control(kMouseMode))->setChecked(view.mouseMode);
    Control(kKeyInput)->setEnabled(!view.mouseMode);
    Control(kMouseList)->setEnabled(view.mouseMode);
    // setCurrentIndex does not emit activated, so these calls never reach the model.
    static_cast<QComboBox*>(Control(kMouseList))->setCurrentIndex(view.mousePosition);
    static_cast<QComboBox*>(Control(kMediaList))->setCurrentIndex(view.mediaPosition);
    static_cast<QComboBox*>(Control(kFunctionList))->setCurrentIndex(view.functionPosition);
    showKeyName();
    macroTab_->Refresh();
    // The controls of the visible tab lie over the page picture.
    for (const auto& [id, control] : controls_) {
        // Raising every control but the mask keeps the page picture at the bottom, whatever order
        // the widgets were created or shown in.
        if (id != kMask) {
            control->raise();
        }
    }
    switch (view.focus) {
    case EditorFocus::KeyInput:
        // Focusing the key field starts a fresh capture, even after an earlier Ctrl+Tab.
        captureDone_ = false;
        Control(kKeyInput)->setFocus();
        break;
    case EditorFocus::MediaList:
        Control(kMediaList)->setFocus();
        break;
    case EditorFocus::FunctionList:
        Control(kFunctionList)->setFocus();
        break;
    case EditorFocus::None:
        break;
    }
    // Capture starts only once the dialog is visible; before that, showEvent turns it on, because
    // the grab needs a mapped window.
    setCapture(wantsKeys() && isVisible());
}

// True while the key page captures and the user has not let go with Ctrl+Tab, or while a macro
// records, whatever page is shown.
bool Keyweave_DlgComposite::wantsKeys() const {
    return (view_.captureKeys && !captureDone_) || model_.recording();
}

void Keyweave_DlgComposite::leaveCapture() {
    // Ctrl+Tab: the keyboard is the user's again, for OK, Apply and Cancel;
    // Tab back into the key field (or a click there) captures again.
    captureDone_ = true;
    // While a macro records, capture stays on even after Ctrl+Tab, because wantsKeys still counts
    // the recording.
    setCapture(wantsKeys() && isVisible());
    Control(kOk)->setFocus(Qt::TabFocusReason);
}

void Keyweave_DlgComposite::showKeyName() {
    const KeyEditorState& s = model_.state();
    // The field shows a name only on the key page, in keyboard mode and with a key captured;
    // otherwise it is emptied.
    const bool named = view_.singleKeyControls && !s.mouseMode && s.capturedCode != kNoKey;
    static_cast<QLineEdit*>(Control(kKeyInput))
        ->setText(named ? qs(KeyNameOf(s.capturedCode, deps_.language)) : QString());
}

// Apply is enabled only while the model reports changes that are not yet committed.
void Keyweave_DlgComposite::updateApply() {
    Control(kApply)->setEnabled(model_.unappliedChanges());
}

// An open cell edit in the action list is closed first so the model commits it too. The macro tab
// is then refreshed, capture is recomputed from the model's new state, and the optional committed
// callback gets the result.
void Keyweave_DlgComposite::commit() {
    macroTab_->CommitCellEdit();
    const KeyCommitResult result = model_.Commit();
    macroTab_->Refresh();
    setCapture(wantsKeys() && isVisible());
    if (deps_.committed) {
        deps_.committed(result);
    }
    updateApply();
}

// Picks the screen under the key's centre, else the parent's screen or the primary one; with no
// screen at all it falls back to a 1920 by 1080 area at the origin. KeyEditorPosition then places
// the dialog from the key's edges and the area's edges.
void Keyweave_DlgComposite::PlaceBeside(const QRect& key) {
    QScreen* screen = QGuiApplication::screenAt(key.center());
    if (!screen) {
        screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    }
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Rectangles are passed as left, top, right, bottom, with right = left + width, one past the
    // last pixel, unlike QRect::right(); a key at x 100 and 40 wide gives right 140.
    const ScreenPoint at = KeyEditorPosition(
        model_.state().selection.macroEditMode != 0,
        {key.left(), key.top(), key.left() + key.width(), key.top() + key.height()}, width(),
        height(),
        {area.left(), area.top(), area.left() + area.width(), area.top() + area.height()});
    move(at.x, at.y);
}

// Repeated calls with the same value do nothing, so the filter is never installed twice and the
// grab is never released when it is not held.
void Keyweave_DlgComposite::setCapture(bool on) {
    if (on == capturing_) {
        return;
    }
    capturing_ = on;
    if (on) {
        // Installed last, so this filter sees the keys before the main window's.
        qApp->installEventFilter(this);
        // Where the window system refuses the grab, keys the window receives are still taken.
        grabKeyboard();
    } else {
        // Undone in the reverse order of taking: the grab first, then the application filter.
        releaseKeyboard();
        qApp->removeEventFilter(this);
    }
}

void Keyweave_DlgComposite::showEvent(QShowEvent* event) {
    CBaseDialog::showEvent(event);
    // The grab needs a mapped window; the key that opened the editor has
    // already gone by the time it is shown, so it is never captured.
    setCapture(wantsKeys());
}

bool Keyweave_DlgComposite::eventFilter(QObject* watched, QEvent* event) {
    // While capturing, the dialog holds the keyboard grab, so every key event
    // is addressed to it; this filter sees them before the main window's.
    const QEvent::Type type = event->type();
    // A click reaches the field even where the window system keeps the dialog
    // from being the active window (and so from getting focus events).
    if ((type == QEvent::FocusIn || type == QEvent::MouseButtonPress) &&
        watched == Control(kKeyInput) && captureDone_) {
        // Focusing or clicking the field after Ctrl+Tab resumes capture.
        captureDone_ = false;
        setCapture(wantsKeys() && isVisible());
    }
    // Only key events addressed to the dialog itself are captured; events for any other object
    // pass on.
    if (watched == this && (type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                            type == QEvent::ShortcutOverride)) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (type == QEvent::ShortcutOverride) {
            // No shortcut fires while keys are being captured.
            key.accept();
            // Accepting ShortcutOverride makes Qt deliver the key as an ordinary press instead of
            // firing a shortcut; returning false lets that press arrive here next.
            return false;
        }
        // A true result from onKeyEvent stops the key from reaching the dialog's own handlers.
        return onKeyEvent(key);
    }
    return CBaseDialog::eventFilter(watched, event);
}

// Turns the event into a KeyStroke. While a macro records, the macro tab takes the stroke;
// otherwise the model decides, knowing whether Ctrl is held, whether to take the key, leave
// capture and swallow the event.
bool Keyweave_DlgComposite::onKeyEvent(const QKeyEvent& event) {
    const std::optional<KeyStroke> stroke = KeyStrokeOfKeyEvent(event);
    if (!stroke) {
        // A key without a scan code is nothing to capture; it does nothing else either.
        return true;
    }
    if (model_.recording()) {
        return macroTab_->RecordKey(*stroke);
    }
    const CaptureDecision decision =
        model_.KeyEvent(*stroke, event.modifiers().testFlag(Qt::ControlModifier));
    // The key field and Apply change only when the model took a key or left capture.
    if (decision.take || decision.leave) {
        showKeyName();
        updateApply();
    }
    if (decision.leave) {
        // Leaving comes after the name is shown, so the field keeps the last key while focus moves
        // to OK.
        leaveCapture();
    }
    return decision.swallow;
}

void Keyweave_DlgComposite::keyPressEvent(QKeyEvent* event) {
    // Neither Enter nor Escape closes the editor.
    const int key = event->key();
    // Accepted and dropped here, so the dialog's default of answering Enter and Escape never runs.
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    CBaseDialog::keyPressEvent(event);
}

void Keyweave_DlgComposite::closeEvent(QCloseEvent* event) {
    // The window system's close is Cancel.
    CBaseDialog::closeEvent(event);
}

// Runs only once: closing_ stops a second call, from accept, reject or close, from closing the
// model again. The capture is dropped before the model closes and before the base dialog finishes.
void Keyweave_DlgComposite::done(int result) {
    if (closing_) {
        return;
    }
    closing_ = true;
    setCapture(false);
    model_.Close();
    CBaseDialog::done(result);
}

} // namespace kw::gui
