#include "Networking/HttpExchange.h"

#include "Networking/HttpTransportError.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace kaplo {

HttpReply exchangeHttp(const std::function<QNetworkReply*(QNetworkAccessManager&)>& start)
{
    QNetworkAccessManager manager;
    const std::unique_ptr<QNetworkReply> reply(start(manager));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (HttpTransportError::isTransportFailure(reply->error())
        || (!status.isValid() && reply->error() != QNetworkReply::NoError))
        throw HttpTransportError::fromReply(*reply);
    return { status.isValid() ? std::optional(status.toInt()) : std::nullopt, reply->readAll() };
}

}  // namespace kaplo
