#include "Views/Reader/MailReadingStyle.h"

#include "Views/Reader/HTMLMailWebView.h"

#include <QPalette>
#include <QRegularExpression>

namespace kaplo {

namespace {

bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Active, QPalette::Window).lightness() < 128;
}

QString hexColor(const QColor& color)
{
    return color.name(QColor::HexRgb).toUpper();
}

// The reader's colours, where the mail sets none: on the root only, so that a colour the mail gives its
// body or anything in it (even by an attribute, which weighs least of the mail's own) is inherited
// before the reader's; the selectors weigh nothing against any rule of the mail.
QString readerColorsStyleBlock(const QPalette& palette)
{
    return QStringLiteral("<style>\n"
                          ":root {\n"
                          "    color-scheme: %1;\n"
                          "}\n"
                          ":where(html) {\n"
                          "    color: %2;\n"
                          "}\n"
                          ":where(a) {\n"
                          "    color: %3;\n"
                          "}\n"
                          "</style>")
        .arg(isDark(palette) ? QStringLiteral("dark") : QStringLiteral("light"),
            hexColor(palette.color(QPalette::Active, QPalette::Text)),
            hexColor(palette.color(QPalette::Active, QPalette::Link)));
}

// A mail in its own light scheme: the engine's light defaults (black text, blue links, light controls)
// under the mail's colours.
const QString ownLightSchemeStyleBlock = QStringLiteral("<style>\n"
                                                        ":root {\n"
                                                        "    color-scheme: light;\n"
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
    // A CSS colour, fill or background (not border-color and the like), or a colour attribute in a tag.
    // Each pattern reads a stretch of the mail once, however it is built: the tag's ends its search at
    // the next "<".
    static const QRegularExpression css(
        QStringLiteral("(?:^|[^-\\w])(?:color|background(?:-color)?|fill|-webkit-text-fill-color)\\s*:"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attribute(
        QStringLiteral("<[a-z][^<>]*\\s(?:bgcolor|color|text|link|vlink|alink|fill)\\s*="),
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

bool keepsOwnLightScheme(const QString& html)
{
    return setsOwnColors(html) && !declaresDarkSupport(html);
}

QColor mailGround(const QString& html)
{
    return keepsOwnLightScheme(html) ? QColor(Qt::white) : QColor(Qt::transparent);
}

QString withReaderColorScheme(const QString& html, const QPalette& palette)
{
    static const QRegularExpression preference(
        QStringLiteral("\\(\\s*prefers-color-scheme\\s*:\\s*(dark|light)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    if (!html.contains(QStringLiteral("prefers-color-scheme"), Qt::CaseInsensitive)
        || !declaresDarkSupport(html))
        return html;
    // The engine is not told the desktop's scheme, and a reader may differ from it: each condition
    // becomes one that holds on every colour screen, or on none.
    const QString readers = isDark(palette) ? QStringLiteral("dark") : QStringLiteral("light");
    QString read;
    qsizetype copied = 0;
    for (auto matches = preference.globalMatch(html); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        read += QStringView(html).sliced(copied, match.capturedStart() - copied);
        read += match.captured(1).compare(readers, Qt::CaseInsensitive) == 0 ? QStringLiteral("(color)")
                                                                             : QStringLiteral("(monochrome)");
        copied = match.capturedEnd();
    }
    return read.append(QStringView(html).sliced(copied));
}

QString mailStyleBlocks(const QString& html, const QPalette& palette, bool allowRemoteContent)
{
    QString style = HTMLMailWebView::readerStyleBlock();
    style += keepsOwnLightScheme(html) ? ownLightSchemeStyleBlock : readerColorsStyleBlock(palette);
    style += layoutFixesStyleBlock;
    if (!allowRemoteContent)
        style += HTMLMailWebView::blockedImagesStyleBlock();
    return style;
}

}  // namespace kaplo
