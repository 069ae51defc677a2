#include "Networking/HttpExchange.h"

#include "Networking/HttpTransportError.h"
#include "Networking/TransferDeadline.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>

namespace kaplo {

namespace {

HttpTransportError replyTooLong(qint64 maxReplyBytes)
{
    return { HttpTransportError::Code::transferFailed,
        QCoreApplication::translate("kaplo::HttpTransportError", "The reply is longer than %1 bytes.")
            .arg(maxReplyBytes) };
}

}  // namespace

HttpReply exchangeHttp(
    const std::function<QNetworkReply*(QNetworkAccessManager&)>& start, const HttpExchangeLimits& limits)
{
    using std::chrono::milliseconds;

    QNetworkAccessManager manager;
    manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(start(manager));
    QEventLoop loop;
    TransferDeadline deadline(limits.deadline, limits.slowestBytesPerSecond);
    QTimer deadlineCheck;
    deadlineCheck.setSingleShot(true);
    // The body is taken from the reply as it arrives, so that it is held once and not also in the
    // reply's own buffer.
    QByteArray body;
    std::optional<HttpTransportError> refusal;

    const auto refuse = [&](HttpTransportError error) {
        if (!refusal)
            refusal = std::move(error);
        reply->abort();
    };
    const auto refuseTooLong = [&] { refuse(replyTooLong(limits.maxReplyBytes)); };
    const auto checkDeadline = [&] {
        const milliseconds remaining = deadline.remaining();
        if (remaining <= milliseconds(0)) {
            refuse(HttpTransportError(HttpTransportError::Code::timedOut,
                QCoreApplication::translate("kaplo::HttpTransportError",
                    "The reply did not arrive within the time allowed for it.")));
            return;
        }
        deadlineCheck.start(remaining);
    };
    QObject::connect(&deadlineCheck, &QTimer::timeout, &loop, checkDeadline);
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        const qsizetype before = body.size();
        body.append(reply->read(limits.maxReplyBytes + 1 - body.size()));
        deadline.addReceived(body.size() - before);
        if (body.size() > limits.maxReplyBytes)
            refuseTooLong();
    });
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, [&](qint64, qint64 total) {
        if (total > limits.maxReplyBytes)
            refuseTooLong();
        else if (total > body.capacity())
            body.reserve(total);
    });
    checkDeadline();
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (refusal)
        throw *refusal;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A success whose body then failed (it broke off, or its compression would have expanded it past
    // what the HTTP client unpacks) has no body to hand on.
    const bool succeeded = status.isValid() && status.toInt() / 100 == 2;
    if (HttpTransportError::isTransportFailure(reply->error())
        || ((!status.isValid() || succeeded) && reply->error() != QNetworkReply::NoError))
        throw HttpTransportError::fromReply(*reply);
    body.append(reply->read(limits.maxReplyBytes + 1 - body.size()));
    if (body.size() > limits.maxReplyBytes)
        throw replyTooLong(limits.maxReplyBytes);
    return { status.isValid() ? std::optional(status.toInt()) : std::nullopt, body };
}

}  // namespace kaplo
