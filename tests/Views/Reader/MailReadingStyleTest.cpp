#include "Views/Reader/MailReadingStyle.h"

#include "Views/Look/DesktopColorScheme.h"

#include <QPalette>

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(MailReadingStyleTest, MailThatSetsItsOwnColorsKeepsItsLightSchemeUnderADarkReader)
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
        { "a border colour alone", "<p style=\"border-color:#ccc;border-style:solid\">x</p>", false },
        { "colours with dark support in a meta element",
            "<meta name=\"color-scheme\" content=\"light dark\"><p style=\"color:#333\">x</p>", false },
        { "colours with dark support in CSS",
            "<style>:root { color-scheme: light dark; } p { color: #333 }</style><p>x</p>", false },
        { "colours declaring light only",
            "<meta name=\"color-scheme\" content=\"light\"><p style=\"color:#333\">x</p>", true },
    };
    const QPalette dark = DesktopColorScheme::darkPalette();
    QPalette light;
    light.setColor(QPalette::Window, Qt::white);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString html = QString::fromLatin1(row.html);
        EXPECT_EQ(keepsOwnLightScheme(html, dark), row.keepsOwnLight);
        // A light reader is a light ground already.
        EXPECT_FALSE(keepsOwnLightScheme(html, light));
        const QString blocks = mailStyleBlocks(html, dark, true);
        EXPECT_EQ(blocks.contains(QStringLiteral("background-color: #FFFFFF;")), row.keepsOwnLight);
        EXPECT_EQ(blocks.contains(QStringLiteral("color: #1F1F1F;")), row.keepsOwnLight);
    }
    // Mail built so that a search would start again at each of its parts is read once.
    EXPECT_FALSE(setsOwnColors(QStringLiteral("<a ").repeated(200'000)));
    EXPECT_FALSE(declaresDarkSupport(QStringLiteral("color-scheme ").repeated(100'000)));
}

}  // namespace
}  // namespace kaplo
