#include "Networking/HttpExchange.h"
#include "Networking/HttpTransportError.h"
#include "support/LocalHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::ScriptedHttpResponse;

TEST(HttpExchangeTest, AReplyIsReadWholeUpToTheLimitAndRefusedBeyondIt)
{
    LocalHttpServer server;
    const QUrl url(server.url() + QStringLiteral("/data"));
    const auto get = [&](QNetworkAccessManager& manager) { return manager.get(QNetworkRequest(url)); };
    const QByteArray body(4096, 'x');

    server.enqueue(ScriptedHttpResponse::json(503, body));
    const HttpReply atTheLimit = exchangeHttp(get, body.size());
    EXPECT_EQ(atTheLimit.status, 503);
    EXPECT_EQ(atTheLimit.body, body);

    server.enqueue(ScriptedHttpResponse::json(200, body));
    try {
        (void)exchangeHttp(get, body.size() - 1);
        ADD_FAILURE() << "a reply beyond the limit was read";
    } catch (const HttpTransportError& error) {
        EXPECT_EQ(error.kind(), HttpTransportError::Kind::transferFailed);
        EXPECT_EQ(error.detail(), QStringLiteral("The reply is longer than 4095 bytes."));
    }
}

}  // namespace
}  // namespace kaplo
