#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>

namespace kaplo::test {

// A D-Bus session bus of this test's own, from a dbus-daemon started for it and stopped with it. Tests
// that own well-known names (such as the notification service) run in parallel without meeting.
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

    // False when dbus-daemon could not be started.
    [[nodiscard]] bool isRunning() const { return !address_.isEmpty(); }
    // A new connection to the bus under `name`, so that one test can be two peers.
    [[nodiscard]] QDBusConnection connect(const QString& name);

private:
    QProcess daemon_;
    QString address_;
    QStringList connectionNames_;
};

}  // namespace kaplo::test
