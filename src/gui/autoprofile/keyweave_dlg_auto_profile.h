#pragma once
// "Automatic profiles": the rules in order with add, save, remove and move,
// what happens when no rule matches, the on/off switch, and a line with the
// application now in front as the focus source sees it, with "Add a rule for
// it", so nobody has to guess an application id. Every change is stored and
// taken at once; a rule the rules refuse is said why, in the dialog.

#include "core/base/prompter.h"
#include "core/skin/language.h"
#include "gui/autoprofile/auto_profile_switcher.h"
#include "gui/skin/base_dialog.h"
#include "gui/skin/png_button.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <map>

namespace kw::gui {

namespace autoprofile {
inline constexpr int kClose = 1;
inline constexpr int kList = 1007;
inline constexpr int kTitleText = 1250;
inline constexpr int kUp = 1301;
inline constexpr int kDown = 1302;
inline constexpr int kDelete = 1303;
inline constexpr int kAdd = 1304;
inline constexpr int kSave = 1305;
inline constexpr int kAddForFocus = 1306;
inline constexpr int kEnabled = 1307;
inline constexpr int kAppEdit = 1308;
inline constexpr int kPatternEdit = 1309;
inline constexpr int kProfileCombo = 1310;
inline constexpr int kFocusText = 1311;
inline constexpr int kNoRuleCombo = 1312;
inline constexpr int kNoRuleText = 1313;
inline constexpr int kMessage = 1314;
} // namespace autoprofile

struct AutoProfileDialogDependencies {
    CAutoProfileSwitcher& switcher;
    const Language& language;
    Prompter& prompter;
};

class CKeyweave_DlgAutoProfile : public CBaseDialog {
    Q_OBJECT
public:
    CKeyweave_DlgAutoProfile(QWidget* parent, std::filesystem::path skinIniFile,
                             AutoProfileDialogDependencies dependencies, FatalExit fatalExit);

    // Loads the skin and its pictures and places the controls; false after
    // the fatal exit was called for a missing picture.
    bool Initialise();
    QWidget* Control(int id) const;
    QTableWidget& List() const { return *list_; }
    // The line under the list: why a rule was refused, or what was skipped.
    QString Message() const { return message_->text(); }

    // The actions behind the controls; false when refused (the message says why).
    bool AddRule();
    bool SaveRule();
    bool DeleteRule();
    bool MoveRule(int delta);
    // Fills the form with the application in front.
    void TakeFocusedApplication();
    void SetEnabled(bool enabled);
    void SetNoRuleChoice(int comboIndex); // 0: stay, 1..3: profile 0..2

private:
    CPngButton& addButton(int id, std::string_view key, const std::array<QImage, 3>& faces);
    void refresh();
    void refreshFocus();
    void fillForm(int row);
    std::optional<AutoProfileRule> formRule();
    bool store(const AutoProfileSettings& settings);
    void say(std::string_view key);
    QString text(std::string_view key) const;
    QString profileName(int profile) const;

    AutoProfileDialogDependencies deps_;
    FatalExit fatalExit_;
    std::map<int, QWidget*> controls_;
    QTableWidget* list_ = nullptr;
    QCheckBox* enabled_ = nullptr;
    QLineEdit* app_ = nullptr;
    QLineEdit* pattern_ = nullptr;
    QComboBox* profile_ = nullptr;
    QComboBox* noRule_ = nullptr;
    QLabel* focus_ = nullptr;
    QLabel* message_ = nullptr;
    bool refreshing_ = false;
};

} // namespace kw::gui
