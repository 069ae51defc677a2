#include "Views/Reader/MailPage.h"

#include "Views/Reader/MailViewTestSupport.h"
#include "support/QtPrinting.h"
#include "support/gui/Screenshots.h"

#include <QTemporaryDir>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

namespace kaplo {
namespace {

using test::CountingHttpServer;
using test::plainTextOf;

constexpr auto shownMarker = "MESSAGE-SHOWN";

// A stand-in for a remote host: the address exists only in the private network namespace that
// tests/CMakeLists.txt runs the *RemoteAddress* tests in; anywhere else those tests are skipped.
const QHostAddress standInRemoteHost(QStringLiteral("198.18.0.1"));
constexpr auto outsideTheNamespace
    = "198.18.0.1 is not an address of this machine: run in the network namespace";

// How a document reaches the engine: inline, or served by the view's own scheme when large.
enum class LoadPath { inlineData, ownScheme };

QString pathName(LoadPath path)
{
    return path == LoadPath::inlineData ? QStringLiteral("inline") : QStringLiteral("served");
}

// A mail document; large enough for the own scheme when asked. The padding is a comment after the end.
QString mailDocument(const QString& head, const QString& body, LoadPath path)
{
    QString html = QStringLiteral("<html><head><title>Mail</title>%1</head><body><p>%2</p>%3</body></html>")
                       .arg(head, QLatin1String(shownMarker), body);
    if (path == LoadPath::ownScheme)
        html += QStringLiteral("<!--") + QString(MailPage::largestInlineDocumentBytes + 1000, u'x')
            + QStringLiteral("-->");
    return html;
}

// Something that covers the top left of the page, so that a click at (100, 100) hits it.
QString coveringStyle()
{
    return QStringLiteral("position:fixed;left:0;top:0;width:400px;height:300px;display:block");
}

class MailPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        page = new MailPage(opener, &view);
        view.setPage(page);
        view.resize(800, 600);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Loads the document and waits for the engine to finish it.
    [[nodiscard]] bool show(const QString& html, bool allowRemote, QList<EmailAttachment> parts = {})
    {
        QSignalSpy finished(page, &QWebEnginePage::loadFinished);
        page->loadDocument(prepareMailDocument(html, allowRemote, std::move(parts)));
        return finished.wait(60000) && finished.last().at(0).toBool();
    }

    // Puts a new page in the view. The engine cancels a refused mailto: navigation some time after
    // handing it on, and that cancellation would stop whatever the same page loads next.
    void replacePage(bool ownProfile = false)
    {
        std::unique_ptr<MailPage> previous(page);
        page = ownProfile ? MailPage::withOwnProfile(opener, &view) : new MailPage(opener, &view);
        view.setPage(page);
    }

    void clickAt(const QPoint& point)
    {
        QWidget* surface = view.focusProxy() ? view.focusProxy() : &view;
        QTest::mouseMove(surface, point);
        QTest::mouseClick(surface, Qt::LeftButton, {}, point);
    }

