#pragma once

// What the IMAP benchmarks share: the Dovecot they talk to and a bare socket client that sets the floor.

#include "Models/AccountModels.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <QUuid>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace kaplo::bench {

// A plain TCP socket connected to the port on 127.0.0.1.
inline int connectToLoopback(quint16 port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(socket);
        throw std::runtime_error("bare client: cannot connect");
    }
    return socket;
}

// Sends command lines and reads each response up to its tagged completion, without looking further.
class BareClient {
public:
    explicit BareClient(quint16 port)
        : socket_(connectToLoopback(port))
    {
        readUntil("* ", {});
    }
    ~BareClient() { ::close(socket_); }

    // Sends the command and returns how many response bytes came before and with its completion.
    qsizetype run(const QByteArray& command) { return awaitCompletion(send(command)); }

    // Sends the command without waiting and returns its tag, for awaitCompletion().
    QByteArray send(const QByteArray& command)
    {
        QByteArray tag = 'B' + QByteArray::number(++tagCounter_);
        const QByteArray line = tag + ' ' + command + "\r\n";
        if (::send(socket_, line.constData(), line.size(), 0) != line.size())
            throw std::runtime_error("bare client: send failed");
        return tag;
    }

    // Reads up to the completion tagged `tag`, the responses of commands sent before it included, and
    // returns how many bytes that was.
    qsizetype awaitCompletion(const QByteArray& tag) { return readUntil("\r\n" + tag + ' ', "\r\n"); }

private:
    // Reads until `marker` and the end of its line have arrived; `tail` stands for what came before.
    // What came after that line (the next command's responses, when commands are in flight together) is
    // kept for the next call. Returns the bytes taken up to that line end.
    qsizetype readUntil(const QByteArray& marker, const QByteArray& tail)
    {
        const QByteArray carried = std::exchange(unread_, {});
        QByteArray window = tail + carried;
        qsizetype total = carried.size();
        for (;;) {
            const qsizetype found = window.indexOf(marker);
            const qsizetype lineEnd = found < 0 ? -1 : window.indexOf("\r\n", found + marker.size());
            if (lineEnd >= 0) {
                unread_ = window.mid(lineEnd + 2);
                return total - unread_.size();
            }
            window = window.right(marker.size() + 256);
            const ssize_t received = ::recv(socket_, buffer_, sizeof buffer_, 0);
            if (received <= 0)
                throw std::runtime_error("bare client: connection lost");
            total += received;
            window += QByteArray::fromRawData(buffer_, received);
        }
    }

    int socket_ = -1;
    int tagCounter_ = 0;
    QByteArray unread_;
    char buffer_[65536];
};

// The throw-away Dovecot the benchmarks talk to: the one the environment names (FENNOWICK_IMAP_*, as
// tests/support/servers/dovecot.sh start writes it), or else one started here with that script and
// stopped when the program ends.
class LocalDovecot {
public:
    static LocalDovecot& instance()
    {
        static LocalDovecot server;
        return server;
    }

    quint16 port = 0;  // plain IMAP
    QString user;
    QString password;
    QString mailRoot;  // <mailRoot>/<user>/Maildir

    // The bench user's account on this Dovecot, over plain IMAP, with a new id.
    [[nodiscard]] IMAPAccount account() const
    {
        IMAPAccount account;
        account.id = QUuid::createUuid();
        account.emailAddress = user + QStringLiteral("@localhost");
        account.host = QStringLiteral("127.0.0.1");
        account.port = port;
        account.security = IMAPSecurityMode::plaintext;
        account.username = user;
        return account;
    }

    ~LocalDovecot()
    {
        if (ownState_)
            QProcess::execute(
                QStringLiteral("bash"), { script(), QStringLiteral("stop"), ownState_->path() });
    }

private:
    LocalDovecot()
    {
        if (qEnvironmentVariableIsEmpty("FENNOWICK_IMAP_PORT"))
            startOwn();
        port = qEnvironmentVariable("FENNOWICK_IMAP_PORT").toUShort();
        user = qEnvironmentVariable("FENNOWICK_IMAP_USER");
        password = qEnvironmentVariable("FENNOWICK_IMAP_PASSWORD");
        mailRoot = qEnvironmentVariable("FENNOWICK_IMAP_MAIL_ROOT");
    }

    static QString script()
    {
        return QFileInfo(QStringLiteral(__FILE__)).absolutePath()
            + QStringLiteral("/../tests/support/servers/dovecot.sh");
    }

    void startOwn()
    {
        ownState_
            = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/fennowick-bench.XXXXXX"));
        QFile::setPermissions(ownState_->path(),
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                | QFile::ReadOther | QFile::ExeOther);
        if (QProcess::execute(
                QStringLiteral("bash"), { script(), QStringLiteral("start"), ownState_->path() })
            != 0)
            throw std::runtime_error("dovecot.sh could not start a Dovecot");
        QFile environment(ownState_->path() + QStringLiteral("/dovecot.env"));
        if (!environment.open(QIODevice::ReadOnly))
            throw std::runtime_error("dovecot.sh wrote no environment");
        for (const QByteArray& line : environment.readAll().split('\n')) {
            const qsizetype equals = line.indexOf('=');
            if (equals > 0)
                qputenv(line.left(equals).constData(), line.mid(equals + 1));
        }
    }

    std::unique_ptr<QTemporaryDir> ownState_;
};

}  // namespace kaplo::bench
