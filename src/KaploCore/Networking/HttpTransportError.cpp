#include "Networking/HttpTransportError.h"

#include <utility>

#include <QCoreApplication>

namespace kaplo {

HttpTransportError::HttpTransportError(Code code, QString detail)
    : code_(code)
    , detail_(std::move(detail))
{
}

bool HttpTransportError::isTransportFailure(QNetworkReply::NetworkError error)
{
    // Qt numbers its errors by layer: 1-99 network, 101-199 proxy; content, protocol and server
    // errors (200 and up) come with an HTTP status.
    return error != QNetworkReply::NoError && error < QNetworkReply::ContentAccessDenied;
}

HttpTransportError HttpTransportError::fromReply(const QNetworkReply& reply)
{
    switch (reply.error()) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return { Code::timedOut, reply.errorString() };
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        return { Code::connectionFailed, reply.errorString() };
    case QNetworkReply::SslHandshakeFailedError:
        return { Code::secureConnectionFailed, reply.errorString() };
    case QNetworkReply::InsecureRedirectError: {
        // The refused target, without any user name or password it may carry.
        const QUrl target
            = reply.url().resolved(reply.attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl());
        return { Code::redirectRefused,
            target.isValid() ? target.toString(QUrl::RemoveUserInfo) : reply.errorString() };
    }
    default:
        return { Code::transferFailed, reply.errorString() };
    }
}

QString HttpTransportError::userMessage() const
{
    switch (code_) {
    case Code::timedOut:
        return QCoreApplication::translate("kaplo::HttpTransportError", "The server did not answer in time.");
    case Code::connectionFailed:
        return QCoreApplication::translate("kaplo::HttpTransportError", "Could not connect to the server: %1")
            .arg(detail_);
    case Code::secureConnectionFailed:
        return QCoreApplication::translate(
            "kaplo::HttpTransportError", "A secure connection to the server could not be made: %1")
            .arg(detail_);
    case Code::redirectRefused:
        return QCoreApplication::translate("kaplo::HttpTransportError",
            "The server redirected the request to another address, which is not followed "
            "so that no password or token goes there: %1")
            .arg(detail_);
    case Code::transferFailed:
        return QCoreApplication::translate(
            "kaplo::HttpTransportError", "The connection to the server failed: %1")
            .arg(detail_);
    }
    Q_UNREACHABLE();
}

MailRecovery HttpTransportError::recovery() const
{
    switch (code_) {
    case Code::timedOut:
    case Code::connectionFailed:
    case Code::transferFailed:
        return MailRecovery::retryWhenOnline;
    case Code::secureConnectionFailed:
        return MailRecovery::needsCertificate;
    case Code::redirectRefused:
        return MailRecovery::needsSettings;
    }
    Q_UNREACHABLE();
}

}  // namespace kaplo
