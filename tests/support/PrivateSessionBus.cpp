#include "support/PrivateSessionBus.h"

#include <QFile>

namespace kaplo::test {

namespace {

// The session bus's own rules without the folders of installed services.
const char* const configWithoutActivation
    = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

}  // namespace

PrivateSessionBus::PrivateSessionBus(Activation activation)
{
    QStringList arguments { QStringLiteral("--nofork"), QStringLiteral("--print-address=1") };
    if (activation == Activation::none) {
        QFile config(configFolder_.filePath(QStringLiteral("session.conf")));
        if (!config.open(QIODevice::WriteOnly) || config.write(configWithoutActivation) < 0)
            return;
        arguments.prepend(QStringLiteral("--config-file=") + config.fileName());
    } else {
        arguments.prepend(QStringLiteral("--session"));
    }
    daemon_.start(QStringLiteral("dbus-daemon"), arguments);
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
