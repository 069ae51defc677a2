#include "support/TestServers.h"

#include "IMAP/IMAPConnection.h"
#include "support/Maildir.h"
#include "support/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUuid>

#include <stdexcept>

namespace kaplo::test {

namespace {

QString environmentValue(const char* name)
{
    return qEnvironmentVariable(name);
}

QSslKey readKey(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read test key " + path.toStdString());
    return QSslKey(&file, QSsl::Rsa);
}

std::pair<QSslCertificate, QSslKey> readPair(const QString& certificatePath, const QString& keyPath)
{
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(certificatePath);
    if (certificates.isEmpty())
        throw std::runtime_error("cannot read test certificate " + certificatePath.toStdString());
    return { certificates.first(), readKey(keyPath) };
}

TestCertificates certificatesFromLines(const QByteArray& lines)
{
    QHash<QString, QString> values;
    for (const QByteArray& line : lines.split('\n')) {
        const qsizetype equals = line.indexOf('=');
        if (equals > 0)
            values.insert(QString::fromUtf8(line.left(equals)), QString::fromUtf8(line.mid(equals + 1)));
    }
    return { values.value("FENNOWICK_TEST_CA"), values.value("FENNOWICK_TEST_SERVER_CERT"),
        values.value("FENNOWICK_TEST_SERVER_KEY"), values.value("FENNOWICK_TEST_WRONG_HOST_CERT"),
        values.value("FENNOWICK_TEST_WRONG_HOST_KEY") };
}

TestCertificates makeCertificates()
{
    static QTemporaryDir directory;
    QProcess script;
    script.start(QStringLiteral("bash"),
        { testDataPath(QStringLiteral("../support/make-test-ca.sh")), directory.path() });
    if (!script.waitForFinished(60000) || script.exitCode() != 0)
        throw std::runtime_error("make-test-ca.sh failed: " + script.readAllStandardError().toStdString());
    return certificatesFromLines(script.readAllStandardOutput());
}

}  // namespace

QList<QSslCertificate> TestCertificates::authority() const
{
    return QSslCertificate::fromPath(caPath);
}

std::pair<QSslCertificate, QSslKey> TestCertificates::server() const
{
    return readPair(serverCertPath, serverKeyPath);
}

std::pair<QSslCertificate, QSslKey> TestCertificates::wrongHost() const
{
    return readPair(wrongHostCertPath, wrongHostKeyPath);
}

const TestCertificates& testCertificates()
{
    static const TestCertificates certificates = [] {
        const QString ca = environmentValue("FENNOWICK_TEST_CA");
        const QString server = environmentValue("FENNOWICK_TEST_SERVER_CERT");
        if (ca.isEmpty() || server.isEmpty())
            return makeCertificates();
        return TestCertificates { ca, server, environmentValue("FENNOWICK_TEST_SERVER_KEY"),
            environmentValue("FENNOWICK_TEST_WRONG_HOST_CERT"),
            environmentValue("FENNOWICK_TEST_WRONG_HOST_KEY") };
    }();
    return certificates;
}

std::optional<DovecotServer> DovecotServer::fromEnvironment()
{
    const QString host = environmentValue("FENNOWICK_IMAP_HOST");
    const quint16 imapPort = environmentValue("FENNOWICK_IMAP_PORT").toUShort();
    const quint16 imapsPort = environmentValue("FENNOWICK_IMAPS_PORT").toUShort();
    if (host.isEmpty() || imapPort == 0 || imapsPort == 0)
        return std::nullopt;
    return DovecotServer { host, imapPort, imapsPort, environmentValue("FENNOWICK_IMAP_USER"),
        environmentValue("FENNOWICK_IMAP_PASSWORD"), environmentValue("FENNOWICK_IMAP_TOKEN"),
        environmentValue("FENNOWICK_IMAP_USER2"), environmentValue("FENNOWICK_IMAP_PASSWORD2"),
        environmentValue("FENNOWICK_IMAP_TOKEN2"), environmentValue("FENNOWICK_IMAP_MAIL_ROOT"),
        environmentValue("FENNOWICK_DOVECOT_CONF"), environmentValue("FENNOWICK_IMAP_BASIC_PORT").toUShort(),
        environmentValue("FENNOWICK_IMAP_BASIC_MAIL_ROOT"), environmentValue("FENNOWICK_DOVECOT_BASIC_CONF"),
        environmentValue("FENNOWICK_IMAP_CONDSTORE_PORT").toUShort(),
        environmentValue("FENNOWICK_IMAP_CONDSTORE_MAIL_ROOT"),
        environmentValue("FENNOWICK_DOVECOT_CONDSTORE_CONF") };
}

bool serversRequired()
{
    return environmentValue("FENNOWICK_REQUIRE_SERVERS") == QLatin1String("1");
}

SocketTransportFactory testCATransports()
{
    return socketTransportFactory({ testCertificates().authority() });
}

std::string toString(IMAPServerKind kind)
{
    switch (kind) {
    case IMAPServerKind::dovecot:
        return "Dovecot";
    case IMAPServerKind::dovecotBasic:
        return "DovecotBasic";
    case IMAPServerKind::dovecotCondstore:
        return "DovecotCondstore";
    case IMAPServerKind::cyrus:
        return "Cyrus";
    case IMAPServerKind::cyrusWithoutQRESYNC:
        return "CyrusWithoutQRESYNC";
    }
    return "unknown";
}

std::optional<IMAPTestServer> IMAPTestServer::fromEnvironment(IMAPServerKind kind)
{
    IMAPTestServer server;
    server.kind = kind;
    if (kind == IMAPServerKind::dovecot || kind == IMAPServerKind::dovecotBasic
        || kind == IMAPServerKind::dovecotCondstore) {
        const std::optional<DovecotServer> dovecot = DovecotServer::fromEnvironment();
        if (!dovecot)
            return std::nullopt;
        server.host = dovecot->host;
        server.user = dovecot->user;
        server.password = dovecot->password;
        if (kind == IMAPServerKind::dovecot) {
            server.port = dovecot->imapPort;
            server.hasQRESYNC = server.hasCONDSTORE = server.hasUIDPLUS = true;
            server.usersFile = dovecot->configPath;
            server.mailRoot = dovecot->mailRoot;
        } else if (kind == IMAPServerKind::dovecotBasic) {
            server.port = dovecot->basicImapPort;
            server.usersFile = dovecot->basicConfigPath;
            server.mailRoot = dovecot->basicMailRoot;
        } else {
            server.port = dovecot->condstoreImapPort;
            server.hasCONDSTORE = true;
            server.usersFile = dovecot->condstoreConfigPath;
            server.mailRoot = dovecot->condstoreMailRoot;
        }
    } else {
        const bool withoutQRESYNC = kind == IMAPServerKind::cyrusWithoutQRESYNC;
        server.host = environmentValue("FENNOWICK_CYRUS_HOST");
        server.port
            = environmentValue(withoutQRESYNC ? "FENNOWICK_CYRUS_NOQRESYNC_PORT" : "FENNOWICK_CYRUS_PORT")
                  .toUShort();
        server.user = environmentValue("FENNOWICK_CYRUS_USER");
        server.password = environmentValue("FENNOWICK_CYRUS_PASSWORD");
        server.personalPrefix = QStringLiteral("INBOX.");
        server.hasQRESYNC = !withoutQRESYNC;
        server.hasCONDSTORE = server.hasUIDPLUS = true;
        server.usersFile = environmentValue("FENNOWICK_CYRUS_SASLDB");
    }
    if (server.host.isEmpty() || server.port == 0)
        return std::nullopt;
    return server;
}

TestUser IMAPTestServer::addUser() const
{
    if (!mailRoot.isEmpty())
        return test::addUser(usersFile, mailRoot, port);
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(10);
    TestUser user { QStringLiteral("user-") + suffix, QStringLiteral("pw-") + suffix };
    // Tests add users side by side; the sasldb file takes one writer at a time.
    QProcess saslpasswd;
    saslpasswd.start(QStringLiteral("flock"),
        { usersFile + QStringLiteral(".lock"), QStringLiteral("saslpasswd2"), QStringLiteral("-p"),
            QStringLiteral("-c"), QStringLiteral("-f"), usersFile, QStringLiteral("-u"),
            QStringLiteral("localhost"), user.name });
    saslpasswd.write(user.password.toUtf8());
    saslpasswd.closeWriteChannel();
    if (!saslpasswd.waitForFinished(30000) || saslpasswd.exitCode() != 0)
        throw std::runtime_error("saslpasswd2 failed: " + saslpasswd.readAllStandardError().toStdString());
    // The first sign-in makes the INBOX and its folders.
    IMAPConnection connection(host, port, IMAPSecurityMode::starttls, testCATransports());
    connection.connectAndAuthenticate(user.name, user.password, MailAuthMethod::password);
    connection.disconnect();
    return user;
}

void IMAPTestServer::createFolders(
    const QString& user, const QString& password, const QStringList& names) const
{
    const std::unique_ptr<SocketTransport> transport
        = testCATransports()(host, port, IMAPSecurityMode::plaintext);
    transport->connect(10);
    QByteArray received;
    const auto lineStartingWith = [&](const QByteArray& prefix) {
        for (;;) {
            for (qsizetype end = received.indexOf("\r\n"); end >= 0; end = received.indexOf("\r\n")) {
                const QByteArray line = received.left(end);
                received.remove(0, end + 2);
                if (line.startsWith(prefix))
                    return line;
            }
            received += transport->receive(4096, 10);
        }
    };
    (void)lineStartingWith("* OK");
    QStringList commands { QStringLiteral("LOGIN %1 %2").arg(imapQuoted(user), imapQuoted(password)) };
    for (const QString& name : names)
        commands.append(QStringLiteral("CREATE ") + imapQuoted(name));
    commands.append(QStringLiteral("LOGOUT"));
    for (qsizetype index = 0; index < commands.size(); ++index) {
        const QByteArray tag = 't' + QByteArray::number(index) + ' ';
        transport->send(tag + commands[index].toUtf8() + "\r\n");
        const QByteArray reply = lineStartingWith(tag);
        if (!reply.startsWith(tag + "OK"))
            throw std::runtime_error(commands[index].toStdString() + " failed: " + reply.toStdString());
    }
    transport->close();
}

IMAPSession signIn(const DovecotServer& server, quint16 port, const QString& user, const QString& password,
    IMAPSecurityMode security)
{
    return IMAPSession(std::make_unique<IMAPConnection>(server.host, port, security, testCATransports()),
        user, password, MailAuthMethod::password);
}

IMAPAccount accountOf(const TestUser& user, const DovecotServer& server, quint16 port)
{
    IMAPAccount account;
    account.id = QUuid::createUuid();
    account.displayName = user.name;
    account.emailAddress = user.name + QStringLiteral("@example.com");
    account.host = server.host;
    account.port = port;
    account.security = IMAPSecurityMode::starttls;
    account.username = user.name;
    account.deskID = QStringLiteral("default");
    return account;
}

void addLogin(const QString& configPath, const QString& mailRoot, const TestUser& login)
{
    QFile users(QFileInfo(configPath).absolutePath() + QStringLiteral("/users"));
    if (!users.open(QIODevice::Append))
        throw std::runtime_error("cannot add a test user");
    users.write(QStringLiteral("%1:{PLAIN}%2:%3:%4::%5/%1::\n")
                    .arg(login.name, login.password, qEnvironmentVariable("FENNOWICK_IMAP_MAIL_UID"),
                        qEnvironmentVariable("FENNOWICK_IMAP_MAIL_GID"), mailRoot)
                    .toUtf8());
}

TestUser addUser(const QString& configPath, const QString& mailRoot, quint16 port)
{
    const QString suffix = QUuid::createUuid().toString(QUuid::Id128).left(10);
    TestUser user { QStringLiteral("user-") + suffix, QStringLiteral("pw-") + suffix };
    Maildir(mailRoot, user.name);
    addLogin(configPath, mailRoot, user);
    // Dovecot notices the changed file at its next look, which may not be the next sign-in.
    const bool known = eventually([&] {
        IMAPConnection connection(
            QStringLiteral("localhost"), port, IMAPSecurityMode::starttls, testCATransports());
        bool signedIn = true;
        try {
            connection.connectAndAuthenticate(user.name, user.password, MailAuthMethod::password);
        } catch (const MailError&) {
            signedIn = false;
        }
        connection.disconnect();
        return signedIn;
    });
    if (!known)
        throw std::runtime_error("the test user cannot sign in");
    return user;
}

}  // namespace kaplo::test
