#pragma once

#include "Models/MailError.h"

#include <QNetworkReply>
#include <QString>

namespace kaplo {

// An HTTP transfer that got no usable reply: the connection, the secure channel or the transfer failed
// before a status arrived, or the body broke off. Statuses the server did send are not this error;
// each HTTP client turns those into its own family's errors.
class HttpTransportError final : public MailErrorFamily<HttpTransportError> {
public:
    enum class Code {
        timedOut,
        connectionFailed,
        secureConnectionFailed,
        redirectRefused,  // the detail is the address the server sent the request on to
        transferFailed,
    };

    HttpTransportError(Code code, QString detail);

    // Classifies the reply's network-layer error; the reply must have failed.
    static HttpTransportError fromReply(const QNetworkReply& reply);
    // True when the reply's error lies below HTTP (network, proxy or TLS), so that no status of the
    // server can be trusted.
    [[nodiscard]] static bool isTransportFailure(QNetworkReply::NetworkError error);

    [[nodiscard]] Code code() const { return code_; }
    // The HTTP client's own description, kept for diagnosis.
    [[nodiscard]] const QString& detail() const { return detail_; }
    [[nodiscard]] QString userMessage() const override;
    [[nodiscard]] MailRecovery recovery() const override;

    bool operator==(const HttpTransportError& other) const
    {
        return code_ == other.code_ && detail_ == other.detail_;
    }

private:
    Code code_;
    QString detail_;
};

}  // namespace kaplo
