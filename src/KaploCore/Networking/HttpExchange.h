#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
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

// How large and how slow one exchange may be. The server decides both, so each has a bound.
struct HttpExchangeLimits {
    // A longer reply body is refused before it has all been read. A team snapshot stays far below it.
    qint64 maxReplyBytes = qint64(64) * 1024 * 1024;
    // The request's own time-out only bounds each silence, so a server sending a byte every few
    // seconds would hold the caller for ever. The whole exchange must therefore end within `deadline`
    // plus one second for every `slowestBytesPerSecond` bytes received: a large reply on a slow line
    // still completes, a trickle does not.
    std::chrono::milliseconds deadline = std::chrono::minutes(2);
    qint64 slowestBytesPerSecond = 16 * 1024;
};

// Makes one request through a manager of its own and blocks the calling thread (serving its Qt events,
// but no user input) until the whole reply has arrived. `start` sends the request on that manager.
//
// Requests carry bearer tokens, passwords and authorization codes, so a redirect is followed only
// within the request's own origin (scheme, host and port): a redirect elsewhere, or from https to
// http, ends the exchange before anything is sent there.
//
// Throws HttpTransportError when no usable reply came: a network, proxy or TLS failure, a refused
// redirect, a time-out, a body that broke off or one beyond the limits (once unpacked, when it came
// compressed). A status outside 2xx is no
// error here; the caller judges it.
[[nodiscard]] HttpReply exchangeHttp(const std::function<QNetworkReply*(QNetworkAccessManager&)>& start,
    const HttpExchangeLimits& limits = {});

}  // namespace kaplo
