#include "support/OwnDovecot.h"

#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTcpSocket>

#include <chrono>
#include <thread>

namespace kaplo::test {

namespace {

bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(60'000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

QString serverScript()
{
    return QDir::cleanPath(testDataPath(QStringLiteral("../support/servers/dovecot.sh")));
}

bool listens(const DovecotServer& server)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), server.imapPort);
    return socket.waitForConnected(1000);
}

// Polls until the port's state is `listening`, for up to 30 s.
bool waitUntilListening(const DovecotServer& server, bool listening)
{
    for (int attempt = 0; attempt < 300; ++attempt) {
        if (listens(server) == listening)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

}  // namespace

OwnDovecot::OwnDovecot()
{
    // The shared servers' certificate authority signs this one's certificate too, so that the tests'
    // transports trust it; the script makes no new one where it finds them.
    const QDir sharedTLS = QFileInfo(testCertificates().caPath).dir();
    QDir(stateDir_.path()).mkpath(QStringLiteral("tls"));
    for (const QString& name : sharedTLS.entryList(QDir::Files))
        QFile::copy(sharedTLS.filePath(name), stateDir_.filePath(QStringLiteral("tls/") + name));
    if (!run(QStringLiteral("bash"), { serverScript(), QStringLiteral("start"), stateDir_.path() }))
        return;
    QFile environment(stateDir_.filePath(QStringLiteral("dovecot.env")));
    if (!environment.open(QIODevice::ReadOnly))
        return;
    QHash<QString, QString> values;
    while (!environment.atEnd()) {
        const QString line = QString::fromUtf8(environment.readLine()).trimmed();
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    DovecotServer server;
    server.host = values.value(QStringLiteral("FENNOWICK_IMAP_HOST"));
    server.imapPort = values.value(QStringLiteral("FENNOWICK_IMAP_PORT")).toUShort();
    server.imapsPort = values.value(QStringLiteral("FENNOWICK_IMAPS_PORT")).toUShort();
    server.user = values.value(QStringLiteral("FENNOWICK_IMAP_USER"));
    server.password = values.value(QStringLiteral("FENNOWICK_IMAP_PASSWORD"));
    server.mailRoot = values.value(QStringLiteral("FENNOWICK_IMAP_MAIL_ROOT"));
    server.configPath = values.value(QStringLiteral("FENNOWICK_DOVECOT_CONF"));
    if (server.imapPort != 0)
        server_ = server;
}

OwnDovecot::~OwnDovecot()
{
    run(QStringLiteral("bash"), { serverScript(), QStringLiteral("stop"), stateDir_.path() });
}

bool OwnDovecot::stop()
{
    if (!server_
        || !run(
            QStringLiteral("dovecot"), { QStringLiteral("-c"), server_->configPath, QStringLiteral("stop") }))
        return false;
    // The master removes its pid file as it ends; a start before that would find it still running.
    const QString pidFile = QFileInfo(server_->configPath).dir().filePath(QStringLiteral("run/master.pid"));
    for (int attempt = 0; attempt < 300 && QFile::exists(pidFile); ++attempt)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return !QFile::exists(pidFile) && waitUntilListening(*server_, false);
}

bool OwnDovecot::start()
{
    return server_ && run(QStringLiteral("dovecot"), { QStringLiteral("-c"), server_->configPath })
        && waitUntilListening(*server_, true);
}

}  // namespace kaplo::test
