#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace kaplo::test {

// A D-Bus session bus of this test's own, from a dbus-daemon started for it and stopped with it. Tests
// that own well-known names (such as the notification service) run in parallel without meeting.
class PrivateSessionBus {
public:
    enum class Activation {
        standard,  // services the system installed start when first asked for, as on a desktop
        none,  // only what a test starts itself answers
    };

    explicit PrivateSessionBus(Activation activation = Activation::standard);
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // False when dbus-daemon could not be started.
    [[nodiscard]] bool isRunning() const { return !address_.isEmpty(); }
    // What DBUS_SESSION_BUS_ADDRESS names for a client of this bus.
    [[nodiscard]] const QString& address() const { return address_; }
    // A new connection to the bus under `name`, so that one test can be two peers.
    [[nodiscard]] QDBusConnection connect(const QString& name);

private:
    QTemporaryDir configFolder_;
    QProcess daemon_;
    QString address_;
    QStringList connectionNames_;
};

}  // namespace kaplo::test
