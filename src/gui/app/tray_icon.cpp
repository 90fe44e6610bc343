/*
 * Keeps the menu, the wanted icon and the tooltip even while no tray exists. The QSystemTrayIcon
 * is created only when availability reports a tray, and a timer retries every kTrayCheckMs until
 * then. Each menu action carries its command id as data, which decides what it emits, where items
 * are inserted and which item is the default.
 */
#include "gui/app/tray_icon.h"

#include "gui/app/shell_actions.h"

namespace kw::app {

namespace {

// Longer tooltips are cut, as the notification area keeps 127 characters.
constexpr qsizetype kTooltipLimit = 127;

} // namespace

CTrayIcon::CTrayIcon(std::filesystem::path skinsFolder, QObject* parent)
    : QObject(parent), skinsFolder_(std::move(skinsFolder)), menu_(std::make_unique<QMenu>()) {
    // The built-in texts only show when the language file has none.
    addCommand(kCommandOpen)->setText(QStringLiteral("&Open"));
    addCommand(kCommandAbout)->setText(QStringLiteral("&About"));
    addCommand(kCommandAutostart)->setCheckable(true);
    addCommand(kCommandExit)->setText(QStringLiteral("E&xit"));
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { PreparedMenu(); });
    trayCheck_.setInterval(kTrayCheckMs);
    connect(&trayCheck_, &QTimer::timeout, this, &CTrayIcon::CheckTray);
}

CTrayIcon::~CTrayIcon() {
    Remove();
}

QAction* CTrayIcon::addCommand(int id) {
    QAction* action = menu_->addAction(QString());
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
    return action;
}

QAction* CTrayIcon::AddItem() {
    QAction* exit = nullptr;
    for (QAction* action : menu_->actions()) {
        // If no action carries kCommandExit, exit stays null and insertAction appends the item at
        // the end.
        if (action->data().toInt() == kCommandExit) {
            exit = action;
        }
    }
    auto* item = new QAction(menu_.get());
    menu_->insertAction(exit, item);
    return item;
}

QString CTrayIcon::IconFile(int iconId) {
    switch (iconId) {
    case 141:
        return QStringLiteral("tray_present.png");
    case 142:
        return QStringLiteral("tray_event.png");
    default:
        return QStringLiteral("tray_absent.png");
    }
}

bool CTrayIcon::Create(const QString& tooltip, int iconId) {
    tooltip_ = tooltip.left(kTooltipLimit);
    iconId_ = iconId;
    // While the icon is already created, this updates only the stored tooltip and icon id, not the
    // icon on show.
    if (created_ || addIcon()) {
        return true;
    }
    // A panel that starts later (the session's autostart ran first) or
    // restarts gets the icon then; the check costs a look at a cached window id.
    trayCheck_.start();
    return false;
}

void CTrayIcon::CheckTray() {
    if (!created_ && addIcon()) {
        trayCheck_.stop();
    }
}

bool CTrayIcon::addIcon() {
    if (!available_()) {
        return false;
    }
    // The tray adds the icon again by itself when the panel restarts.
    icon_ = std::make_unique<QSystemTrayIcon>();
    // The file name comes from IconFile, so any id other than 141 or 142 shows the absent image.
    icon_->setIcon(QIcon(qtPath(skinsFolder_ / IconFile(iconId_).toStdString())));
    icon_->setToolTip(tooltip_);
    icon_->setContextMenu(menu_.get());
    connect(icon_.get(), &QSystemTrayIcon::activated, this, &CTrayIcon::HandleActivation);
    icon_->show();
    created_ = true;
    return true;
}

void CTrayIcon::SetTooltip(const QString& tooltip) {
    tooltip_ = tooltip.left(kTooltipLimit);
    if (created_) {
        icon_->setToolTip(tooltip_);
    }
}

void CTrayIcon::SetIcon(int iconId) {
    iconId_ = iconId;
    if (created_) {
        icon_->setIcon(QIcon(qtPath(skinsFolder_ / IconFile(iconId).toStdString())));
    }
}

void CTrayIcon::Remove() {
    trayCheck_.stop();
    if (created_) {
        icon_->hide();
        icon_.reset();
        created_ = false;
    }
}

int CTrayIcon::defaultOrFirstCommand() const {
    // With no default set, the first action's id is used, which is Open because the constructor
    // adds it first.
    return defaultCommand_ != 0 ? defaultCommand_ : menu_->actions().front()->data().toInt();
}

QMenu& CTrayIcon::PreparedMenu() {
    if (prepare_) {
        prepare_(*menu_);
    }
    for (const MenuPreparation& prepare : extraPrepare_) {
        prepare(*menu_);
    }
    const int chosen = defaultOrFirstCommand();
    for (QAction* action : menu_->actions()) {
        QFont font = action->font();
        // Every action's font is set again, so the previous default loses its bold when the
        // default changes.
        font.setBold(action->data().toInt() == chosen);
        action->setFont(font);
        if (action->data().toInt() == chosen) {
            menu_->setDefaultAction(action);
        }
    }
    return *menu_;
}

void CTrayIcon::HandleActivation(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::DoubleClick) {
        emit command(defaultOrFirstCommand());
    }
}

} // namespace kw::app
