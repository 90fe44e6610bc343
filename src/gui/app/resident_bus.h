#pragma once
// The resident program on the session bus: the well-known name after the
// desktop id, one object, and interfaces whose names carry their version.
// Keyweave1 gets and sets the active profile, tells when it changed, and
// takes the window in front from the KWin script and the GNOME Shell
// extension, the only door they use. Every argument is checked; a bad call
// gets a D-Bus error, never more.

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

namespace kw::app {

inline constexpr char kBusName[] = "org.example.keyweave.Keyweave";
inline constexpr char kBusPath[] = "/org/example/keyweave/Keyweave";
inline constexpr char kBusInterface[] = "org.example.keyweave.Keyweave1";
// What a caller may send: an application id and a title as desktops show them.
inline constexpr int kBusAppIdMaxBytes = 255;
inline constexpr int kBusTitleMaxBytes = 4096;

// What Keyweave1 does; each call runs on the window's thread. An empty error
// name is success.
struct BusCallError {
    QString name; // "org.example.keyweave.Keyweave1.Error.<What>"
    QString message;
};
struct ResidentBusHandlers {
    std::function<int()> activeProfile; // -1 when not known
    std::function<BusCallError(int profile)> setActiveProfile;
    // `sender` is the caller's unique name.
    std::function<BusCallError(const QString& sender, const QString& appId, const QString& title)>
        windowActivated;
};

// The Keyweave1 interface's object; its slots are the bus methods.
class CKeyweaveBusInterface : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.example.keyweave.Keyweave1")
public:
    explicit CKeyweaveBusInterface(ResidentBusHandlers handlers, QObject* parent = nullptr)
        : QObject(parent), handlers_(std::move(handlers)) {}

public slots:
    Q_SCRIPTABLE int GetActiveProfile();
    Q_SCRIPTABLE void SetActiveProfile(int profile);
    Q_SCRIPTABLE void WindowActivated(const QString& appId, const QString& title);

signals:
    Q_SCRIPTABLE void ActiveProfileChanged(int profile);

private:
    void reply(const BusCallError& error);

    ResidentBusHandlers handlers_;
};

class CResidentBus : public QObject {
    Q_OBJECT
public:
    // The session bus, or another connection (tests).
    explicit CResidentBus(QDBusConnection connection = QDBusConnection::sessionBus(),
                          QObject* parent = nullptr);
    ~CResidentBus() override;

    // Takes the name and exports Keyweave1. False when there is no session
    // bus or another program holds the name; the program works on without.
    bool Start(ResidentBusHandlers handlers);
    bool IsRegistered() const { return registered_; }
    // Another versioned interface on the same object (the lights' rules, for one).
    bool AddInterface(const QString& interfaceName, QObject* object);
    QDBusConnection& Connection() { return connection_; }
    // Keyweave1's ActiveProfileChanged.
    void NotifyActiveProfile(int profile);

private:
    QDBusConnection connection_;
    CKeyweaveBusInterface* keyweave_ = nullptr;
    bool registered_ = false;
};

} // namespace kw::app
