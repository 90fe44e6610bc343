/*
 * Builds the automatic-profile dialog from skin positions and keeps it in step with the switcher.
 * Every edit copies the switcher's current settings, changes the copy and hands it to store; the
 * switcher's SettingsChanged signal then makes refresh rebuild the table and combos. While refresh
 * writes into the controls it sets refreshing_, so the toggled, currentCellChanged and
 * currentIndexChanged handlers ignore those changes instead of storing them again or overwriting
 * the form. The focus line is rebuilt on its own whenever the switcher's application or the focus
 * source's state changes. Initialise must run before any action, since the control pointers stay
 * null until it places them.
 */
#include "gui/autoprofile/keyweave_dlg_auto_profile.h"

#include "core/skin/skin_keys.h"
#include "core/skin/text_keys.h"
#include "gui/app/shell_actions.h"
#include "gui/skin/color_static.h"
#include "gui/skin/placement.h"
#include "gui/skin/skin_picture.h"
#include "gui/skin/skin_style.h"

#include <QHeaderView>

namespace kw::gui {
namespace {

namespace tk = text_keys;
using namespace autoprofile;

const QString kFont = QStringLiteral("DejaVu Sans");
constexpr int kCaptionPoints = 10;
// Only the first two table columns get a fixed width; the third stretches to the dialog's edge.
constexpr int kColumnWidths[] = {170, 230};
const QColor kTextColour(228, 228, 228);
const QColor kMessageColour(255, 170, 120);

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// A bad id and an out-of-range profile share one message, an empty id has its own, and every other
// problem falls to the pattern message.
std::string_view problemKey(const RuleCheck& check) {
    switch (check.problem) {
    case RuleProblem::EmptyAppId:
        return tk::AUTO_ERR_EMPTY_APP;
    case RuleProblem::BadAppId:
    case RuleProblem::ProfileOutOfRange:
        return tk::AUTO_ERR_BAD_APP;
    default:
        return tk::AUTO_ERR_PATTERN;
    }
}

} // namespace

CKeyweave_DlgAutoProfile::CKeyweave_DlgAutoProfile(QWidget* parent,
                                                   std::filesystem::path skinIniFile,
                                                   AutoProfileDialogDependencies dependencies,
                                                   FatalExit fatalExit)
    : CBaseDialog(parent, std::move(skinIniFile), fatalExit), deps_(dependencies),
      fatalExit_(std::move(fatalExit)) {
    setModal(true);
    setObjectName(QStringLiteral("autoProfiles"));
}

// Returns null for an id no control was registered under; before Initialise every id gives null.
QWidget* CKeyweave_DlgAutoProfile::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

QString CKeyweave_DlgAutoProfile::text(std::string_view key) const {
    return qs(deps_.language.text(key));
}

// Profiles are counted from zero inside and from one on screen: profile 0 is shown as the
// AUTO_PROFILE_N text formatted with 1.
QString CKeyweave_DlgAutoProfile::profileName(int profile) const {
    return qs(Language::formatWithNumber(deps_.language.text(tk::AUTO_PROFILE_N), profile + 1));
}

// Names the button after its skin key, places it from the button section and records it under id
// so Control and onClick can reach it.
CPngButton& CKeyweave_DlgAutoProfile::addButton(int id, std::string_view key,
                                                const std::array<QImage, 3>& faces) {
    auto* button = new CPngButton(this);
    button->setObjectName(QString::fromLatin1(key.data(), static_cast<int>(key.size())));
    // The five faces reuse the three pictures: the first picture fills the first and fourth slots,
    // the third picture the third and fifth.
    PlaceImageButton(*button, Layout(), skin::kButtonSection, key,
                     {faces[0], faces[1], faces[2], faces[0], faces[2]});
    controls_[id] = button;
    return *button;
}

bool CKeyweave_DlgAutoProfile::Initialise() {
    if (!ApplySkin()) {
        return false;
    }
    // The pictures are looked up relative to the parent of the skin layout's folder.
    const std::filesystem::path program = Layout().folder().parent_path();
    std::array<QImage, 3> faces;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        faces[i] =
            LoadSkinPicture(app::qtPath(program / std::string(skin::kAutoProfilePictures[i])),
                            size(), PictureRatio());
        // Any missing or unreadable picture ends the program through fatalExit_, and Initialise
        // still returns false without placing any control.
        if (faces[i].isNull()) {
            fatalExit_();
            return false;
        }
    }
    setStyleSheet(SkinStyleSheet());
    setWindowTitle(text(tk::AUTO_TITLE));
    // Names a widget by its skin key, places it and records it under id; every control except the
    // buttons goes through here.
    const auto place = [this](QWidget* widget, int id, const char* key) {
        widget->setObjectName(QString::fromLatin1(key));
        PlaceControl(*widget, Layout(), skin::kButtonSection, key);
        controls_[id] = widget;
    };

