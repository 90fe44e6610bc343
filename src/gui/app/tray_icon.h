#pragma once
// The notification-area icon: the keyboard's state as an image (absent,
// present, event), a menu of Open, About, Start with my session and Exit
// re-texted from the language file each time before it shows, and a double
// click that opens the window.
// Where the desktop has no tray the icon stays absent and the program works
// on; it is added as soon as a tray appears (a panel that starts after the
// program, or restarts).

#include <QMenu>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace kw::app {

inline constexpr int kTrayIconId = 140;
inline constexpr int kCommandOpen = 32771;
inline constexpr int kCommandAbout = 32773;
inline constexpr int kCommandExit = 32774;
// A check item: the program starts with the user's session.
inline constexpr int kCommandAutostart = 32790;

class CTrayIcon : public QObject {
    Q_OBJECT
public:
    // Called with the menu before it shows.
    using MenuPreparation = std::function<void(QMenu& menu)>;
    // Whether the desktop shows a tray now.
    using Availability = std::function<bool()>;
    // How often a missing tray is looked for again.
    static constexpr int kTrayCheckMs = 3000;

    // Icons are looked for in `skinsFolder`: 128 absent, 141 present, 142 event.
    explicit CTrayIcon(std::filesystem::path skinsFolder, QObject* parent = nullptr);
    ~CTrayIcon() override;

    // False (and nothing shown) when the desktop has no notification area;
    // the icon is then added when one appears, with the icon and tooltip set
    // meanwhile, until Remove.
    bool Create(const QString& tooltip, int iconId);
    bool IsCreated() const { return created_; }
    // The icon is there and the desktop still shows a tray to carry it: a
    // hidden window can be found again.
    bool IsShown() const { return created_ && available_(); }
    // Looks for a tray now (the timer does it every kTrayCheckMs while there is none).
    void CheckTray();
    // Replaces how the tray is looked for (tests; the default asks Qt).
    void SetAvailability(Availability available) { available_ = std::move(available); }
    // Shown at once while created, kept for a later creation otherwise.
    void SetIcon(int iconId);
    void Remove();
    void SetDefaultCommand(int command) { defaultCommand_ = command; }
    void SetMenuPreparation(MenuPreparation prepare) { prepare_ = std::move(prepare); }
    // Another component's item, placed before Exit; it handles its own
    // clicks. Its preparation runs after the window's, each time the menu shows.
    QAction* AddItem();
    void AddMenuPreparation(MenuPreparation prepare) {
        extraPrepare_.push_back(std::move(prepare));
    }

    // The pop-up as it shows: prepared, the default item set and bold.
    QMenu& PreparedMenu();
    // What a click of the given kind on the icon does.
    void HandleActivation(QSystemTrayIcon::ActivationReason reason);
    QString Tooltip() const { return tooltip_; }
    // A new tooltip, cut as Create cuts it; shown at once while created.
    void SetTooltip(const QString& tooltip);

    static QString IconFile(int iconId);

signals:
    // A menu command or the double click's command, on the UI thread.
    void command(int id);

private:
    QAction* addCommand(int id);
    int defaultOrFirstCommand() const;
    bool addIcon();

    std::filesystem::path skinsFolder_;
    std::unique_ptr<QMenu> menu_;
    std::unique_ptr<QSystemTrayIcon> icon_;
    QString tooltip_;
    MenuPreparation prepare_;
    Availability available_ = &QSystemTrayIcon::isSystemTrayAvailable;
    QTimer trayCheck_;
    int iconId_ = 128;
    std::vector<MenuPreparation> extraPrepare_;
    int defaultCommand_ = 0;
    bool created_ = false;
};

} // namespace kw::app
