#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

namespace kaplo {

// What the server answered to one request.
struct HttpReply {
    std::optional<int> status;  // none when the reply is not an HTTP reply
    QByteArray body;
};

// The server decides how long a reply body is, so one may hold at most this much; a longer one is
// refused before it has all been read.
inline constexpr qint64 kMaxHttpReplyBytes = qint64(256) * 1024 * 1024;

// Makes one request through a manager of its own and blocks the calling thread (serving its Qt events,
// but no user input) until the whole reply has arrived. `start` sends the request on that manager.
// Throws HttpTransportError when no usable reply came: a network, proxy or TLS failure, a time-out, a
// body that broke off or one longer than `maxReplyBytes`. A status outside 2xx is no error here; the
// caller judges it.
[[nodiscard]] HttpReply exchangeHttp(const std::function<QNetworkReply*(QNetworkAccessManager&)>& start,
    qint64 maxReplyBytes = kMaxHttpReplyBytes);

}  // namespace kaplo