    std::shared_ptr<test::RecordingUrlOpener> opener = std::make_shared<test::RecordingUrlOpener>();
    QWebEngineView view;
    MailPage* page = nullptr;
};

// Every way a mail can make the reader reach the network, each in a page of its own.
struct Vector {
    const char* name;
    QString head;
    QString body;
    bool clicked = false;  // the vector needs a click at (100, 100)
};

QList<Vector> remoteVectors(const CountingHttpServer& server)
{
    const QString s = server.url();
    const QString cover = coveringStyle();
    return {
        { "img", {}, QStringLiteral("<img src=\"%1/img.png\">").arg(s) },
        { "srcset", {}, QStringLiteral("<img srcset=\"%1/srcset.png 1x, %1/srcset2.png 2x\">").arg(s) },
        { "unquoted src", {}, QStringLiteral("<img src=%1/unquoted.png>").arg(s) },
        { "css url()", {},
            QStringLiteral("<div style=\"background-image:url(%1/bg.png);width:20px;height:20px\"></div>")
                .arg(s) },
        { "@import", QStringLiteral("<style>@import url(\"%1/import.css\");</style>").arg(s), {} },
        { "@font-face",
            QStringLiteral("<style>@font-face{font-family:mailfont;src:url(%1/"
                           "font.woff)}p{font-family:mailfont}</style>")
                .arg(s),
            {} },
        { "link stylesheet", QStringLiteral("<link rel=\"stylesheet\" href=\"%1/style.css\">").arg(s), {} },
        { "link prefetch", QStringLiteral("<link rel=\"prefetch\" href=\"%1/prefetch\">").arg(s), {} },
        { "link preload",
            QStringLiteral("<link rel=\"preload\" as=\"image\" href=\"%1/preload.png\">").arg(s), {} },
        { "link preconnect", QStringLiteral("<link rel=\"preconnect\" href=\"%1\">").arg(s), {} },
        { "link dns-prefetch", QStringLiteral("<link rel=\"dns-prefetch\" href=\"%1\">").arg(s), {} },
        { "background attribute", {},
            QStringLiteral("<table background=\"%1/table.png\"><tr><td>cell</td></tr></table>").arg(s) },
        { "video poster", {},
            QStringLiteral("<video poster=\"%1/poster.png\" width=\"40\"></video>").arg(s) },
        { "audio", {},
            QStringLiteral("<audio src=\"%1/audio.mp3\" preload=\"auto\" controls></audio>").arg(s) },
        { "object", {},
            QStringLiteral("<object data=\"%1/object.png\" type=\"image/png\"></object>").arg(s) },
        { "embed", {}, QStringLiteral("<embed src=\"%1/embed.png\" type=\"image/png\">").arg(s) },
        { "iframe", {}, QStringLiteral("<iframe src=\"%1/frame.html\"></iframe>").arg(s) },
        { "svg image", {},
            QStringLiteral("<svg width=\"20\" height=\"20\"><image href=\"%1/svg.png\" width=\"20\" "
                           "height=\"20\"/></svg>")
                .arg(s) },
        { "base element", QStringLiteral("<base href=\"%1/\">").arg(s),
            QStringLiteral("<img src=\"relative.png\">") },
        { "protocol-relative", {},
            QStringLiteral("<img src=\"//127.0.0.1:%1/protocol.png\">").arg(server.port()) },
        { "meta refresh", QStringLiteral("<meta http-equiv=\"refresh\" content=\"0;url=%1/refresh\">").arg(s),
            {} },
        { "clicked form", {},
            QStringLiteral(
                "<form action=\"%1/form\" method=\"get\"><input type=\"hidden\" name=\"q\" value=\"1\">"
                "<input type=\"submit\" value=\"Send\" style=\"%2\"></form>")
                .arg(s, cover),
            true },
        { "ping", {},
            QStringLiteral("<a href=\"%1/pinged-link\" ping=\"%1/ping\" style=\"%2\">link</a>").arg(s, cover),
            true },
        { "script fetch", QStringLiteral("<script src=\"%1/script.js\"></script>").arg(s),
            QStringLiteral("<script>fetch('%1/fetch');new Image().src='%1/script-img.png';</script>"
                           "<img src=\"x\" onerror=\"this.src='%1/onerror.png'\">")
                .arg(s) },
    };
}

TEST_F(MailPageTest, BlockedMailNeverConnectsOnEitherLoadPath)
{
    CountingHttpServer server;
    for (const LoadPath path : { LoadPath::inlineData, LoadPath::ownScheme }) {
        for (const Vector& vector : remoteVectors(server)) {
            SCOPED_TRACE(pathName(path).toStdString() + " " + vector.name);
            ASSERT_TRUE(show(mailDocument(vector.head, vector.body, path), false));
            if (vector.clicked)
                clickAt(QPoint(100, 100));
            QTest::qWait(300);
            EXPECT_EQ(server.connections(), 0) << server.paths().join(u' ').toStdString();
            EXPECT_EQ(page->title(), QStringLiteral("Mail"));
            EXPECT_TRUE(plainTextOf(*page).contains(QLatin1String(shownMarker)));
        }
    }
}

TEST_F(MailPageTest, AllowedMailFromARemoteAddressLoadsImagesStylesAndFontsButNeverRefreshesOrSubmits)
{
    if (!CountingHttpServer(standInRemoteHost).isListening())
        GTEST_SKIP() << outsideTheNamespace;
    for (const LoadPath path : { LoadPath::inlineData, LoadPath::ownScheme }) {
        SCOPED_TRACE(pathName(path).toStdString());
        replacePage(true);
        CountingHttpServer server(standInRemoteHost);
        const QString s = server.url();
        const QString head = QStringLiteral(
            "<link rel=\"stylesheet\" href=\"%1/style.css\">"
            "<style>@font-face{font-family:mailfont;src:url(%1/font.woff)}p{font-family:mailfont}</style>"
            "<meta http-equiv=\"refresh\" content=\"0;url=%1/refresh\">")
                                 .arg(s);
        const QString body = QStringLiteral(
            "<img src=\"%1/img.png\"><form action=\"%1/form\"><input type=\"submit\" value=\"Send\" "
            "style=\"%2\"></form>")
                                 .arg(s, coveringStyle());
        ASSERT_TRUE(show(mailDocument(head, body, path), true));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return server.paths().contains(QStringLiteral("/img.png"))
                    && server.paths().contains(QStringLiteral("/style.css"))
                    && server.paths().contains(QStringLiteral("/font.woff"));
            },
            5000))
            << server.paths().join(u' ').toStdString();
        clickAt(QPoint(100, 100));
        QTest::qWait(500);
        EXPECT_FALSE(server.paths().contains(QStringLiteral("/refresh")));
        EXPECT_FALSE(std::any_of(server.paths().cbegin(), server.paths().cend(),
            [](const QString& requested) { return requested.startsWith(u"/form"); }));
        EXPECT_EQ(page->title(), QStringLiteral("Mail"));
    }
}

