#pragma once

#include "Models/AccountModels.h"
#include "Networking/SocketTransport.h"
#include "SMTP/SMTPError.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>

namespace kaplo {

// How long a whole reply may take, beside the time-out of each read (30 seconds, 60 after the
// message), so that a server sending a byte every few seconds cannot hold a session for ever.
struct SMTPDeadlines {
    std::chrono::milliseconds reply = std::chrono::minutes(2);
    // Servers check a message before they accept it, and the mail standards allow them ten minutes;
    // a large message gets a second more for each MiB.
    std::chrono::milliseconds messageReply = std::chrono::minutes(10);
};

// One SMTP submission session: connect (TLS from the start, STARTTLS or plain), greet with EHLO, sign
// in with XOAUTH2, PLAIN or LOGIN, hand over one message, QUIT. Callers make one per operation:
// connectAndAuthenticate(), then sendMessage() (or nothing, to test the settings), then disconnect().
// After a failure the session is not used again; dropping it closes the connection.
//
// Blocking; one thread at a time. Failures are SMTPError, or the transport's SocketTransportError
// unchanged, except once the whole message is out: then any failure to read the server's acceptance
// is SMTPError::deliveryUnknown. Nothing is retried.
class SMTPConnection {
public:
    SMTPConnection(QString host, quint16 port, IMAPSecurityMode security,
        SocketTransportFactory transportFactory = socketTransportFactory(), SMTPDeadlines deadlines = {});
    ~SMTPConnection();
    SMTPConnection(const SMTPConnection&) = delete;
    SMTPConnection& operator=(const SMTPConnection&) = delete;

    // `password` is the account password, or the access token for the OAuth methods.
    void connectAndAuthenticate(const QString& username, const QString& password, MailAuthMethod authMethod);
    // MAIL FROM, one RCPT TO per recipient in order (the first refusal ends the send), DATA and the
    // dot-stuffed message. Addresses that are not of the form local@domain are refused before any
    // command is sent, so that an address cannot carry a command of its own.
    void sendMessage(const QString& from, const QList<QString>& recipients, const QByteArray& rawMIMEData);
    // QUIT (its answer is not needed) and close. Never fails; does nothing without a connection.
    void disconnect() noexcept;

    // The lines of the last EHLO reply, each upper-cased whole.
    [[nodiscard]] const QStringList& capabilities() const { return capabilities_; }

    // A reply line longer than this, or a reply of more lines, ends the session: a peer that never
    // ends its line must not make the client buffer without limit.
    static constexpr qsizetype maxReplyLineLength = 64 * 1024;
    static constexpr qsizetype maxReplyLines = 1000;

private:
    struct Reply {
        int code = 0;
        QString text;  // the lines joined by "\n", codes included
        QStringList lines;
    };

    void signIn(const QString& username, const QString& password, MailAuthMethod authMethod);
    void signInWithPassword(const QString& username, const QString& password);
    void signInWithLogin(const QString& username, const QString& password);
    void introduce();
    Reply expect(const QString& command, QList<int> acceptedCodes, double timeoutSeconds);
    Reply sendCommand(const QString& command, double timeoutSeconds);
    Reply readMessageReply(qsizetype messageBytes);
    Reply readReply(double timeoutSeconds, const QDeadlineTimer& deadline);
    QString readLine(double timeoutSeconds, const QDeadlineTimer& deadline);
    static QByteArray dotStuff(const QByteArray& data);

    const QString host_;
    const quint16 port_;
    const IMAPSecurityMode security_;
    const SocketTransportFactory transportFactory_;
    const SMTPDeadlines deadlines_;
    std::unique_ptr<SocketTransport> transport_;
    QByteArray readBuffer_;
    QStringList capabilities_;
};

}  // namespace kaplo