    auto* title = new ColorStatic(this);
    title->SetTextColour(kTextColour);
    title->setText(text(tk::AUTO_TITLE));
    place(title, kTitleText, "CONTROL_TITLE_TEXT");

    enabled_ = new QCheckBox(text(tk::AUTO_ENABLED), this);
    place(enabled_, kEnabled, "CONTROL_ENABLED");
    // Storing happens on user toggles only; the setChecked in refresh runs with refreshing_ set
    // and is ignored.
    connect(enabled_, &QCheckBox::toggled, this, [this](bool on) {
        if (!refreshing_) {
            SetEnabled(on);
        }
    });

    list_ = new QTableWidget(this);
    place(list_, kList, "PROGRAM_LIST");
    // Columns are application id, title pattern and profile, in that order, matching the items
    // refresh puts in each row.
    list_->setColumnCount(3);
    list_->setHorizontalHeaderLabels(
        {text(tk::AUTO_COLUMN_APP), text(tk::AUTO_COLUMN_TITLE), text(tk::AUTO_COLUMN_PROFILE)});
    for (int c = 0; c < 2; ++c) {
        list_->setColumnWidth(c, kColumnWidths[c]);
    }
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Cells are read-only; a rule is changed only through the form and the Save button.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTextElideMode(Qt::ElideRight);
    // Only the new row is taken from the signal. Choosing a row copies its rule into the form;
    // during refresh this is skipped, so rebuilding the table does not overwrite what is being
    // typed.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!refreshing_) {
            fillForm(row);
        }
    });

    auto* message = new ColorStatic(this);
    message->SetTextColour(kMessageColour);
    message->setWordWrap(true);
    message_ = message;
    place(message_, kMessage, "CONTROL_MESSAGE");

    app_ = new QLineEdit(this);
    app_->setPlaceholderText(text(tk::AUTO_APP_HINT));
    place(app_, kAppEdit, "CONTROL_APP_EDIT");
    pattern_ = new QLineEdit(this);
    pattern_->setPlaceholderText(text(tk::AUTO_PATTERN_HINT));
    place(pattern_, kPatternEdit, "CONTROL_PATTERN_EDIT");
    profile_ = new QComboBox(this);
    // Combo index equals the profile number 0..2, which fillForm and formRule rely on in both
    // directions.
    for (int p = 0; p < 3; ++p) {
        profile_->addItem(profileName(p));
    }
    place(profile_, kProfileCombo, "CONTROL_PROFILE_COMBO");

    auto* focus = new ColorStatic(this);
    focus->SetTextColour(kTextColour);
    focus->setTextFormat(Qt::PlainText);
    focus_ = focus;
    place(focus_, kFocusText, "CONTROL_FOCUS_TEXT");

    auto* noRuleText = new ColorStatic(this);
    noRuleText->SetTextColour(kTextColour);
    noRuleText->setText(text(tk::AUTO_NO_RULE));
    place(noRuleText, kNoRuleText, "CONTROL_NORULE_TEXT");
    noRule_ = new QComboBox(this);
    noRule_->addItem(text(tk::AUTO_STAY));
    for (int p = 0; p < 3; ++p) {
        noRule_->addItem(profileName(p));
    }
    place(noRule_, kNoRuleCombo, "CONTROL_NORULE_COMBO");
    // A user's choice is stored at once; the setCurrentIndex in refresh is ignored through
    // refreshing_.
    connect(noRule_, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!refreshing_) {
            SetNoRuleChoice(index);
        }
    });

    // Five icon-only buttons, each with a tooltip taken from the language.
    for (const auto& [id, key, tip] :
         {std::tuple{kUp, "FUNC_UP", tk::AUTO_UP}, std::tuple{kDown, "FUNC_DOWN", tk::AUTO_DOWN},
          std::tuple{kDelete, "FUNC_DELETE", tk::AUTO_DELETE},
          std::tuple{kAdd, "FUNC_ADD", tk::AUTO_ADD},
          std::tuple{kSave, "FUNC_SAVE", tk::AUTO_SAVE}}) {
        addButton(id, key, faces).SetTooltip(text(tip), true);
    }
    const CPngButton::TextColours captions{Qt::white, Qt::white, Qt::white, QColor(150, 156, 166),
                                           Qt::white};
    // Two buttons carry a caption instead, drawn in kFont at kCaptionPoints with the captions
    // colours.
    for (const auto& [id, key, caption] :
         {std::tuple{kAddForFocus, "FUNC_ADD_FOCUS", tk::AUTO_ADD_FOR_IT},
          std::tuple{kClose, "CONTROL_OK", tk::AUTO_CLOSE}}) {
        CPngButton& b = addButton(id, key, faces);
        b.setText(text(caption));
        b.SetTextStyle(true, kCaptionPoints, kFont, captions);
    }
    // The cast holds because every id passed below was registered by addButton.
    const auto onClick = [this](int id, auto slot) {
        connect(static_cast<CPngButton*>(Control(id)), &QAbstractButton::clicked, this, slot);
    };
    onClick(kUp, [this] { MoveRule(-1); });
    onClick(kDown, [this] { MoveRule(1); });
    onClick(kDelete, [this] { DeleteRule(); });
    onClick(kAdd, [this] { AddRule(); });
    onClick(kSave, [this] { SaveRule(); });
    onClick(kAddForFocus, [this] { TakeFocusedApplication(); });
    onClick(kClose, [this] { accept(); });

    // A focus or source change redraws only the focus line; a settings change rebuilds everything,
    // which is how each stored edit reaches the list.
    FocusSource& source = deps_.switcher.Source();
    connect(&deps_.switcher, &CAutoProfileSwitcher::ApplicationChanged, this,
            [this] { refreshFocus(); });
    connect(&source, &FocusSource::StateChanged, this, [this] { refreshFocus(); });
    connect(&deps_.switcher, &CAutoProfileSwitcher::SettingsChanged, this, [this] { refresh(); });
    refresh();
    // The count of skipped entries is shown in the message line once at start; the next message or
    // clear replaces it.
    if (!deps_.switcher.Skipped().empty()) {
        message_->setText(qs(
            Language::formatWithNumber(deps_.language.text(tk::AUTO_SKIPPED),
                                       static_cast<long long>(deps_.switcher.Skipped().size()))));
    }
    return true;
}