TEST_F(MailPageTest, AllowedMailNeverReachesThisMachine)
{
    CountingHttpServer ipv4;
    CountingHttpServer ipv6 { QHostAddress(QHostAddress::LocalHostIPv6) };
    const QString port = QString::number(ipv4.port());
    const QStringList targets = {
        ipv4.url(),
        QStringLiteral("http://localhost:") + port,
        QStringLiteral("http://mail.localhost:") + port,
        QStringLiteral("http://2130706433:") + port,
        QStringLiteral("http://0x7f.1:") + port,
        QStringLiteral("http://0.0.0.0:") + port,
        QStringLiteral("http://[::ffff:127.0.0.1]:") + port,
        ipv6.url(),
    };
    replacePage(true);
    QString images;
    for (const QString& target : targets)
        images
            += QStringLiteral("<img src=\"%1/printer.png\"><link rel=\"stylesheet\" href=\"%1/style.css\">")
                   .arg(target);
    ASSERT_TRUE(show(mailDocument({}, images, LoadPath::inlineData), true));
    QTest::qWait(500);
    EXPECT_EQ(ipv4.connections() + ipv6.connections(), 0)
        << (ipv4.paths() + ipv6.paths()).join(u' ').toStdString();
    EXPECT_TRUE(plainTextOf(*page).contains(QLatin1String(shownMarker)));
}

TEST_F(MailPageTest, RemoteContentIsToldOncePerLoad)
{
    QString images;
    for (int image = 0; image < 300; ++image)
        images += QStringLiteral("<img src=\"https://news.example/%1.png\">").arg(image);
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        QSignalSpy blocked(page, &MailPage::remoteContentBlocked);
        ASSERT_TRUE(show(mailDocument({}, images, LoadPath::inlineData), false));
        QTest::qWait(300);
        EXPECT_EQ(blocked.count(), 1);
    }
}

TEST_F(MailPageTest, RequestsOfAnEarlierMessageFromARemoteAddressStopWhenTheNextLoads)
{
    CountingHttpServer server(standInRemoteHost);
    if (!server.isListening())
        GTEST_SKIP() << outsideTheNamespace;
    replacePage(true);
    // The permission of the earlier message does not carry over to the next, which is blocked.
    ASSERT_TRUE(show(mailDocument({}, QStringLiteral("<p>first</p>"), LoadPath::inlineData), true));
    ASSERT_TRUE(show(
        mailDocument({}, QStringLiteral("<img src=\"%1/late.png\">").arg(server.url()), LoadPath::inlineData),
        false));
    QTest::qWait(300);
    EXPECT_EQ(server.connections(), 0);
}

