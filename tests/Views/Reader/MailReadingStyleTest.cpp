#include "Views/Reader/MailReadingStyle.h"

#include "Views/Look/DesktopColorScheme.h"

#include <QPalette>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(MailReadingStyleTest, MailThatSetsItsOwnColorsKeepsItsLightSchemeUnderEveryReader)
{
    struct Row {
        const char* name;
        const char* html;
        bool keepsOwnLight;
    };
    const Row rows[] = {
        { "plain paragraphs", "<p>Hello</p><table><tr><td>cell</td></tr></table>", false },
        { "newsletter table with a white ground", "<table bgcolor=\"#ffffff\"><tr><td>News</td></tr></table>",
            true },
        { "inline text colour", "<p style=\"color:#333\">Hello</p>", true },
        { "background in a style sheet", "<style>.card { background: #fafafa }</style><p class=card>x</p>",
            true },
        { "font colour", "<font color=red>Sale</font>", true },
        { "body text attribute", "<body text=\"#222222\"><p>x</p></body>", true },
        { "text fill colour", "<p style=\"-webkit-text-fill-color:#111\">x</p>", true },
        { "SVG fill attribute", "<svg><text fill=\"#111\" y=\"20\">x</text></svg>", true },
        { "SVG fill in a style sheet", "<style>text { fill: #111 }</style><svg><text>x</text></svg>", true },
        { "a border colour alone", "<p style=\"border-color:#ccc;border-style:solid\">x</p>", false },
        { "colours with dark support in a meta element",
            "<meta name=\"color-scheme\" content=\"light dark\"><p style=\"color:#333\">x</p>", false },
        { "colours with dark support in CSS",
            "<style>:root { color-scheme: light dark; } p { color: #333 }</style><p>x</p>", false },
        { "colours with rules for a dark preference",
            "<style>p { color: #333 } @media (prefers-color-scheme: dark) { p { color: #eee } }</style>",
            false },
        { "colours declaring light only",
            "<meta name=\"color-scheme\" content=\"light\"><p style=\"color:#333\">x</p>", true },
    };
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString html = QString::fromLatin1(row.html);
        EXPECT_EQ(keepsOwnLightScheme(html), row.keepsOwnLight);
        EXPECT_EQ(mailGround(html), row.keepsOwnLight ? QColor(Qt::white) : QColor(Qt::transparent));
        for (const bool dark : { true, false }) {
            const QString blocks
                = mailStyleBlocks(html, dark ? DesktopColorScheme::darkPalette() : light, true);
            // The reader's colours only where the mail keeps none of its own.
            EXPECT_EQ(blocks.contains(QStringLiteral("color-scheme: light;")), row.keepsOwnLight || !dark);
            EXPECT_NE(blocks.contains(QStringLiteral(":where(html) {\n    color: ")), row.keepsOwnLight);
        }
    }
    // Mail built so that a search would start again at each of its parts is read once.
    EXPECT_FALSE(setsOwnColors(QStringLiteral("<a ").repeated(200'000)));
    EXPECT_FALSE(declaresDarkSupport(QStringLiteral("color-scheme ").repeated(100'000)));
}

TEST(MailReadingStyleTest, MailThatReadsWellOnADarkGroundGetsTheRulesOfTheReadersScheme)
{
    const QString mail
        = QStringLiteral("<meta name=\"color-scheme\" content=\"light dark\"><style>"
                         "@media (prefers-color-scheme: dark) { body { color: #eee } }"
                         "@media screen and ( Prefers-Color-Scheme : light ) { body { color: #111 } }"
                         "</style>");
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    EXPECT_EQ(withReaderColorScheme(mail, DesktopColorScheme::darkPalette()),
        QStringLiteral("<meta name=\"color-scheme\" content=\"light dark\"><style>"
                       "@media (color) { body { color: #eee } }"
                       "@media screen and (monochrome) { body { color: #111 } }</style>"));
    EXPECT_EQ(withReaderColorScheme(mail, light),
        QStringLiteral("<meta name=\"color-scheme\" content=\"light dark\"><style>"
                       "@media (monochrome) { body { color: #eee } }"
                       "@media screen and (color) { body { color: #111 } }</style>"));
    // A mail without dark support keeps its conditions: the reader shows it in its light scheme.
    const QString lightOnly
        = QStringLiteral("<style>@media (prefers-color-scheme: light) { p { color: red } }</style>");
    EXPECT_EQ(withReaderColorScheme(lightOnly, DesktopColorScheme::darkPalette()), lightOnly);
}

}  // namespace
}  // namespace kaplo