// Rebuilds table, checkbox and no-rule combo from the switcher's settings, then the focus line.
void CKeyweave_DlgAutoProfile::refresh() {
    refreshing_ = true;
    const AutoProfileSettings& settings = deps_.switcher.Settings();
    enabled_->setChecked(settings.enabled);
    // Taken before setRowCount, since shrinking the table can move or drop the current row.
    const int selected = list_->currentRow();
    list_->setRowCount(static_cast<int>(settings.rules.size()));
    for (int row = 0; row < list_->rowCount(); ++row) {
        const AutoProfileRule& rule = settings.rules[static_cast<std::size_t>(row)];
        // An empty pattern shows the any-title text in the cell, while the tooltip keeps the real
        // pattern, empty in that case.
        auto* pattern = new QTableWidgetItem(rule.titlePattern.empty() ? text(tk::AUTO_ANY_TITLE)
                                                                       : qs(rule.titlePattern));
        pattern->setToolTip(qs(rule.titlePattern));
        list_->setItem(row, 0, new QTableWidgetItem(qs(rule.appId)));
        list_->setItem(row, 1, pattern);
        list_->setItem(row, 2, new QTableWidgetItem(profileName(rule.profile)));
    }
    // After the last row is deleted the old row no longer exists and nothing is reselected.
    if (selected >= 0 && selected < list_->rowCount()) {
        list_->selectRow(selected);
    }
    // Stay maps to index 0 and profile p to p+1: a no-rule profile of 2 selects index 3, the
    // reverse of SetNoRuleChoice.
    noRule_->setCurrentIndex(settings.noRuleProfile == kStayOnProfile ? 0
                                                                      : settings.noRuleProfile + 1);
    refreshing_ = false;
    refreshFocus();
}