TEST_F(MailPageTest, ClickedLinksLeaveTheAppOnlyForWebAndMailAddresses)
{
    struct Row {
        const char* name;
        QString href;
        QString target;
        bool opened;
    };
    const Row rows[] = {
        { "https", QStringLiteral("https://example.com/a?b=c"), {}, true },
        { "mailto", QStringLiteral("mailto:ann@example.com"), {}, true },
        { "https in a new window", QStringLiteral("https://example.com/new"), QStringLiteral("_blank"),
            true },
        { "file", QStringLiteral("file:///etc/passwd"), {}, false },
        { "javascript", QStringLiteral("javascript:void(0)"), {}, false },
        { "smb", QStringLiteral("smb://server/share"), {}, false },
        { "unknown scheme", QStringLiteral("x-kaplo-unknown:thing"), {}, false },
        { "file in a new window", QStringLiteral("file:///etc/passwd"), QStringLiteral("_blank"), false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        replacePage();
        opener->opened.clear();
        const QString link = QStringLiteral("<a href=\"%1\" target=\"%2\" style=\"%3\">link</a>")
                                 .arg(row.href, row.target, coveringStyle());
        ASSERT_TRUE(show(mailDocument({}, link, LoadPath::inlineData), false));
        clickAt(QPoint(100, 100));
        if (row.opened) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return !opener->opened.isEmpty(); }, 3000));
            EXPECT_EQ(opener->opened, QList<QUrl> { QUrl(row.href) });
        } else {
            QTest::qWait(400);
            EXPECT_TRUE(opener->opened.isEmpty());
        }
        EXPECT_EQ(page->title(), QStringLiteral("Mail"));
        EXPECT_TRUE(plainTextOf(*page).contains(QLatin1String(shownMarker)));
    }
}

TEST_F(MailPageTest, InlineImagesComeFromTheMessageAndLocalFilesNever)
{
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    const QString greenPath = files.filePath(QStringLiteral("green.png"));
    QFile green(greenPath);
    ASSERT_TRUE(green.open(QIODevice::WriteOnly));
    green.write(test::solidPNG(Qt::green, 60));
    green.close();
    const EmailAttachment red { QStringLiteral("2"), QStringLiteral("red.png"), QStringLiteral("image/png"),
        0, QStringLiteral("<red.square@example.com>"), true, test::solidPNG(Qt::red, 60) };
    for (const LoadPath path : { LoadPath::inlineData, LoadPath::ownScheme }) {
        SCOPED_TRACE(pathName(path).toStdString());
        const QString body
            = QStringLiteral("<img src=\"cid:red.square@example.com\" width=\"60\" height=\"60\">"
                             "<img src=\"%1\" width=\"60\" height=\"60\">")
                  .arg(QUrl::fromLocalFile(greenPath).toString());
        ASSERT_TRUE(show(mailDocument({}, body, path), false, { red }));
        QTest::qWait(500);
        const QImage shot = view.grab().toImage();
        test::saveScreenshot(shot, QStringLiteral("mail-page-inline-image-") + pathName(path));
        EXPECT_GT(test::pixelsNear(shot, Qt::red), 2000);
        EXPECT_EQ(test::pixelsNear(shot, Qt::green), 0);
    }
}

TEST_F(MailPageTest, RendersAThreeMegabyteMail)
{
    QString body;
    for (int line = 0; body.size() < 3'000'000; ++line)
        body += QStringLiteral("<p>Line %1 of a very long mail, with ünïcödé text.</p>\n").arg(line);
    body += QStringLiteral("<p>END-OF-LONG-MAIL</p>");
    ASSERT_TRUE(show(mailDocument({}, body, LoadPath::inlineData), false));
    const QString text = plainTextOf(*page);
    EXPECT_TRUE(text.contains(QStringLiteral("END-OF-LONG-MAIL")));
    EXPECT_TRUE(text.contains(QStringLiteral("ünïcödé")));
    test::saveScreenshot(view, QStringLiteral("mail-page-three-megabytes"));
}

}  // namespace
}  // namespace kaplo
