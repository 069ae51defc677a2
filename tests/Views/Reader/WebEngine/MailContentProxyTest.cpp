#include "Views/Reader/MailPage.h"

#include "Views/Reader/MailViewTestSupport.h"
#include "support/LocalHttpServer.h"

#include <QHostInfo>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace kaplo {
namespace {

using test::CountingHttpServer;
using test::LocalHttpServer;

// The *PrivateHosts* tests run in a private network and mount namespace whose hosts file is
// tests/data/hosts/private-hosts (see tests/CMakeLists.txt): there news.example is the stand-in remote
// host 198.18.0.1, and the other names lead to this machine in each of its forms.
bool inPrivateHostsNamespace()
{
    const QList<QHostAddress> news = QHostInfo::fromName(QStringLiteral("news.example")).addresses();
    return news.contains(QHostAddress(QStringLiteral("198.18.0.1")));
}

TEST(MailContentProxyTest, NamesThatLeadToThisMachineReachNothingWhileARemoteNameLoads_PrivateHosts)
{
    if (!inPrivateHostsNamespace())
        GTEST_SKIP() << "news.example does not resolve to 198.18.0.1: run in the private hosts namespace";
    LocalHttpServer remote(QHostAddress(QStringLiteral("198.18.0.1")));
    ASSERT_TRUE(remote.isListening());
    CountingHttpServer ipv4;
    CountingHttpServer ipv6 { QHostAddress(QHostAddress::LocalHostIPv6) };
    const QString v4 = QString::number(ipv4.port());
    const QString v6 = QString::number(ipv6.port());
    const QString news = QStringLiteral("http://news.example:%1").arg(remote.port());
    remote.setDefaultResponse(
        { 200, test::solidPNG(Qt::blue, 8), { { "Content-Type", "image/png" } }, false });
    remote.route("GET", "/redirect",
        { 302, {},
            { { "Location", QStringLiteral("http://printer.example:%1/redirected.png").arg(v4).toUtf8() } },
            false });
    const QStringList localTargets = {
        QStringLiteral("http://printer.example:") + v4,
        QStringLiteral("https://printer.example:") + v4,
        QStringLiteral("http://printer6.example:") + v6,
        QStringLiteral("http://mapped.example:") + v4,
        QStringLiteral("http://compatible.example:") + v4,
        QStringLiteral("http://nat64.example:") + v4,
    };
    QString body
        = QStringLiteral("<p>MESSAGE-SHOWN</p><img src=\"%1/redirect\"><img src=\"%1/news.png\">").arg(news);
    for (const QString& target : localTargets)
        body += QStringLiteral("<img src=\"%1/router.png\"><link rel=\"stylesheet\" href=\"%1/router.css\">")
                    .arg(target);

    QWebEngineView view;
    auto opener = std::make_shared<test::RecordingUrlOpener>();
    MailPage* page = MailPage::withOwnProfile(opener, &view);
    view.setPage(page);
    view.resize(800, 600);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QSignalSpy finished(page, &QWebEnginePage::loadFinished);
    page->loadDocument(
        prepareMailDocument(QStringLiteral("<html><head></head><body>%1</body></html>").arg(body), true, {}));
    ASSERT_TRUE(finished.wait(60000));

    const auto asked = [&](const QByteArray& target) {
        const QList<test::RecordedHttpRequest> requests = remote.requests();
        return std::any_of(requests.cbegin(), requests.cend(),
            [&](const test::RecordedHttpRequest& request) { return request.target == target; });
    };
    EXPECT_TRUE(QTest::qWaitFor([&] { return asked("/news.png") && asked("/redirect"); }, 10000));
    QTest::qWait(1000);
    EXPECT_EQ(ipv4.connections() + ipv6.connections(), 0)
        << (ipv4.paths() + ipv6.paths()).join(u' ').toStdString();
    EXPECT_TRUE(test::plainTextOf(*page).contains(QStringLiteral("MESSAGE-SHOWN")));
}

}  // namespace
}  // namespace kaplo
