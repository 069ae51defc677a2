#include "Networking/HttpExchange.h"

#include "Networking/HttpTransportError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace kaplo {

HttpReply exchangeHttp(
    const std::function<QNetworkReply*(QNetworkAccessManager&)>& start, qint64 maxReplyBytes)
{
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(start(manager));
    QEventLoop loop;
    bool tooLong = false;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(
        reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
            if (received > maxReplyBytes || total > maxReplyBytes) {
                tooLong = true;
                reply->abort();
            }
        });
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (tooLong) {
        throw HttpTransportError(HttpTransportError::Kind::transferFailed,
            QStringLiteral("The reply is longer than %1 bytes.").arg(maxReplyBytes));
    }

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (HttpTransportError::isTransportFailure(reply->error())
        || (!status.isValid() && reply->error() != QNetworkReply::NoError))
        throw HttpTransportError::fromReply(*reply);
    return { status.isValid() ? std::optional(status.toInt()) : std::nullopt, reply->readAll() };
}

}  // namespace kaplo