// Writes one line for the source's state and enables Add-for-it only when a rule could be made
// from it.
void CKeyweave_DlgAutoProfile::refreshFocus() {
    const FocusSource& source = deps_.switcher.Source();
    const auto& application = deps_.switcher.LastApplication();
    const Language& language = deps_.language;
    QString line;
    switch (source.CurrentState()) {
    case FocusSource::State::Running:
        // No application yet, or one with neither id nor title, counts as nothing in front.
        if (!application || (application->appId.empty() && application->title.empty())) {
            line = text(tk::AUTO_FOCUS_NONE);
        } else {
            const FocusedWindow& window = *application;
            // A window with a title but no id shows the no-id text followed by the dash and title;
            // the add button stays off for it.
            const std::string app =
                window.appId.empty() ? language.text(tk::AUTO_FOCUS_NO_ID) : window.appId;
            line = qs(
                Language::formatWithText(language.text(tk::AUTO_FOCUS_NOW),
                                         app + (window.title.empty() ? "" : " — " + window.title)));
        }
        break;
    case FocusSource::State::Lost:
        line = qs(Language::formatWithText(language.text(tk::AUTO_SOURCE_LOST),
                                           source.Problem().toStdString()));
        break;
    case FocusSource::State::Unavailable:
        line = qs(Language::formatWithText(language.text(tk::AUTO_SOURCE_UNAVAILABLE),
                                           source.Problem().toStdString()));
        break;
    case FocusSource::State::Stopped:
        line = text(tk::AUTO_SOURCE_OFF);
        break;
    }
    // The whole line in the tooltip; what fits beside the button on the line.
    focus_->setText(focus_->fontMetrics().elidedText(line, Qt::ElideRight, focus_->width()));
    focus_->setToolTip(line);
    // Same condition TakeFocusedApplication checks, so the button is on exactly when clicking it
    // fills the form.
    const bool known = source.CurrentState() == FocusSource::State::Running && application &&
                       !application->appId.empty();
    Control(kAddForFocus)->setEnabled(known);
}

// Out-of-range rows, including -1 when the table has no current row, leave the form as it is.
void CKeyweave_DlgAutoProfile::fillForm(int row) {
    const auto& rules = deps_.switcher.Settings().rules;
    if (row < 0 || row >= static_cast<int>(rules.size())) {
        return;
    }
    const AutoProfileRule& rule = rules[static_cast<std::size_t>(row)];
    app_->setText(qs(rule.appId));
    pattern_->setText(qs(rule.titlePattern));
    profile_->setCurrentIndex(rule.profile);
}

std::optional<AutoProfileRule> CKeyweave_DlgAutoProfile::formRule() {
    // The application id is trimmed but the title pattern kept as typed, so leading or trailing
    // spaces count in a pattern.
    const AutoProfileRule rule{app_->text().trimmed().toStdString(), pattern_->text().toStdString(),
                               profile_->currentIndex()};
    // On refusal the message line names the problem and no rule is returned; the caller stores
    // nothing.
    if (const RuleCheck check = checkRule(rule); !check) {
        say(problemKey(check));
        return std::nullopt;
    }
    return rule;
}

void CKeyweave_DlgAutoProfile::say(std::string_view key) {
    message_->setText(text(key));
}

