/*
 * Implements the profile manager dialog: a table of profile files with columns for the active
 * mark, name and folder, plus buttons to create, load, delete and apply profiles. Each action
 * works on the ProfileManagerModel held in deps_. Initialise must run first: it builds and
 * connects the controls, opens the model and fills the table. Every action then changes the model
 * and calls Refresh, which rebuilds all rows from it. refreshing_ stops the table's own change
 * signals during Refresh from reaching the model.
 */
#include "gui/profiles/keyweave_dlg_profile.h"

#include "core/base/prompter.h"
#include "core/skin/language.h"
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
using namespace profiles;

const QString kFont = QStringLiteral("DejaVu Sans");
constexpr int kCaptionPoints = 10;
// The widths are for the active, name and path columns in that order. The path column then
// stretches to fill the rest.
constexpr int kColumnWidths[] = {60, 120, 230};

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

CKeyweave_DlgProfile::CKeyweave_DlgProfile(QWidget* parent, std::filesystem::path skinIniFile,
                                           ProfileDialogDependencies dependencies,
                                           FatalExit fatalExit)
    : CBaseDialog(parent, std::move(skinIniFile), fatalExit), deps_(std::move(dependencies)),
      fatalExit_(std::move(fatalExit)) {
    setModal(true);
    setObjectName(QStringLiteral("profileManager"));
}

QWidget* CKeyweave_DlgProfile::Control(int id) const {
    const auto found = controls_.find(id);
    return found == controls_.end() ? nullptr : found->second;
}

// The three loaded faces fill five button states, with the first and third faces used twice (0, 1,
// 2, 0, 2). The dialog is the button's parent, and controls_ maps the id for Control.
CPngButton& CKeyweave_DlgProfile::addButton(int id, std::string_view key,
                                            const std::array<QImage, 3>& faces) {
    auto* button = new CPngButton(this);
    button->setObjectName(QString::fromLatin1(key.data(), static_cast<int>(key.size())));
    PlaceImageButton(*button, Layout(), skin::kButtonSection, key,
                     {faces[0], faces[1], faces[2], faces[0], faces[2]});
    controls_[id] = button;
    return *button;
}

bool CKeyweave_DlgProfile::Initialise() {
    if (!ApplySkin()) {
        return false;
    }
    // The profile pictures are looked up in the parent of the skin's own folder.
    const std::filesystem::path program = Layout().folder().parent_path();
    std::array<QImage, 3> faces;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        faces[i] = LoadSkinPicture(app::qtPath(program / std::string(skin::kProfilePictures[i])),
                                   size(), PictureRatio());
        // If any picture fails to load, fatalExit_ runs and Initialise returns false before any
        // control is built.
        if (faces[i].isNull()) {
            fatalExit_();
            return false;
        }
    }
    setStyleSheet(SkinStyleSheet());
    const Language& language = deps_.language;
    const auto text = [&](std::string_view key) { return qs(language.text(key)); };
    setWindowTitle(text(tk::PROFILE_MANAGER_TITLE));

    auto* title = new ColorStatic(this);
    title->SetTextColour(QColor(228, 228, 228));
    title->setText(text(tk::PROFILE_MANAGER_TITLE));
    PlaceControl(*title, Layout(), skin::kButtonSection, "CONTROL_TITLE_TEXT");
    controls_[kTitleText] = title;

    list_ = new QTableWidget(this);
    list_->setObjectName(QStringLiteral("PROGRAM_LIST"));
    PlaceControl(*list_, Layout(), skin::kButtonSection, "PROGRAM_LIST");
    list_->setColumnCount(3);
    list_->setHorizontalHeaderLabels({text(tk::PROFILE_COLUMN_ACTIVE),
                                      text(tk::PROFILE_COLUMN_NAME),
                                      text(tk::PROFILE_COLUMN_PATH)});
    for (int c = 0; c < 3; ++c) {
        list_->setColumnWidth(c, kColumnWidths[c]);
    }
    list_->horizontalHeader()->setStretchLastSection(true);
    list_->verticalHeader()->hide();
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setShowGrid(true);
    list_->setTextElideMode(Qt::ElideMiddle);
    controls_[kList] = list_;
    // A change of selection re-checks whether the Delete button may be enabled.
    connect(list_, &QTableWidget::itemSelectionChanged, this, [this] { showDeletable(); });
    connect(list_, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // This ignores item changes caused while Refresh fills the rows. It also ignores changes
        // to the name and path columns, since only column 0 is checkable.
        if (refreshing_ || item->column() != 0) {
            return;
        }
        // One active row: ticking a row moves the mark there, unticking clears it.
        deps_.model.MarkActive(item->checkState() == Qt::Checked ? item->row() : -1);
        // Rebuilding all rows clears the tick on the previously active row and updates whether
        // Apply is enabled.
        Refresh();
    });

    const CPngButton::TextColours captions{Qt::white, Qt::white, Qt::white, QColor(150, 156, 166),
                                           Qt::white};
    // These buttons show no caption, so their tooltips explain them. The three buttons below show
    // text captions instead.
    for (const auto& [id, key, tip] : {std::tuple{kNew, "FUNC_ADD", tk::PROFILE_ADD},
                                       std::tuple{kLoad, "FUNC_LOAD", tk::PROFILE_LOAD},
                                       std::tuple{kDelete, "FUNC_DELETE", tk::PROFILE_DELETE}}) {
        addButton(id, key, faces).SetTooltip(text(tip), true);
    }
    for (const auto& [id, key, caption] :
         {std::tuple{kApply, "CONTROL2_APPLY", tk::PROFILE_APPLY},
          std::tuple{kOk, "CONTROL_OK", tk::PROFILE_OK},
          std::tuple{kCancel, "CONTROL_CANCEL", tk::PROFILE_CANCLE}}) {
        CPngButton& b = addButton(id, key, faces);
        b.setText(text(caption));
        b.SetTextStyle(true, kCaptionPoints, kFont, captions);
    }
    // Control returns a plain QWidget pointer. The cast is needed for clicked, and each id passed
    // here was added through addButton.
    const auto onClick = [this](int id, auto slot) {
        connect(static_cast<CPngButton*>(Control(id)), &QAbstractButton::clicked, this, slot);
    };
    onClick(kNew, [this] { New(); });
    onClick(kLoad, [this] { Load(); });
    onClick(kDelete, [this] { Delete(); });
    onClick(kApply, [this] { Apply(); });
    onClick(kOk, [this] {
        Apply();
        accept();
    });
    onClick(kCancel, [this] {
        deps_.model.Cancel();
        reject();
    });
    // The model is opened before the first Refresh, so the table starts from the model's rows.
    deps_.model.Open();
    Refresh();
    return true;
}

