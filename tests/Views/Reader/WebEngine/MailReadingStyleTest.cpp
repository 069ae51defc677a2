#include "Views/Reader/HTMLMailWebView.h"

#include "Views/Look/DesktopColorScheme.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "support/gui/Screenshots.h"

#include <QWebEngineScript>

#include <gtest/gtest.h>

#include <memory>

namespace kaplo {
namespace {

class MailReadingStyleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        view.setPalette(DesktopColorScheme::darkPalette());
        view.resize(700, 400);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }

    // Shows the mail and waits until the engine has painted it.
    [[nodiscard]] bool show(const QString& html, bool allowRemote = false)
    {
        QSignalSpy finished(view.page(), &QWebEnginePage::loadFinished);
        view.apply({ html, allowRemote, 0, 0, QStringLiteral("Mail.pdf"), {} });
        if (!finished.wait(60000) && finished.isEmpty())
            return false;
        QTest::qWait(600);
        return true;
    }

    // The result of an expression over the page's document, read in a world of its own: the mail's
    // page runs no script of the mail.
    [[nodiscard]] QVariant evaluate(const QString& expression)
    {
        auto result = std::make_shared<std::optional<QVariant>>();
        view.page()->runJavaScript(expression, QWebEngineScript::ApplicationWorld,
            [result](const QVariant& value) { *result = value; });
        if (!QTest::qWaitFor([&] { return result->has_value(); }, 10000))
            return {};
        return **result;
    }

    std::shared_ptr<test::RecordingUrlOpener> opener = std::make_shared<test::RecordingUrlOpener>();
    std::shared_ptr<test::RecordingDialogs> dialogs = std::make_shared<test::RecordingDialogs>();
    HTMLMailWebView view { opener, dialogs };
};

// The lightness of the darkest and the lightest pixel in the rectangle.
std::pair<int, int> lightnessRange(const QImage& image, const QRect& area)
{
    int darkest = 255;
    int lightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const int lightness = QColor(image.pixel(x, y)).lightness();
            darkest = std::min(darkest, lightness);
            lightest = std::max(lightest, lightness);
        }
    }
    return { darkest, lightest };
}

TEST_F(MailReadingStyleTest, ANewsletterWithItsOwnWhiteTableReadsDarkOnLightInADarkReader)
{
    // The text colour is left to the reader; the table's ground is white.
    const QString newsletter = QStringLiteral(
        "<html><head><title>News</title></head><body>"
        "<table bgcolor=\"#ffffff\" width=\"600\" cellpadding=\"12\"><tr><td>"
        "<h1>WEEKLY NEWS</h1><p>The text of this newsletter is left to the reader's colour.</p>"
        "</td></tr></table></body></html>");
    ASSERT_TRUE(show(newsletter));
    const QImage shot = test::saveScreenshot(view, QStringLiteral("dark-reader-newsletter-with-own-colours"));
    const auto [darkest, lightest] = lightnessRange(shot, QRect(40, 30, 500, 100));
    EXPECT_GT(lightest, 240) << "the table's white ground";
    EXPECT_LT(darkest, 80) << "dark text on it";
}

TEST_F(MailReadingStyleTest, MailWithoutColoursOfItsOwnTakesTheDarkReadersColours)
{
    ASSERT_TRUE(show(QStringLiteral("<h1>PLAIN NEWS</h1><p>No colour of its own anywhere.</p>")));
    const QImage shot = test::saveScreenshot(view, QStringLiteral("dark-reader-mail-without-colours"));
    const auto [darkest, lightest] = lightnessRange(shot, QRect(24, 18, 400, 80));
    EXPECT_LT(darkest, 60) << "the dark ground";
    EXPECT_GT(lightest, 200) << "light text on it";
}

TEST_F(MailReadingStyleTest, TablesOfMailWithoutADoctypeTakeTheBodysFontSize)
{
    const QString quirks = QStringLiteral(
        "<html><head><style>.small { font-size: 10px }</style></head><body><p id=\"body\">Body text</p>"
        "<table><tr><td id=\"cell\">Cell text</td></tr></table>"
        "<table class=\"small\"><tr><td id=\"own\">Its own size</td></tr></table></body></html>");
    ASSERT_TRUE(show(quirks));
    EXPECT_EQ(evaluate(QStringLiteral("document.compatMode")).toString(), QStringLiteral("BackCompat"));
    const QString sizeOf = QStringLiteral("getComputedStyle(document.getElementById('%1')).fontSize");
    EXPECT_EQ(evaluate(sizeOf.arg(u"cell")).toString(), evaluate(sizeOf.arg(u"body")).toString());
    EXPECT_EQ(evaluate(sizeOf.arg(u"own")).toString(), QStringLiteral("10px"));
}

TEST_F(MailReadingStyleTest, TheAltTextOfABlockedImageBreaksOnlyBetweenWords)
{
    view.setPalette(QPalette());
    const QString mail = QStringLiteral(
        "<p>Above</p><img id=\"banner\" src=\"https://news.example/banner.png\" width=\"160\" height=\"90\" "
        "alt=\"Extraordinarily comprehensive announcements\"><p>Below</p>");
    ASSERT_TRUE(show(mail));
    test::saveScreenshot(view, QStringLiteral("blocked-image-alt-text"));
    const QString wrap
        = evaluate(QStringLiteral("(() => { const s = getComputedStyle(document.getElementById('banner')); "
                                  "return s.overflowWrap + ' ' + s.wordBreak; })()"))
              .toString();
    EXPECT_EQ(wrap, QStringLiteral("normal normal"));
}

}  // namespace
}  // namespace kaplo
