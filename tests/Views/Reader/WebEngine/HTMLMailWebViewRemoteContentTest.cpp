#include "Views/Reader/HTMLMailWebView.h"

#include "Views/Reader/MailContentProxy.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "support/EndlessStreamServer.h"
#include "support/LocalHttpServer.h"

#include <QPointer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>

#include <gtest/gtest.h>

#include <memory>

namespace kaplo {
namespace {

using test::LocalHttpServer;
using test::RecordedHttpRequest;
using test::ScriptedHttpResponse;

// A stand-in for a remote host: the address exists only in the private network namespace that
// tests/CMakeLists.txt runs the *RemoteAddress* tests in; anywhere else those tests are skipped.
const QHostAddress standInRemoteHost(QStringLiteral("198.18.0.1"));

class HTMLMailWebViewRemoteContentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.resize(800, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    void show(const QString& html, bool allowRemoteImages)
    {
        view.apply({ html, allowRemoteImages, 0, 0, QStringLiteral("Mail.pdf"), {} });
    }

    // The requests that arrived after the first `skipped`, once one of them asks for `path`; none when
    // that request never came.
    [[nodiscard]] static QList<RecordedHttpRequest> requestsUntil(
        const LocalHttpServer& server, qsizetype skipped, const QByteArray& path)
    {
        QList<RecordedHttpRequest> arrived;
        const bool asked = QTest::qWaitFor(
            [&] {
                arrived = server.requests().mid(skipped);
                return std::any_of(arrived.cbegin(), arrived.cend(),
                    [&](const RecordedHttpRequest& request) { return request.target == path; });
            },
            10000);
        return asked ? arrived : QList<RecordedHttpRequest> {};
    }

    std::shared_ptr<test::RecordingUrlOpener> opener = std::make_shared<test::RecordingUrlOpener>();
    std::shared_ptr<test::RecordingDialogs> dialogs = std::make_shared<test::RecordingDialogs>();
    HTMLMailWebView view { opener, dialogs };
};

// A server that keeps connections open, sets cookies and validators on every image: what one allowed
// message loaded must not mark the next one's requests, and must go when the next one shows.
TEST_F(HTMLMailWebViewRemoteContentTest, MessagesAllowedContentFromARemoteAddressShareNothing)
{
    LocalHttpServer remote(standInRemoteHost);
    if (!remote.isListening())
        GTEST_SKIP() << "198.18.0.1 is not an address of this machine: run in the network namespace";
    remote.setKeepAlive(true);
    remote.setDefaultResponse({ 200, test::solidPNG(Qt::blue, 8),
        { { "Content-Type", "image/png" }, { "Set-Cookie", "visitor=A; Path=/; SameSite=None; Secure" },
            { "Set-Cookie", "plain=A; Path=/" }, { "ETag", "\"newsletter-1\"" },
            { "Last-Modified", "Mon, 01 Dec 2025 10:00:00 GMT" }, { "Cache-Control", "max-age=0" } },
        false });
    const QString url = remote.url();

    show(QStringLiteral("<html><head></head><body background=\"%1/a-background.png\"><p>A</p>"
                        "<img src=\"%1/pixel.png\"></body></html>")
             .arg(url),
        true);
    QPointer<QWebEnginePage> firstPage = view.page();
    int cookiesKept = 0;
    QObject::connect(firstPage->profile()->cookieStore(), &QWebEngineCookieStore::cookieAdded, &view,
        [&] { ++cookiesKept; });
    ASSERT_FALSE(requestsUntil(remote, 0, "/pixel.png").isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.requests().size() >= 2; }, 10000));
    QList<int> firstConnections;
    QList<QByteArray> firstTargets;
    for (const RecordedHttpRequest& request : remote.requests()) {
        firstConnections.append(request.connection);
        firstTargets.append(request.target);
    }
    EXPECT_TRUE(firstTargets.contains("/a-background.png"));
    QTest::qWait(300);

    const qsizetype seen = remote.requests().size();
    show(QStringLiteral("<p>B</p><img src=\"%1/pixel.png\">").arg(url), true);
    const QList<RecordedHttpRequest> second = requestsUntil(remote, seen, "/pixel.png");
    ASSERT_FALSE(second.isEmpty());
    for (const RecordedHttpRequest& request : second) {
        SCOPED_TRACE(request.target.toStdString());
        EXPECT_FALSE(request.hasHeader("Cookie")) << request.header("Cookie").toStdString();
        EXPECT_FALSE(request.hasHeader("If-None-Match"));
        EXPECT_FALSE(request.hasHeader("If-Modified-Since"));
        EXPECT_FALSE(firstConnections.contains(request.connection));
    }
    EXPECT_EQ(cookiesKept, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return firstPage.isNull(); }, 5000));
}

// An allowed message whose audio preloads an endless stream: the program loads what the engine asks
// for and then makes the stream wait, instead of holding all of it, and the load ends at the message's
// allowance at the latest.
TEST_F(HTMLMailWebViewRemoteContentTest, AnEndlessStreamFromARemoteAddressKeepsTheProgramsMemoryBounded)
{
    test::EndlessStreamServer remote("198.18.0.1");
    if (!remote.isListening())
        GTEST_SKIP() << "198.18.0.1 is not an address of this machine: run in the network namespace";
    ASSERT_TRUE(isMailContentProxyRunning());
    const qint64 memoryBefore = test::residentMemoryBytes();
    show(QStringLiteral("<p>Listen to this week's programme</p>"
                        "<audio preload=\"auto\" controls src=\"http://198.18.0.1:%1/radio.wav\"></audio>")
             .arg(remote.port()),
        true);
    // Every stream the engine opened has either waited two seconds for its reader or been cut off.
    ASSERT_TRUE(QTest::qWaitFor([&] { return remote.allEnded(1); }, 120'000));
    constexpr qint64 megabyte = 1024 * 1024;
    EXPECT_LE(remote.bytesSent(), messageRemoteContentBytes + 64 * megabyte);
    EXPECT_LT(test::residentMemoryBytes() - memoryBefore, 200 * megabyte);
}

}  // namespace
}  // namespace kaplo
