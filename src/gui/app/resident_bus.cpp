/*
 * CResidentBus takes the well-known name and registers one object that exports the scriptable
 * slots and signals of CKeyweaveBusInterface. Each slot checks its arguments and then passes the
 * call to the handlers given to Start. A handler's BusCallError becomes a D-Bus error reply only
 * when its name is non-empty.
 */
#include "gui/app/resident_bus.h"

#include <QDBusConnectionInterface>

namespace kw::app {

namespace {

const QString kErrorPrefix = QStringLiteral("org.example.keyweave.Keyweave1.Error.");

BusCallError invalid(const QString& message) {
    return {kErrorPrefix + QStringLiteral("InvalidArgument"), message};
}

// Each half of a character outside the Basic Multilingual Plane is a surrogate, so such characters
// are refused, as are controls such as newline or tab.
bool isText(const QString& text) {
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control || c.isSurrogate()) {
            return false;
        }
    }
    return true;
}

} // namespace

int CKeyweaveBusInterface::GetActiveProfile() {
    // An unset handler answers -1, the same as an unknown profile.
    return handlers_.activeProfile ? handlers_.activeProfile() : -1;
}

void CKeyweaveBusInterface::SetActiveProfile(int profile) {
    if (profile < 0 || profile > 2) {
        reply(invalid(QStringLiteral("the profile is 0, 1 or 2")));
        return;
    }
    reply(handlers_.setActiveProfile(profile));
}

void CKeyweaveBusInterface::WindowActivated(const QString& appId, const QString& title) {
    // Limits count UTF-8 bytes, not characters: for example, 200 three-byte characters make 600
    // bytes.
    if (appId.toUtf8().size() > kBusAppIdMaxBytes || title.toUtf8().size() > kBusTitleMaxBytes) {
        reply(invalid(QStringLiteral("the application id is at most %1 bytes and the title %2")
                          .arg(kBusAppIdMaxBytes)
                          .arg(kBusTitleMaxBytes)));
        return;
    }
    if (!isText(appId) || !isText(title)) {
        reply(invalid(QStringLiteral("the application id and the title are text without "
                                     "control characters")));
        return;
    }
    // message().service() is the unique bus name of the caller whose call is being served.
    reply(handlers_.windowActivated(message().service(), appId, title));
}

void CKeyweaveBusInterface::reply(const BusCallError& error) {
    // When a slot is called directly from C++, calledFromDBus() is false and the error is dropped.
    if (!error.name.isEmpty() && calledFromDBus()) {
        sendErrorReply(error.name, error.message);
    }
}

CResidentBus::CResidentBus(QDBusConnection connection, QObject* parent)
    : QObject(parent), connection_(std::move(connection)) {}

CResidentBus::~CResidentBus() {
    if (registered_) {
        connection_.unregisterObject(kBusPath);
        connection_.unregisterService(kBusName);
    }
}

bool CResidentBus::Start(ResidentBusHandlers handlers) {
    if (registered_ || !connection_.isConnected()) {
        return registered_;
    }
    // The interface object is a child of this object, so it stays alive even if the registration
    // below fails.
    keyweave_ = new CKeyweaveBusInterface(std::move(handlers), this);
    // One program per user holds the name; a second one (tests, another
    // build) goes without rather than taking it over.
    if (!connection_.registerService(kBusName)) {
        return false;
    }
    registered_ = AddInterface(kBusInterface, keyweave_);
    if (!registered_) {
        connection_.unregisterService(kBusName);
    }
    return registered_;
}

bool CResidentBus::AddInterface(const QString& interfaceName, QObject* object) {
    return connection_.registerObject(kBusPath, interfaceName, object,
                                      QDBusConnection::ExportScriptableSlots |
                                          QDBusConnection::ExportScriptableSignals);
}

void CResidentBus::NotifyActiveProfile(int profile) {
    if (registered_) {
        emit keyweave_->ActiveProfileChanged(profile);
    }
}

} // namespace kw::app