void CKeyweave_DlgProfile::Refresh() {
    // The flag stays set for the whole rebuild, so setItem and setCheckState do not reach the
    // itemChanged handler and change the model.
    refreshing_ = true;
    const ProfileManagerModel& model = deps_.model;
    // The current row is remembered and reselected below only while it is still in range. Example:
    // with the current row at 3 and the list shrunk to 3 rows, no row is reselected.
    const int selected = list_->currentRow();
    list_->setRowCount(model.rowCount());
    for (int row = 0; row < model.rowCount(); ++row) {
        auto* mark = new QTableWidgetItem();
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        // Only the row equal to activeRow is ticked. An activeRow of -1 leaves every row unticked.
        mark->setCheckState(row == model.activeRow() ? Qt::Checked : Qt::Unchecked);
        list_->setItem(row, 0, mark);
        const ProfileRowText columns = model.rowText(row);
        auto* name = new QTableWidgetItem(qs(columns.name));
        auto* folder = new QTableWidgetItem(qs(columns.folder));
        // The whole path, for a folder too long for its column.
        folder->setToolTip(app::qtPath(model.rows()[static_cast<std::size_t>(row)]));
        list_->setItem(row, 1, name);
        list_->setItem(row, 2, folder);
    }
    if (selected >= 0 && selected < model.rowCount()) {
        list_->selectRow(selected);
    }
    showDeletable();
    // Apply is enabled only while the model reports unapplied changes.
    Control(kApply)->setEnabled(model.unappliedChanges());
    refreshing_ = false;
}

void CKeyweave_DlgProfile::showDeletable() {
    const bool selected = !list_->selectedItems().isEmpty();
    // Delete needs both a selected row and the model's consent for that row.
    Control(kDelete)->setEnabled(selected && deps_.model.CanDelete(list_->currentRow()));
}

void CKeyweave_DlgProfile::New() {
    // Offers an "fwc" file in the data folder under the default new-profile name. An empty result
    // means the user cancelled.
    const std::filesystem::path file =
        deps_.files.chooseSaveFile({"fwc", deps_.language.text(text_keys::FILTER_PROFILE_FILES),
                                    deps_.dataFolder, deps_.language.text(text_keys::PROFILE_NEW)});
    if (file.empty()) {
        return;
    }
    // Any result other than 1 shows the failure message. The table is refreshed in either case.
    if (deps_.model.New(file) != 1) {
        deps_.prompter.showMessage(deps_.language.text(text_keys::PROFILE_NEW_FAILED));
    }
    Refresh();
}

void CKeyweave_DlgProfile::Load() {
    const std::filesystem::path file = deps_.files.chooseOpenFile(
        {"fwc", deps_.language.text(text_keys::FILTER_PROFILE_FILES), deps_.dataFolder, {}});
    if (file.empty()) {
        return;
    }
    // Load's result is not checked. Refresh then shows whatever rows the model now holds.
    deps_.model.Load(file);
    Refresh();
}

void CKeyweave_DlgProfile::Delete() {
    const int row = list_->currentRow();
    // currentRow can stay set after the selection is cleared, so both conditions are checked.
    if (row < 0 || list_->selectedItems().isEmpty()) {
        return;
    }
    deps_.model.Delete(row);
    list_->clearSelection();
    Refresh();
}

void CKeyweave_DlgProfile::Apply() {
    deps_.model.Apply();
    // The applied callback is optional and runs only when one is set.
    if (deps_.applied) {
        deps_.applied();
    }
    Refresh();
}

} // namespace kw::gui
