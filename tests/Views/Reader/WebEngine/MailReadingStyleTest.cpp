#include "Views/Reader/HTMLMailWebView.h"

#include "Views/Look/DesktopColorScheme.h"
#include "Views/Reader/MailViewTestSupport.h"
#include "support/gui/Screenshots.h"

#include <QHash>
#include <QWebEngineScript>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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

// WCAG's contrast ratio of two colours, from 1 to 21.
double contrastRatio(const QColor& one, const QColor& other)
{
    const auto luminance = [](const QColor& color) {
        const auto channel = [](int value) {
            const double share = value / 255.0;
            return share <= 0.03928 ? share / 12.92 : std::pow((share + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(color.red()) + 0.7152 * channel(color.green())
            + 0.0722 * channel(color.blue());
    };
    const double lighter = std::max(luminance(one), luminance(other));
    const double darker = std::min(luminance(one), luminance(other));
    return (lighter + 0.05) / (darker + 0.05);
}

// The contrast of the text painted in the area with its ground: the ground is the colour most of the
// area's pixels have, the text the pixel that stands out from it most (a stem of a large bold letter
// is painted whole).
double paintedContrast(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    }
    const QRgb ground = std::max_element(counts.cbegin(), counts.cend()).key();
    double most = 1;
    for (auto pixel = counts.cbegin(); pixel != counts.cend(); ++pixel)
        most = std::max(most, contrastRatio(QColor(ground), QColor(pixel.key())));
    return most;
}

// Each mail's text reads against its ground at 4.5:1 or better in a light and in a dark reader, as the
// mail's own colours do: whatever the mail sets, its text and its ground come from the same place.
TEST_F(MailReadingStyleTest, EveryMailReadsWithTheContrastItsOwnColoursHaveInALightAndADarkReader)
{
    struct Row {
        const char* name;
        const char* html;
    };
    const Row rows[] = {
        { "a dark newsletter's colours in a style block",
            "<html><head><style>body { background: #111111; color: #EEEEEE }</style></head>"
            "<body><h1>Weekly News</h1></body></html>" },
        { "a dark newsletter's colours as attributes",
            "<html><body bgcolor=\"#111111\" text=\"#EEEEEE\"><h1>Weekly News</h1></body></html>" },
        { "a dark newsletter's light text in its table",
            "<html><body bgcolor=\"#0B0B0B\"><table><tr><td style=\"color:#F5F5F5\"><h1>Weekly News</h1>"
            "</td></tr></table></body></html>" },
        { "no colour at all", "<h1>Weekly News</h1>" },
        { "a text colour only", "<h1 style=\"color:#333333\">Weekly News</h1>" },
        { "a declared scheme with rules for the dark preference",
            "<html><head><meta name=\"color-scheme\" content=\"light dark\"><style>"
            "body { background: #FFFFFF; color: #222222 }"
            "@media (prefers-color-scheme: dark) { body { background: #121212; color: #EEEEEE } }"
            "</style></head><body><h1>Weekly News</h1></body></html>" },
        { "a text fill colour", "<h1 style=\"-webkit-text-fill-color:#222222\">Weekly News</h1>" },
        { "an SVG fill colour",
            "<svg width=\"400\" height=\"60\"><text x=\"24\" y=\"40\" font-size=\"32\" "
            "font-weight=\"bold\" fill=\"#222222\">Weekly News</text></svg>" },
    };
    for (const bool dark : { false, true }) {
        view.setPalette(dark ? DesktopColorScheme::darkPalette() : QPalette());
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(dark ? "dark reader: " : "light reader: ") + row.name);
            ASSERT_TRUE(show(QString::fromLatin1(row.html)));
            const QImage shot = test::saveScreenshot(view,
                QStringLiteral("reader-contrast-%1-%2")
                    .arg(dark ? u"dark" : u"light", QString::fromLatin1(row.name).replace(u' ', u'-')));
            EXPECT_GE(paintedContrast(shot, QRect(0, 0, 500, 110)), 4.5);
        }
    }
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
