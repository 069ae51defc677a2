#include "Views/Reader/MailReadingStyle.h"

#include "Views/Look/Theme.h"
#include "Views/Reader/HTMLMailWebView.h"

#include <QPalette>
#include <QRegularExpression>

namespace kaplo {

namespace {

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

// The reader's colours on a light ground, whatever the desktop's.
QPalette lightReadingPalette(QPalette palette)
{
    palette.setColor(QPalette::Text, QColor(0x1F, 0x1F, 0x1F));
    palette.setColor(QPalette::Link, Theme::blue());
    return palette;
}

// The ground under a mail that keeps its own light scheme; the controls it draws are light too.
const QString lightGroundStyleBlock = QStringLiteral("<style>\n"
                                                     ":root {\n"
                                                     "    color-scheme: light;\n"
                                                     "}\n"
                                                     "html {\n"
                                                     "    background-color: #FFFFFF;\n"
                                                     "}\n"
                                                     "</style>");

// Every mail: a table in a document without a DOCTYPE (quirks mode) takes the body's font size like
// any other element, not the engine's medium size, while the mail's own table rules still win (a
// selector of no weight); the alt text of an image that does not load breaks between words only.
const QString layoutFixesStyleBlock = QStringLiteral("<style>\n"
                                                     ":where(table) {\n"
                                                     "    font-size: inherit;\n"
                                                     "}\n"
                                                     "img {\n"
                                                     "    overflow-wrap: normal;\n"
                                                     "    word-break: normal;\n"
                                                     "}\n"
                                                     "</style>");

}  // namespace

bool setsOwnColors(const QString& html)
{
    // A CSS colour or background (not border-color and the like), or a colour attribute in a tag. Each
    // pattern reads a stretch of the mail once, however it is built: the tag's ends its search at the
    // next "<".
    static const QRegularExpression css(QStringLiteral("(?:^|[^-\\w])(?:color|background(?:-color)?)\\s*:"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(
        QStringLiteral("<[a-z][^<>]*\\s(?:bgcolor|color|text|link|vlink|alink)\\s*="),
        QRegularExpression::CaseInsensitiveOption);
    return css.match(html).hasMatch() || attribute.match(html).hasMatch();
}

bool declaresDarkSupport(const QString& html)
{
    // The declaration's value is short: a bounded look keeps a mail of repeated names from being read
    // again from each.
    static const QRegularExpression darkScheme(
        QStringLiteral("color-scheme[^;>}]{0,200}?\\bdark\\b"), QRegularExpression::CaseInsensitiveOption);
    return darkScheme.match(html).hasMatch();
}

bool keepsOwnLightScheme(const QString& html, const QPalette& palette)
{
    return isDark(palette) && setsOwnColors(html) && !declaresDarkSupport(html);
}

QString mailStyleBlocks(const QString& html, const QPalette& palette, bool allowRemoteContent)
{
    QString style;
    if (keepsOwnLightScheme(html, palette))
        style = HTMLMailWebView::readerStyleBlock(lightReadingPalette(palette)) + lightGroundStyleBlock;
    else
        style = HTMLMailWebView::readerStyleBlock(palette);
    style += layoutFixesStyleBlock;
    if (!allowRemoteContent)
        style += HTMLMailWebView::blockedImagesStyleBlock();
    return style;
}

}  // namespace kaplo
