/*
 * Builds and drives the drawn keyboard inside the main window, keeping one CPngButton per control
 * id in buttons_: the keys, the Fn key, the flip strip and its arrow pictures. The constructor
 * creates or borrows the buttons, and PlaceKeyButtons gives them skin faces and positions. The
 * refresh methods read the current profile from deps_.config to set each key's tooltip and
 * selected mark. The flip state stored in deps_.settings decides whether the F-key row or the
 * D-key row is enabled. Keyboard navigation uses one roving Tab stop, focusKey_, which the
 * arrow-key event filter moves, while after-paint callbacks make overlapping buttons repaint each
 * other.
 */
#include "gui/mainwnd/keyboard_view.h"

#include "core/base/settings_store.h"
#include "core/config/config_image.h"
#include "core/keys/key_buttons.h"
#include "core/mainwnd/flip_state.h"
#include "core/mainwnd/key_captions.h"
#include "core/mainwnd/key_editor_opener.h"
#include "core/skin/control_order.h"
#include "core/skin/language.h"
#include "core/sync/modified_flag.h"
#include "gui/skin/focus_order.h"
#include "gui/skin/placement.h"

#include <QKeyEvent>
#include <algorithm>
#include <mutex>
#include <optional>

namespace kw::gui {
namespace {

constexpr int kEnterRightBracket = 1055; // drawn over by Enter's L shape
constexpr int kF5Button = 1014;
constexpr int kWinLockIndicator = 1128;

// Bundles five skin images in the order CPngButton takes its faces: normal, hover, pressed,
// disabled, selected. The same index may appear twice, as the resting faces do for normal and
// disabled.
FaceSet facesOf(const ViewImages& images, int normal, int hover, int pressed, int disabled,
                int selected) {
    return {images.image(normal), images.image(hover), images.image(pressed),
            images.image(disabled), images.image(selected)};
}

} // namespace

// keyIds_ gathers the navigable keys in a fixed order: G-keys, then the key table, then the
// D-keys. reachableKeys follows this order, and keepFocusKeyReachable falls back to its first
// reachable entry.
CKeyboardView::CKeyboardView(QWidget& window, KeyboardViewDependencies dependencies)
    : QObject(&window), window_(window), deps_(std::move(dependencies)) {
    for (int id : GKeyButtonTable()) {
        keyIds_.push_back(id);
    }
    for (const KeyButton& key : KeyButtonTable()) {
        keyIds_.push_back(key.controlId);
    }
    keyIds_.insert(keyIds_.end(), kDKeyButtons.begin(), kDKeyButtons.end());
    for (int id : keyIds_) {
        // One Tab stop for the whole keyboard; arrows move within it.
        CPngButton& key = add(id);
        key.setFocusPolicy(Qt::NoFocus);
        // The view filters each key's events so that arrow presses can move focusKey_ (see
        // eventFilter).
        key.installEventFilter(this);
    }
    // kHiddenEnterButton is not in keyIds_, so arrow navigation never lands on it.
    add(kHiddenEnterButton).setFocusPolicy(Qt::NoFocus);
    // The window may already own these controls. A borrowed button is wired to this view's click
    // handling and recorded in borrowed_, so placement leaves it to the window. Without a window
    // button, Fn and the flip controls are created here, but the lock indicator is simply left out
    // of buttons_.
    for (int id : {kFnButton, kFlip0Button, kFlip1Button, kFlip2Button, kWinLockIndicator}) {
        CPngButton* own = deps_.windowButton ? deps_.windowButton(id) : nullptr;
        if (own) {
            own->setProperty("controlId", id);
            connectClick(*own, id);
            buttons_[id] = own;
            borrowed_.insert(id);
        } else if (id != kWinLockIndicator) {
            add(id);
        }
    }
    // The arrow pictures are decorative and let mouse events through to whatever lies beneath
    // them.
    for (int id : {kLeftArrowPicture, kRightArrowPicture}) {
        CPngButton& arrow = add(id);
        arrow.setAttribute(Qt::WA_TransparentForMouseEvents);
        arrow.SetDecorative();
    }
    // Only buttons that exist get the after-paint hook; a lock indicator the window did not supply
    // is skipped by the contains check.
    for (int id : {kFlip0Button, kFlip1Button, kFlip2Button, kEnterButton, kWinLockIndicator}) {
        if (!buttons_.contains(id)) {
            continue;
        }
        buttons_[id]->SetAfterPaint(
            [this](CPngButton& button, bool normalDrawn) { AfterPaint(button, normalDrawn); });
    }
}

// The after-paint callbacks capture this, and borrowed buttons belong to the window rather than to
// this view, so every callback is cleared before the view goes away.
CKeyboardView::~CKeyboardView() {
    for (const auto& [id, button] : buttons_) {
        button->SetAfterPaint(nullptr);
    }
}

CPngButton& CKeyboardView::add(int controlId) {
    // Parented to the window, which owns and deletes the button; buttons_ only keeps the pointer.
    auto* button = new CPngButton(&window_);
    button->setObjectName(QStringLiteral("key%1").arg(controlId));
    button->setProperty("controlId", controlId);
    // Disabled until the skin places it: an unplaced control never shows.
    button->setEnabled(false);
    button->hide();
    connectClick(*button, controlId);
    buttons_[controlId] = button;
    return *button;
}

void CKeyboardView::connectClick(CPngButton& button, int controlId) {
    // Both flip arrows toggle the same state, so either one switches rows. Clicks on the strip's
    // middle and on the lock indicator are ignored; every other control goes to Click.
    connect(&button, &QAbstractButton::clicked, this, [this, controlId] {
        if (controlId == kFlip1Button || controlId == kFlip2Button) {
            ToggleFlip();
        } else if (controlId != kFlip0Button && controlId != kWinLockIndicator) {
            Click(controlId);
        }
    });
}

// Returns null for an id that was never added or borrowed.
CPngButton* CKeyboardView::button(int controlId) const {
    const auto found = buttons_.find(controlId);
    return found == buttons_.end() ? nullptr : found->second;
}

// Places every key through the skin's button section, skipping borrowed controls because the
// window places those. Each key is enabled just before placement, and its visibility then follows
// whatever enabled state placement leaves. ApplyFlipState runs after that, so the row not in use
// stays visible but disabled, which drops it out of reachableKeys.
void CKeyboardView::PlaceKeyButtons() {
    const FaceSet keyFaces = facesOf(deps_.images, 1, 2, 3, 1, 4);
    const auto place = [&](int id, std::string_view key) {
        if (borrowed_.contains(id)) {
            return;
        }
        CPngButton& b = *buttons_.at(id);
        b.setEnabled(true);
        PlaceImageButton(b, deps_.layout, skin::kButtonSection, key, keyFaces);
        b.setVisible(b.isEnabled());
    };
    for (int ordinal = 0; ordinal < kGKeyCount; ++ordinal) {
        place(GKeyButtonTable()[static_cast<std::size_t>(ordinal)], GKeyButtonSkinKey(ordinal));
    }
    for (int row = 0; row < kKeyButtonCount; ++row) {
        place(KeyButtonTable()[static_cast<std::size_t>(row)].controlId, KeyButtonSkinKey(row));
    }
    // The D-key skin keys count from 1: kDKeyButtons[0] is placed from "FUNC_D1".
    for (std::size_t i = 0; i < kDKeyButtons.size(); ++i) {
        place(kDKeyButtons[i], "FUNC_D" + std::to_string(i + 1));
    }
    place(kFnButton, "KEY_FN");
    place(kFlip0Button, "FLIP_0");
    place(kFlip1Button, "FLIP_1");
    place(kFlip2Button, "FLIP_2");
    ApplyFlipState();
    RefreshKeyButtons();
    // Placement or the flip state may have disabled the key that held the Tab stop.
    keepFocusKeyReachable();
}

// Returns the keys, in keyIds_ order, that are both enabled and not hidden; a disabled row or an
// unplaced key is left out.
std::vector<CPngButton*> CKeyboardView::reachableKeys() const {
    std::vector<CPngButton*> keys;
    for (int id : keyIds_) {
        CPngButton* key = buttons_.at(id);
        if (key->isEnabled() && !key->isHidden()) {
            keys.push_back(key);
        }
    }
    return keys;
}

// Only one key at a time has TabFocus, and the old stop goes back to NoFocus, so Tab enters the
// keyboard once, at focusKey_. Passing null leaves the keyboard without any stop.
void CKeyboardView::setFocusKey(CPngButton* key) {
    if (focusKey_ == key) {
        return;
    }
    if (focusKey_) {
        focusKey_->setFocusPolicy(Qt::NoFocus);
    }
    focusKey_ = key;
    if (focusKey_) {
        focusKey_->setFocusPolicy(Qt::TabFocus);
    }
    // The new stop takes its place among the window's controls.
    ApplyReadingTabOrder(window_);
}

// If focusKey_ is null or no longer reachable, the first reachable key takes the stop, or none
// does when the list is empty. When the old key held keyboard focus, the new one receives it, so
// focus is not lost when its row is switched away.
void CKeyboardView::keepFocusKeyReachable() {
    const auto keys = reachableKeys();
    if (std::find(keys.begin(), keys.end(), focusKey_) != keys.end()) {
        return;
    }
    const bool hadFocus = focusKey_ && focusKey_->hasFocus();
    setFocusKey(keys.empty() ? nullptr : keys.front());
    if (hadFocus && focusKey_) {
        focusKey_->setFocus(Qt::OtherFocusReason);
    }
}

// Handles only arrow key presses; all other events pass through. An arrow press is always
// consumed, so Qt's own focus movement never runs. When no neighbour lies that way, or the watched
// key is not reachable, focus stays where it is.
bool CKeyboardView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    std::optional<skin::Direction> direction;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Left:
        direction = skin::Direction::Left;
        break;
    case Qt::Key_Right:
        direction = skin::Direction::Right;
        break;
    case Qt::Key_Up:
        direction = skin::Direction::Up;
        break;
    case Qt::Key_Down:
        direction = skin::Direction::Down;
        break;
    default:
        return QObject::eventFilter(watched, event);
    }
    const auto keys = reachableKeys();
    const auto from = std::find(keys.begin(), keys.end(), watched);
    if (from == keys.end()) {
        return true;
    }
    // Holds the geometry of every reachable key in the same order as keys, so the pressed key's
    // index and the returned index refer to the same list.
    std::vector<skin::SkinRect> rects;
    std::vector<int> groups;
    rects.reserve(keys.size());
    groups.reserve(keys.size());
    for (const CPngButton* key : keys) {
        const QRect g = key->geometry();
        rects.push_back({g.x(), g.y(), g.width(), g.height()});
        // The G-keys are a column of their own beside the keyboard.
        groups.push_back(GKeyOrdinalOf(key->property("controlId").toInt()) >= 0 ? 1 : 0);
    }
    // NeighbourInDirection returns an index into keys, or a negative value when no key qualifies.
    // The groups vector lets it tell the G-key column (1) from the rest (0).
    const int to = skin::NeighbourInDirection(rects, static_cast<std::size_t>(from - keys.begin()),
                                              *direction, groups);
    if (to >= 0) {
        CPngButton* key = keys[static_cast<std::size_t>(to)];
        setFocusKey(key);
        key->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

// KeyClickActionOf chooses the action by control id and by whether the lighting view is showing; a
// missing lightingView callback counts as off. The colour route is taken only when colourKey is
// set. In the tests, with the view on, G1 and A are coloured while G6 still opens the editor.
void CKeyboardView::Click(int controlId) {
    switch (KeyClickActionOf(controlId, deps_.lightingView && deps_.lightingView())) {
    case KeyClickAction::ColourKey:
        if (deps_.colourKey) {
            deps_.colourKey(ClickedKeyButton(controlId));
        }
        break;
    case KeyClickAction::SelectKey:
        SelectKey(controlId);
        break;
    case KeyClickAction::Nothing:
        break;
    }
}

// Installed after construction, replacing any earlier route held in deps_.
void CKeyboardView::SetLightingRoute(std::function<bool()> lightingView,
                                     std::function<void(int controlId)> colourKey) {
    deps_.lightingView = std::move(lightingView);
    deps_.colourKey = std::move(colourKey);
}

// Returns -1 when the id has no editor selection, and 1 once the editor has run. The selection may
// name a different button than the one clicked (the tests map the macro button to G9), so the
// highlighted button is looked up from selection_.controlId.
int CKeyboardView::SelectKey(int controlId) {
    const auto selection = EditorSelectionOf(controlId);
    if (!selection) {
        return -1;
    }
    selection_ = *selection;
    CPngButton* edited = button(static_cast<int>(selection_.controlId));
    if (edited) {
        // Resting in the hover face keeps the key highlighted while the editor is open.
        const FaceSet f = facesOf(deps_.images, 2, 2, 3, 1, 2);
        edited->SetFaceSources(f.normal, f.hover, f.pressed, f.disabled, f.selected);
    }
    // The highlight lasts only across this call. The resting faces come back as soon as
    // openKeyEditor returns, and the captions are then read again to show any change the editor
    // made.
    deps_.editor.openKeyEditor(selection_);
    if (edited) {
        restFaces(*edited);
    }
    RefreshKeyCaptions();
    return 1;
}

// These are the faces every key rests in: normal and disabled share an image, and selected has its
// own.
void CKeyboardView::restFaces(CPngButton& b) {
    const FaceSet f = facesOf(deps_.images, 1, 2, 3, 1, 4);
    b.SetFaceSources(f.normal, f.hover, f.pressed, f.disabled, f.selected);
}

// Clears the mark faces on G-keys and key-table keys; D-keys and Fn are not touched.
void CKeyboardView::RedrawKeyButtons() {
    const auto redraw = [this](int id) {
        CPngButton& b = *buttons_.at(id);
        b.SetMarkFaces(QImage(), QImage(), false, false, true);
    };
    for (int id : GKeyButtonTable()) {
        redraw(id);
    }
    for (const KeyButton& key : KeyButtonTable()) {
        redraw(key.controlId);
    }
}

// Drops the colour marks and the selection on G-keys, key-table keys and Fn; the D-keys keep
// theirs.
void CKeyboardView::ResetKeyFaces() {
    const auto reset = [this](int id) {
        CPngButton& b = *buttons_.at(id);
        b.SetColourMark(QColor(0, 0, 0), 50, false);
        b.SetSelected(false, true);
    };
    for (int id : GKeyButtonTable()) {
        reset(id);
    }
    for (const KeyButton& key : KeyButtonTable()) {
        reset(key.controlId);
    }
    reset(kFnButton);
}

// Holds the config lock for the whole loop, so every G-key is read from one state of the image.
// G-key entries sit at kFirstGKeyIndex + ordinal; the tests put G1 at entry 256 and G3 at 258. A
// key is marked whenever its entry is anything but KeyDefault.
void CKeyboardView::GKeyRefresh() {
    std::lock_guard guard(deps_.config.lock);
    const int profile = deps_.currentProfile();
    for (int ordinal = 0; ordinal < kGKeyCount; ++ordinal) {
        const KeyEntry entry = ShownKeyEntry(deps_.config, profile, kFirstGKeyIndex + ordinal);
        buttons_.at(GKeyButtonTable()[static_cast<std::size_t>(ordinal)])
            ->SetSelected(entry.type != KeyEntryType::KeyDefault, true);
    }
}

// The new state is written to settings first, and ApplyFlipState then reads it back from there.
void CKeyboardView::ToggleFlip() {
    ToggleFlipState(deps_.settings);
    ApplyFlipState();
}

// flip_ == 1 enables the D-keys and disables the F-keys; any other value does the reverse. The
// strip's middle gets a face set that depends on the state, and then the Tab stop is moved off any
// key that was just disabled.
void CKeyboardView::ApplyFlipState() {
    flip_ = ReadFlipState(deps_.settings);
    const bool dKeys = flip_ == 1;
    // Only keys the skin placed may come alive; an unplaced one stays hidden.
    const auto enable = [this](int id, bool on) {
        CPngButton& b = *buttons_.at(id);
        // A face offset of exactly (1, 1) is taken to mean the key was never placed.
        const bool placed = b.FaceOffset() != QPoint(1, 1);
        b.setEnabled(on && placed);
    };
    for (int id : kFKeyButtons) {
        enable(id, !dKeys);
    }
    for (int id : kDKeyButtons) {
        enable(id, dKeys);
    }
    const FaceSet f =
        dKeys ? facesOf(deps_.images, 5, 5, 5, 5, 4) : facesOf(deps_.images, 1, 1, 1, 1, 4);
    buttons_.at(kFlip0Button)->SetFaceSources(f.normal, f.hover, f.pressed, f.disabled, f.selected);
    keepFocusKeyReachable();
}

// Reads entry keyIndex of the current profile and turns it into a caption: G-keys by their
// ordinal, other keys by their key code. The caption's marked flag becomes the button's selected
// state, and its tooltip becomes the button's tooltip.
void CKeyboardView::caption(int controlId, int keyIndex) {
    CPngButton& b = *buttons_.at(controlId);
    const KeyEntry entry = ShownKeyEntry(deps_.config, deps_.currentProfile(), keyIndex);
    const int ordinal = GKeyOrdinalOf(controlId);
    const KeyCaption text =
        ordinal >= 0
            ? GKeyCaptionOf(ordinal, entry, deps_.config, deps_.language)
            : KeyCaptionOf(KeyCodeOfButton(controlId), entry, deps_.config, deps_.language);
    b.SetSelected(text.marked, true);
    b.SetTooltip(QString::fromStdString(text.tooltip), true);
}

// G-keys use entry kFirstGKeyIndex + ordinal; key-table buttons use the entry index of their key
// code.
void CKeyboardView::RefreshKeyCaptions() {
    for (int ordinal = 0; ordinal < kGKeyCount; ++ordinal) {
        caption(GKeyButtonTable()[static_cast<std::size_t>(ordinal)], kFirstGKeyIndex + ordinal);
    }
    for (const KeyButton& key : KeyButtonTable()) {
        caption(key.controlId, KeyIndexOf(key.code));
    }
    // The keys without an entry of their own are named as they are labelled.
    for (std::size_t i = 0; i < kDKeyButtons.size(); ++i) {
        buttons_.at(kDKeyButtons[i])->setAccessibleName(QStringLiteral("D%1").arg(i + 1));
    }
    // Fn's name comes from the current language, while the D-key names are fixed text.
    buttons_.at(kFnButton)->setAccessibleName(
        QString::fromStdString(deps_.language.text("ACCESS_FN_KEY")));
    // Lists indexes 0 to 5 of kDKeyButtons; each tooltip repeats the accessible name set just
    // above.
    for (const int id : {kFnButton, kDKeyButtons[0], kDKeyButtons[1], kDKeyButtons[2],
                         kDKeyButtons[3], kDKeyButtons[4], kDKeyButtons[5]}) {
        buttons_.at(id)->SetTooltip(buttons_.at(id)->accessibleName(), true);
    }
    // The strip's middle only shows which row is up; the arrows beside it switch it.
    buttons_.at(kFlip0Button)->SetDecorative();
    for (int id : {kFlip1Button, kFlip2Button}) {
        buttons_.at(id)->SetTooltip(QString::fromStdString(deps_.language.text("ACCESS_FLIP")),
                                    true);
    }
}

// Captions come first, then the flip state, which also puts the Tab stop back on a reachable key.
void CKeyboardView::RefreshKeyButtons() {
    RefreshKeyCaptions();
    ApplyFlipState();
}

// Shows the key for entryNumber as if it had no assignment: its caption is built from an empty
// KeyEntry and its selected mark is cleared. An entry in the G-key range goes straight to that
// G-key. Otherwise the first key-table button with a matching index is used, and a number that
// matches none changes nothing.
void CKeyboardView::ResetKeyCaption(int entryNumber) {
    const auto zero = [this](int id) {
        CPngButton& b = *buttons_.at(id);
        const int ordinal = GKeyOrdinalOf(id);
        const KeyCaption text =
            ordinal >= 0 ? GKeyCaptionOf(ordinal, {}, deps_.config, deps_.language)
                         : KeyCaptionOf(KeyCodeOfButton(id), {}, deps_.config, deps_.language);
        b.SetSelected(false, true);
        b.SetTooltip(QString::fromStdString(text.tooltip), true);
    };
    // For example, with the G-keys starting at 256, entry 258 gives g = 2, the third G-key.
    const int g = entryNumber - kFirstGKeyIndex;
    if (g >= 0 && g < kGKeyCount) {
        zero(GKeyButtonTable()[static_cast<std::size_t>(g)]);
        return;
    }
    for (const KeyButton& key : KeyButtonTable()) {
        if (KeyIndexOf(key.code) == entryNumber) {
            zero(key.controlId);
            return;
        }
    }
}

// Returns 0 and changes nothing when the core clear does not return 1. Otherwise it redraws the
// keys and raises the modified flag, which the main window uses to enable Apply.
int CKeyboardView::ClearKeyFunctions() {
    if (kw::ClearKeyFunctions(deps_.config, deps_.currentProfile()) != 1) {
        return 0;
    }
    RefreshKeyButtons();
    deps_.modified.set();
    return 1;
}

// The arrow's frame depends on the flip state, so the picture changes when the rows switch; the
// picture is shown each time it is placed.
void CKeyboardView::placeArrow(int pictureId, skin::ArrowSide side) {
    PlaceFrameButton(*buttons_.at(pictureId), deps_.layout, skin::arrowPositionKey(side),
                     skin::kFrameSection, skin::arrowFrameKey(side, FlipState() == 1),
                     deps_.images.image(9));
    buttons_.at(pictureId)->show();
}

// Runs after a hooked button paints itself and asks the buttons that share its area to repaint.
// update() only queues a paint, so nothing here paints recursively. For the flip arrows,
// normalDrawn records whether the normal face was drawn, and only then is the arrow picture
// placed.
void CKeyboardView::AfterPaint(CPngButton& painted, bool normalDrawn) {
    const int id = painted.property("controlId").toInt();
    const auto redraw = [this](int controlId) {
        if (CPngButton* b = button(controlId)) {
            b->update();
        }
    };
    switch (id) {
    case kWinLockIndicator:
        for (int g : GKeyButtonTable()) {
            redraw(g);
        }
        break;
    case kEnterButton:
        redraw(kEnterRightBracket);
        break;
    // Repaints only the row that is enabled, plus F5 and both flip arrows.
    case kFlip0Button:
        for (int key : FlipState() == 1
                           ? std::vector<int>(kDKeyButtons.begin(), kDKeyButtons.end())
                           : std::vector<int>(kFKeyButtons.begin(), kFKeyButtons.end())) {
            redraw(key);
        }
        redraw(kF5Button);
        redraw(kFlip1Button);
        redraw(kFlip2Button);
        break;
    case kFlip1Button:
        leftArrowOn_ = normalDrawn;
        if (leftArrowOn_) {
            placeArrow(kLeftArrowPicture, skin::ArrowSide::Left);
        }
        break;
    case kFlip2Button:
        rightArrowOn_ = normalDrawn;
        if (rightArrowOn_) {
            placeArrow(kRightArrowPicture, skin::ArrowSide::Right);
        }
        break;
    default:
        break;
    }
}

} // namespace kw::gui
