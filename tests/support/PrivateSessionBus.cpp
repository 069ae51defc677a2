#include "support/PrivateSessionBus.h"

namespace kaplo::test {

PrivateSessionBus::PrivateSessionBus()
{
    daemon_.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1") });
    if (!daemon_.waitForStarted(5000))
        return;
    while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) { }
    address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
}

PrivateSessionBus::~PrivateSessionBus()
{
    for (const QString& name : std::as_const(connectionNames_))
        QDBusConnection::disconnectFromBus(name);
    if (daemon_.state() != QProcess::NotRunning) {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
}

QDBusConnection PrivateSessionBus::connect(const QString& name)
{
    // Connection names are process-wide; the daemon's address keeps two buses' connections apart.
    const QString uniqueName = name + QLatin1Char('@') + address_;
    connectionNames_.append(uniqueName);
    return QDBusConnection::connectToBus(address_, uniqueName);
}

}  // namespace kaplo::test
