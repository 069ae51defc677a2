#pragma once

#include <QByteArray>
#include <QException>
#include <QString>

namespace kaplo {

// What a caller does about a failure. Retry, queue and banner decisions read this, never the text.
enum class MailRecovery {
    retryNow,  // a passing failure: the same work on a fresh connection may succeed at once
    retryWhenOnline,  // the network or the server is out of reach: try again when the connection returns
    needsSignIn,  // the password or token was refused or is missing: the user must sign in again
    needsCertificate,  // the server's certificate is not trusted: the user must look at it
    needsSettings,  // a setting (host, port, client ID, server address) is wrong or missing
    final,  // doing the same again cannot succeed
};

// True for the cases only the user can mend.
[[nodiscard]] bool needsUser(MailRecovery recovery);

// Base of every failure family. Each family derives from MailErrorFamily, holds an enum of its cases
// (code()) with a detail text, compares equal by both, returns the one user-facing sentence of each case
// from userMessage() and classifies each case once in recovery().
//
// It is a QException, so that a failure thrown inside QtConcurrent::run reaches QFuture::result() or a
// QCoro co_await as its own type instead of QUnhandledException.
class MailError : public QException {
public:
    [[nodiscard]] virtual QString userMessage() const = 0;
    [[nodiscard]] virtual MailRecovery recovery() const = 0;

    // std::exception's view of the same sentence, kept alive by the error itself.
    [[nodiscard]] const char* what() const noexcept override;

    void raise() const override = 0;
    [[nodiscard]] MailError* clone() const override = 0;

private:
    mutable QByteArray whatCache_;
};

// Gives a family the copy and rethrow QException needs to carry it between threads.
template <typename Family> class MailErrorFamily : public MailError {
public:
    void raise() const override { throw static_cast<const Family&>(*this); }
    [[nodiscard]] MailError* clone() const override { return new Family(static_cast<const Family&>(*this)); }
};

}  // namespace kaplo
