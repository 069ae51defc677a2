#include "Views/Reader/HTMLMailWebView.h"
#include "Views/Reader/MailPage.h"

#include "support/QtPrinting.h"

#include <QPalette>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(HTMLMailWebViewTest, FindsRemoteResourcesOnlyInQuotedSourcesAndDirectURLs)
{
    struct Row {
        const char* name;
        QString html;
        bool remote;
    };
    const Row rows[] = {
        { "double-quoted https image in capitals", QStringLiteral("<IMG SRC=\"HTTPS://x.example/a.png\">"),
            true },
        { "single-quoted http image", QStringLiteral("<img src='http://x.example/a.png'>"), true },
        { "inline style url", QStringLiteral("<div style=\"background:url(http://x.example/b.png)\">"),
            true },
        { "unquoted source", QStringLiteral("<img src=http://x.example/a.png>"), false },
        { "space after url(", QStringLiteral("<div style=\"background:url( http://x.example/b.png)\">"),
            false },
        { "protocol-relative", QStringLiteral("<img src=\"//x.example/a.png\">"), false },
        { "inline data image", QStringLiteral("<img src=\"data:image/png;base64,AAAA\">"), false },
        { "plain text naming a site", QStringLiteral("<p>see http://x.example</p>"), false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HTMLMailWebView::containsRemoteResources(row.html), row.remote);
    }
}

TEST(HTMLMailWebViewTest, WrapsFragmentsAndPutsTheStyleBlockIntoDocuments)
{
    const QString style = QStringLiteral("<style>S</style>");
    struct Row {
        const char* name;
        QString html;
        QString wrapped;
    };
    const Row rows[] = {
        { "head end tag in capitals",
            QStringLiteral("<HTML><HEAD><title>t</title></HEAD><body>b</body></HTML>"),
            QStringLiteral("<HTML><HEAD><title>t</title><style>S</style></HEAD><body>b</body></HTML>") },
        { "only the first head end tag", QStringLiteral("<html><head></head><p></head></p></html>"),
            QStringLiteral("<html><head><style>S</style></head><p></head></p></html>") },
        { "document without a head end tag", QStringLiteral("<html><body>b</body></html>"),
            QStringLiteral("<style>S</style><html><body>b</body></html>") },
        { "paragraph fragment", QStringLiteral("<p>Hello</p>"),
            QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n"
                           "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0\">\n"
                           "<style>S</style>\n</head>\n<body>\n<p>Hello</p>\n</body>\n</html>") },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(HTMLMailWebView::wrapHTML(row.html, style), row.wrapped);
    }
}

TEST(HTMLMailWebViewTest, StyleBlockSetsTheDesktopFontsAndNoColour)
{
    const QString block = HTMLMailWebView::readerStyleBlock();
    EXPECT_TRUE(block.startsWith(QStringLiteral("<style>\nhtml, body {\n")));
    EXPECT_TRUE(block.endsWith(QStringLiteral("table {\n    max-width: 100%;\n}\n</style>")));
    EXPECT_TRUE(block.contains(QStringLiteral("    font-family: system-ui, sans-serif;\n")));
    EXPECT_TRUE(block.contains(QStringLiteral("pre, code {\n    font-family: monospace;\n")));
    EXPECT_FALSE(block.contains(QStringLiteral("color")));
}

TEST(HTMLMailWebViewTest, RenderKeyChangesWithContentAndPermissionOnly)
{
    HTMLMailWebView::Description shown { QStringLiteral("<p>a</p>"), false, 1, 1, QStringLiteral("a.pdf"),
        {} };
    HTMLMailWebView::Description counters = shown;
    counters.printRequestID = 7;
    counters.pdfExportRequestID = 9;
    counters.suggestedPDFName = QStringLiteral("b.pdf");
    EXPECT_EQ(HTMLMailWebView::renderKey(shown), HTMLMailWebView::renderKey(counters));
    EXPECT_TRUE(HTMLMailWebView::renderKey(shown).endsWith(QStringLiteral("::false::0")));

    HTMLMailWebView::Description allowed = shown;
    allowed.allowRemoteImages = true;
    HTMLMailWebView::Description otherHTML = shown;
    otherHTML.html = QStringLiteral("<p>b</p>");
    HTMLMailWebView::Description imageArrived = shown;
    imageArrived.inlineParts.append(EmailAttachment { QStringLiteral("1"), QStringLiteral("a.png"),
        QStringLiteral("image/png"), 3, QStringLiteral("a@b"), true, QByteArray("png") });
    for (const auto& changed : { allowed, otherHTML, imageArrived })
        EXPECT_NE(HTMLMailWebView::renderKey(shown), HTMLMailWebView::renderKey(changed));
}

TEST(HTMLMailWebViewTest, OnlyWebAndMailAddressesLeaveTheApp)
{
    struct Row {
        const char* link;
        bool openable;
    };
    const Row rows[] = {
        { "https://example.com/path?q=1", true },
        { "http://example.com", true },
        { "HTTPS://EXAMPLE.COM", true },
        { "mailto:someone@example.com", true },
        { "mailto:", false },
        { "https://", false },
        { "file:///etc/passwd", false },
        { "javascript:alert(1)", false },
        { "smb://server/share", false },
        { "kaplo-mail://abc/message", false },
        { "x-unknown:thing", false },
        { "data:text/html,hi", false },
        { "", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.link);
        EXPECT_EQ(isOpenableLink(QUrl(QString::fromLatin1(row.link))), row.openable);
    }
}

TEST(HTMLMailWebViewTest, TheUsersOwnMachineAndNetworkAreLocalWhateverTheSpelling)
{
    struct Row {
        const char* url;
        bool local;
    };
    const Row rows[] = {
        { "http://127.0.0.1:631/printers", true },
        { "http://127.8.9.10/", true },
        { "http://[::1]/", true },
        { "http://[0:0:0:0:0:0:0:1]/", true },
        { "http://10.20.30.40/router", true },
        { "http://172.16.0.1/", true },
        { "http://172.31.255.254/", true },
        { "http://192.168.1.1/admin", true },
        { "http://169.254.169.254/latest/meta-data", true },
        { "http://[fe80::1]/", true },
        { "http://[fd12:3456::1]/", true },
        { "http://[::ffff:127.0.0.1]/", true },
        { "http://[::ffff:192.168.0.1]/", true },
        { "http://0.0.0.0:8080/", true },
        { "http://[::]/", true },
        { "http://localhost:8080/", true },
        { "http://LOCALHOST./", true },
        { "http://admin.localhost/", true },
        { "http://printer.local/", true },
        { "http://nas.LOCAL./", true },
        { "http://198.18.0.1/", false },
        { "http://172.32.0.1/", false },
        { "http://192.169.0.1/", false },
        { "http://[2001:db8::1]/", false },
        { "https://news.example.com/pixel.gif", false },
        { "https://localhost.example.com/", false },
        { "https://local.example.com/", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.url);
        EXPECT_EQ(isLocalNetworkAddress(QUrl(QString::fromLatin1(row.url))), row.local);
    }
}

}  // namespace
}  // namespace kaplo
