#pragma once

#include "IMAP/IMAPParser.h"
#include "Models/AccountModels.h"
#include "Networking/SocketTransport.h"

#include <QList>
#include <QSet>
#include <QString>

#include <memory>

namespace kaplo {

// One IMAP4rev1 session with one server: connect (TLS from the start, STARTTLS or plain), learn the
// capabilities, sign in with LOGIN or AUTHENTICATE XOAUTH2, run tagged commands one at a time, log out.
// Sessions are short-lived: callers make one per operation and call disconnect() on every exit path.
//
// Blocking. One thread uses a session at a time, and a connected session stays on the thread that
// connected it. Failures are IMAPError, or the transport's SocketTransportError unchanged.
class IMAPConnection {
public:
    IMAPConnection(QString host, quint16 port, IMAPSecurityMode security,
        SocketTransportFactory transportFactory = socketTransportFactory());
    ~IMAPConnection();
    IMAPConnection(const IMAPConnection&) = delete;
    IMAPConnection& operator=(const IMAPConnection&) = delete;

    // Connects, reads the greeting, upgrades with STARTTLS when the security mode asks for it, and
    // signs in: LOGIN with the password, or XOAUTH2 with the password as the access token.
    void connectAndAuthenticate(const QString& username, const QString& password, MailAuthMethod authMethod);
    // Logs out (a missing answer is normal here) and closes the transport. Never fails.
    void disconnect() noexcept;
    // Whether the server announced the capability; the name is compared in upper case.
    [[nodiscard]] bool supportsCapability(const QString& name) const;

private:
    // Runs one tagged command and returns the responses that came before its tagged completion.
    // With `answerContinuations`, continuation requests ("+") are answered with an empty line and not
    // returned: a refused SASL exchange then ends with the server's tagged NO.
    QList<IMAPResponseFrame> sendRawCommand(
        const QString& command, double timeoutSeconds, bool answerContinuations = false);
    IMAPResponseFrame readNextFrame(double timeoutSeconds);
    void extractCapabilities(const IMAPResponseFrame& frame);
    void extractInlineCapabilities(const QString& line);

    void readGreeting();
    void startTLS();
    void refreshCapabilities();
    void signIn(const QString& username, const QString& password, MailAuthMethod authMethod);
    [[nodiscard]] QString nextTag();
    SocketTransport& connectedTransport() const;

    const QString host_;
    const quint16 port_;
    const IMAPSecurityMode security_;
    const SocketTransportFactory transportFactory_;
    std::unique_ptr<SocketTransport> transport_;
    IMAPStreamBuffer streamBuffer_;
    int tagCounter_ = 0;
    QSet<QString> capabilities_;
};

// The quoted-string form of a command argument: in double quotes, backslashes doubled, then double
// quotes escaped. CR, LF and NUL cannot appear in a quoted string, and would end or split the command
// line: such text is refused with IMAPError::commandFailed instead of being sent.
[[nodiscard]] QString imapQuoted(const QString& text);

}  // namespace kaplo