// On failure the prompter shows the save error with the default settings path on its own line, and
// false tells the caller to skip its selection and message updates.
bool CKeyweave_DlgAutoProfile::store(const AutoProfileSettings& settings) {
    if (!deps_.switcher.Store(settings)) {
        deps_.prompter.showMessage(deps_.language.text(tk::AUTO_ERR_SAVE) + "\n" +
                                   SettingsStore::defaultPath().string());
        return false;
    }
    return true;
}

bool CKeyweave_DlgAutoProfile::AddRule() {
    AutoProfileSettings settings = deps_.switcher.Settings();
    // The limit is checked before the form, so a full list reports the limit even when the form is
    // also invalid.
    if (settings.rules.size() >= kAutoProfileMaxRules) {
        message_->setText(qs(Language::formatWithNumber(deps_.language.text(tk::AUTO_ERR_TOO_MANY),
                                                        kAutoProfileMaxRules)));
        return false;
    }
    const auto rule = formRule();
    if (!rule) {
        return false;
    }
    settings.rules.push_back(*rule);
    if (!store(settings)) {
        return false;
    }
    message_->clear();
    // The new rule was appended, so it is the last row.
    list_->selectRow(list_->rowCount() - 1);
    return true;
}

// Overwrites the selected rule in place; without a current row nothing is done and no message is
// set.
bool CKeyweave_DlgAutoProfile::SaveRule() {
    AutoProfileSettings settings = deps_.switcher.Settings();
    const int row = list_->currentRow();
    if (row < 0 || row >= static_cast<int>(settings.rules.size())) {
        return false;
    }
    const auto rule = formRule();
    if (!rule) {
        return false;
    }
    settings.rules[static_cast<std::size_t>(row)] = *rule;
    message_->clear();
    return store(settings);
}

bool CKeyweave_DlgAutoProfile::DeleteRule() {
    AutoProfileSettings settings = deps_.switcher.Settings();
    const int row = list_->currentRow();
    // A current row is not enough: clearSelection, as in TakeFocusedApplication, leaves the
    // current row set, and this check keeps that row from being deleted while nothing is shown
    // selected.
    if (row < 0 || row >= static_cast<int>(settings.rules.size()) ||
        list_->selectedItems().isEmpty()) {
        return false;
    }
    settings.rules.erase(settings.rules.begin() + row);
    list_->clearSelection();
    return store(settings);
}

// delta -1 moves the rule up, +1 down; row 0 with -1 gives -1 and row 2 of three with +1 gives 3,
// both refused.
bool CKeyweave_DlgAutoProfile::MoveRule(int delta) {
    AutoProfileSettings settings = deps_.switcher.Settings();
    const int row = list_->currentRow();
    const int to = row + delta;
    if (row < 0 || to < 0 || to >= static_cast<int>(settings.rules.size())) {
        return false;
    }
    std::swap(settings.rules[static_cast<std::size_t>(row)],
              settings.rules[static_cast<std::size_t>(to)]);
    if (!store(settings)) {
        return false;
    }
    // Selects the destination so the moved rule stays selected and a second click moves it
    // further.
    list_->selectRow(to);
    return true;
}

// Prepares the form for Add rather than Save: the id is filled in, the pattern emptied so the new
// rule matches any title, and the profile combo left as it was.
void CKeyweave_DlgAutoProfile::TakeFocusedApplication() {
    const auto& current = deps_.switcher.LastApplication();
    if (!current || current->appId.empty()) {
        return;
    }
    // With no selection Delete is refused until a row is chosen again.
    list_->clearSelection();
    app_->setText(qs(current->appId));
    pattern_->clear();
    app_->setFocus();
}

void CKeyweave_DlgAutoProfile::SetEnabled(bool enabled) {
    AutoProfileSettings settings = deps_.switcher.Settings();
    settings.enabled = enabled;
    // The result is not used; on failure the prompter has already shown the error.
    store(settings);
}

void CKeyweave_DlgAutoProfile::SetNoRuleChoice(int comboIndex) {
    AutoProfileSettings settings = deps_.switcher.Settings();
    // Index 0, or -1 when the combo is empty, means stay; index 2 gives profile 1.
    settings.noRuleProfile = comboIndex <= 0 ? kStayOnProfile : comboIndex - 1;
    store(settings);
}

} // namespace kw::gui
