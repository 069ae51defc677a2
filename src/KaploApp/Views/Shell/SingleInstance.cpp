#include "Views/Shell/SingleInstance.h"

#include "Storage/MailDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

namespace kaplo {

namespace {

constexpr int connectTimeoutMs = 1000;
constexpr int writeTimeoutMs = 2000;
// A launch hands over a few links; anything longer is not from Fennowick and is dropped.
constexpr qint64 maximumMessageBytes = 64 * 1024;

// Invite links of our own scheme, mail links, which the desktop hands to its mail program, and message
// files on this computer, which it hands over as paths or file: addresses.
bool isIncomingLink(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("fennowick"), Qt::CaseInsensitive) == 0
        || url.scheme().compare(QLatin1String("mailto"), Qt::CaseInsensitive) == 0
        || (url.isLocalFile() && url.host().isEmpty());
}

// An argument as a link: a path (an argument without a scheme that is no option) names a file,
// relative to the folder the program was started in; the instance it is handed to may run in another.
QUrl argumentLink(const QString& argument)
{
    const QUrl url(argument, QUrl::StrictMode);
    if (url.isValid() && !url.scheme().isEmpty())
        return url;
    if (argument.isEmpty() || argument.startsWith(u'-'))
        return {};
    return QUrl::fromLocalFile(QFileInfo(argument).absoluteFilePath());
}

// QLockFile keeps the system's reason for a lock it could not write to itself. Writing a file of the
// same kind beside it finds that reason again: the errno of the write, 0 when it succeeded now.
int lockWriteError(const QString& lockPath)
{
    const QByteArray probePath
        = QFile::encodeName(lockPath + QStringLiteral(".probe-%1").arg(QCoreApplication::applicationPid()));
    const int probe = ::open(probePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (probe < 0)
        return errno;
    // About what QLockFile writes: the process, the host and the program's name.
    const QByteArray contents(256, '\n');
    const ssize_t written = ::write(probe, contents.constData(), static_cast<size_t>(contents.size()));
    const int error = written < 0 ? errno : 0;
    ::close(probe);
    ::unlink(probePath.constData());
    return error;
}

MailDatabaseError lockFailureOf(int error, const QString& lockPath)
{
    const QString folder = QFileInfo(lockPath).absolutePath();
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return MailDatabaseError(MailDatabaseError::Code::diskFull,
            QString::fromLocal8Bit(std::strerror(error)), fileSystemFreeSpace(folder));
    case EROFS:
        return MailDatabaseError(MailDatabaseError::Code::openFailed,
            QCoreApplication::translate("kaplo::SingleInstance", "its folder %1 is on a read-only disk.")
                .arg(folder));
    case EACCES:
    case EPERM:
        return MailDatabaseError(MailDatabaseError::Code::openFailed,
            QCoreApplication::translate("kaplo::SingleInstance", "Fennowick may not write to its folder %1.")
                .arg(folder));
    default:
        return MailDatabaseError(MailDatabaseError::Code::openFailed,
            QCoreApplication::translate(
                "kaplo::SingleInstance", "its lock file %1 could not be written (%2).")
                .arg(QDir::toNativeSeparators(lockPath),
                    error == 0 ? QCoreApplication::translate("kaplo::SingleInstance", "no reason given")
                               : QString::fromLocal8Bit(std::strerror(error))));
    }
}

}  // namespace

QList<QUrl> incomingLinks(const QStringList& arguments)
{
    QList<QUrl> links;
    for (const QString& argument : arguments) {
        const QUrl url = argumentLink(argument);
        if (url.isValid() && isIncomingLink(url))
            links.append(url);
    }
    return links;
}

SingleInstance::SingleInstance(QString serverPath, QString lockPath, QObject* parent)
    : QObject(parent)
    , m_serverPath(std::move(serverPath))
    , m_lockPath(std::move(lockPath))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerPath()
{
    // The runtime folder is the user's own (mode 0700); Qt makes a private one when the desktop set none.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation))
        .filePath(QStringLiteral("fennowick.socket"));
}

QString SingleInstance::defaultLockPath()
{
    return QFileInfo(MailDatabase::defaultDatabasePath()).dir().filePath(QStringLiteral("fennowick.lock"));
}

QString SingleInstance::heldElsewhereMessage()
{
    return tr("Fennowick is already running with this mail cache in another session. Quit it "
              "there first: two copies must not write to one cache.");
}

SingleInstance::Role SingleInstance::claim(const QList<QUrl>& links)
{
    // The data folder is made as the cache makes it, its owner's alone.
    const QString dataFolder = QFileInfo(m_lockPath).absolutePath();
    QDir().mkpath(QFileInfo(dataFolder).absolutePath());
    QDir().mkdir(dataFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_lock = std::make_unique<QLockFile>(m_lockPath);
    // An instance holds the lock for its whole life; only one whose process is gone left it stale.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return forward(links) ? Role::forwarded : Role::elsewhere;
        m_lockFailure = lockFailureOf(lockWriteError(m_lockPath), m_lockPath);
        return Role::unwritable;
    }
    if (listen())
        return Role::primary;
    if (forward(links))
        return Role::forwarded;
    // Nobody answers on the socket: an instance that ended left it behind.
    QLocalServer::removeServer(m_serverPath);
    listen();
    return Role::primary;
}

bool SingleInstance::listen()
{
    // No socket options: with them Qt replaces a socket that exists, so a second instance would
    // take over from the first. The runtime folder keeps the socket the user's alone.
    auto server = std::make_unique<QLocalServer>(this);
    if (!server->listen(m_serverPath))
        return false;
    connect(server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection())
            receive(socket);
    });
    m_server = server.release();
    return true;
}

bool SingleInstance::forward(const QList<QUrl>& links) const
{
    QLocalSocket socket;
    socket.connectToServer(m_serverPath);
    if (!socket.waitForConnected(connectTimeoutMs))
        return false;
    QByteArray message;
    for (const QUrl& link : links)
        message += link.toEncoded() + '\n';
    socket.write(message);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(writeTimeoutMs);
    return true;
}

void SingleInstance::receive(QLocalSocket* socket)
{
    socket->setParent(this);
    auto received = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [socket, received] {
        *received += socket->readAll();
        if (received->size() > maximumMessageBytes)
            socket->abort();
    });
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, received] {
        *received += socket->readAll();
        socket->deleteLater();
        if (received->size() > maximumMessageBytes)
            return;
        QList<QUrl> links;
        for (const QByteArray& line : received->split('\n')) {
            const QUrl url = QUrl::fromEncoded(line.trimmed(), QUrl::StrictMode);
            if (url.isValid() && isIncomingLink(url))
                links.append(url);
        }
        Q_EMIT activated(links);
    });
}

}  // namespace kaplo
