#pragma once

#include "Models/MailError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kaplo {

// Failures of an IMAP session: refused connections and sign-ins, refused commands and responses the
// client cannot follow. Transport failures are not wrapped: they reach callers as SocketTransportError.
class IMAPError final : public MailErrorFamily<IMAPError> {
public:
    enum class Code {
        connectionFailed,
        tlsUpgradeFailed,
        timedOut,
        authenticationFailed,
        commandFailed,
        protocolError,
        notConnected,
        invalidHostOrPort,
        encryptionRequired,
    };

    static IMAPError connectionFailed(const QString& detail) { return { Code::connectionFailed, detail }; }
    static IMAPError tlsUpgradeFailed(const QString& detail) { return { Code::tlsUpgradeFailed, detail }; }
    static IMAPError timedOut(const QString& detail) { return { Code::timedOut, detail }; }
    static IMAPError authenticationFailed(const QString& detail)
    {
        return { Code::authenticationFailed, detail };
    }
    static IMAPError commandFailed(const QString& detail) { return { Code::commandFailed, detail }; }
    // A response this client cannot follow. For diagnosis only, beside the unchanged user message:
    // the offending response line, cut to kMaxDiagnosticLineBytes, and the offset in it where
    // reading stopped (-1 when no line is at fault).
    static IMAPError protocolError(const QString& detail, QByteArrayView line = {}, qsizetype offset = -1);
    static IMAPError notConnected() { return { Code::notConnected, {} }; }
    static IMAPError invalidHostOrPort() { return { Code::invalidHostOrPort, {} }; }
    // The server refuses to sign in over a connection in the clear (LOGINDISABLED).
    static IMAPError encryptionRequired() { return { Code::encryptionRequired, {} }; }

    [[nodiscard]] Code code() const { return code_; }
    // The case's text payload; empty for the cases that carry none.
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] const QByteArray& line() const { return line_; }
    [[nodiscard]] qsizetype offset() const { return offset_; }

    // A response line may be megabytes long; this much of it says what went wrong.
    static constexpr qsizetype kMaxDiagnosticLineBytes = 512;
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const IMAPError& other) const
    {
        return code_ == other.code_ && detail_ == other.detail_ && line_ == other.line_
            && offset_ == other.offset_;
    }

private:
    IMAPError(Code code, QString detail)
        : code_(code)
        , detail_(std::move(detail))
    {
    }

    Code code_;
    QString detail_;
    QByteArray line_;
    qsizetype offset_ = -1;
};

}  // namespace kaplo
