/*
 * Turns a stored e-mail signature into HTML, a plain-text version and, when it is to be sent, a
 * logo part for the message. render() trims the fields, derives the colours and the logo source,
 * and puts them into one SignatureContent, which goes to the layout function of the chosen
 * template and to the plain-text builder. A layout joins fixed markup with the values and leaves
 * out the blocks of empty fields. The content holds raw text, so HTML escaping happens where a
 * value enters the markup, in the layouts or in the link helpers. Nothing is kept between calls:
 * the result depends on the arguments alone.
 */
#include "SMTP/SignatureRenderer.h"

#include "SMTP/SignatureRenderer_p.h"

#include <QStringList>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>
#include <cmath>

namespace kaplo {

namespace signature_detail {

namespace {

bool isAlphanumeric(char32_t codePoint)
{
    // Marks count as part of the text, so sanitizedHex does not trim a combining mark that follows
    // the last digit; the colour is then refused for its length instead of being silently
    // repaired.
    return QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint);
}

bool isHexDigit(QChar c)
{
    // The ranges are plain ASCII. Digits and letters of other scripts pass isAlphanumeric but fail
    // here, so what sanitizedHex accepts can be parsed in base 16.
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The first `count` user-perceived characters of `text`.
QString firstCharacters(const QString& text, int count)
{
    // Stepping by grapheme keeps a letter together with its combining accents, and a surrogate
    // pair whole. A cut by QChar count could leave half a character in the monogram.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (int taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        // The finder returns -1 once the text is used up. `end` then stays at the last boundary
        // found, so asking for 2 characters of "A" gives "A", and an empty text gives an empty
        // result.
        if (next < 0) {
            break;
        }
        end = next;
    }
    return text.left(end);
}

QString hexColour(double red, double green, double blue)
{
    // The fraction is cut off, not rounded: 26.66 becomes 26. The clamp keeps the value within two
    // hex digits, because a larger one would make the colour longer than seven characters.
    const auto channel = [](double value) { return std::clamp(static_cast<int>(std::trunc(value)), 0, 255); };
    // The field width of 2 with a zero as fill keeps small channels at two digits: 5 becomes "05".
    // Without it the digits of the following channels would shift.
    return QStringLiteral("#%1%2%3")
        .arg(channel(red), 2, 16, QLatin1Char('0'))
        .arg(channel(green), 2, 16, QLatin1Char('0'))
        .arg(channel(blue), 2, 16, QLatin1Char('0'))
        .toUpper();
}

}  // namespace

QString sanitizedHex(const QString& raw)
{
    // Working on code points lets a character outside the basic plane be classified as one unit;
    // its two surrogates taken singly would count as neither letter nor number.
    const QList<uint> codePoints = raw.toUcs4();
    qsizetype first = 0;
    qsizetype last = codePoints.size();
    // Strips what surrounds the digits, such as "#", spaces or quotes: " #1a2b3c;" is reduced to
    // "1a2b3c". If nothing alphanumeric is found, `first` reaches `last`, the second loop does not
    // run, and the empty rest falls back to the default accent.
    while (first < last && !isAlphanumeric(codePoints[first])) {
        ++first;
    }
    while (last > first && !isAlphanumeric(codePoints[last - 1])) {
        --last;
    }
    const QString digits
        = QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData() + first), last - first);
    // Exactly six digits are needed. The three-digit short form "#abc" is not expanded but
    // replaced by the default accent, and so is a value with an alpha channel.
    if (digits.size() != 6 || !std::all_of(digits.cbegin(), digits.cend(), isHexDigit)) {
        return QString::fromLatin1(defaultAccent);
    }
    // The letter case of the input is kept, so the accent may be lower-case while the colours
    // derived from it by hexColour are upper-case.
    return u'#' + digits;
}

// Expects "#" and six hex digits, the form sanitizedHex gives to an accepted colour. Raw user
// input has to go through that function first.
BrandPalette BrandPalette::fromHex(const QString& hex)
{
    bool isNumber = false;
    const uint value = hex.mid(1).toUInt(&isNumber, 16);
    // This check exists in debug builds only. In a release build a text that cannot be parsed
    // gives 0, and the derived colours are then those of black.
    Q_ASSERT(isNumber && hex.size() == 7);
    // The channels are unpacked from the top: 0x1A2B3C gives red 26, green 43 and blue 60. They
    // are doubles so that the factors below apply before hexColour cuts off the fraction.
    const double red = (value >> 16) & 0xFF;
    const double green = (value >> 8) & 0xFF;
    const double blue = value & 0xFF;

    // Scaling the three channels by one factor darkens the colour and roughly keeps its hue. With
    // 0.62, "#1A2B3C" gives 16.12, 26.66 and 37.2, which become "#101A25".
    const auto darken = [&](double factor) { return hexColour(red * factor, green * factor, blue * factor); };
    // `share` is the part of the brand colour in the mix; the rest is white. With 0.09, white adds
    // 232.05 to each channel, so "#1A2B3C" gives 234.39, 235.92 and 237.45, which become
    // "#EAEBED". A smaller share means a paler tint.
    const auto mixWithWhite = [&](double share) {
        const double white = (1 - share) * 255;
        return hexColour(red * share + white, green * share + white, blue * share + white);
    };
    // The values are assigned by position, so their order has to follow the order of the fields in
    // BrandPalette. A swap would still compile, since they are all strings.
    return { hex, darken(0.62), mixWithWhite(0.09), mixWithWhite(0.24) };
}

// Makes text fit for element content and for double-quoted attributes. An apostrophe stays as it
// is, so the result does not belong inside a single-quoted attribute.
QString escapeHTML(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    // One pass over the input means that the ampersands of entities just written are not escaped
    // again: "<" becomes "&lt;" and not "&amp;lt;". Replacing the characters one after another
    // would need the ampersand to come first.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'&':
            escaped += QLatin1String("&amp;");
            break;
        case u'<':
            escaped += QLatin1String("&lt;");
            break;
        case u'>':
            escaped += QLatin1String("&gt;");
            break;
        case u'"':
            escaped += QLatin1String("&quot;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Takes the first letter of each of the first two words, or two letters of a single word: "Blue
// Harbour Ltd" gives "BH" and "Harbour" gives "HA". Later words are ignored.
std::optional<QString> monogramText(const QString& name, const QString& company)
{
    // The company stands in only when the name is empty. A name of nothing but spaces would still
    // be chosen and would give no monogram, which is why the layouts pass trimmed fields.
    const QString source = name.isEmpty() ? company : name;
    // simplified() turns tabs, line breaks and runs of spaces into single spaces, so splitting at
    // one space is enough to find the words.
    const QStringList words = source.simplified().split(u' ', Qt::SkipEmptyParts);
    // With neither name nor company there is nothing to show, and the layouts then leave out the
    // monogram cell instead of drawing an empty box.
    if (words.isEmpty()) {
        return std::nullopt;
    }
    const QString letters = words.size() == 1 ? firstCharacters(words[0], 2)
                                              : firstCharacters(words[0], 1) + firstCharacters(words[1], 1);
    return letters.toUpper();
}

QString dialString(const QString& phone)
{
    // Brackets, spaces, hyphens and letters are dropped: "+49 (30) 12-34" becomes "+49301234". A
    // text without digits or plus signs gives an empty string. As no quote, ampersand or angle
    // bracket can survive, the result can go into an attribute without escaping.
    QString dial;
    for (const char32_t codePoint : phone.toUcs4()) {
        if (codePoint == U'+' || QChar::isNumber(codePoint)) {
            dial += QString::fromUcs4(&codePoint, 1);
        }
    }
    return dial;
}

QString websiteLinkTarget(const QString& website)
{
    // The prefix covers both http and https, in upper or lower case. Other input, including text
    // that starts with a different scheme, gets https in front, so the target begins with http
    // either way. The result is not escaped yet; websiteTarget does that.
    if (website.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) {
        return website;
    }
    return QLatin1String("https://") + website;
}

std::optional<QString> acceptedLogoMimeType(const std::optional<QString>& storedType)
{
    static const std::array<QLatin1String, 5> inlineImageTypes { QLatin1String("image/png"),
        QLatin1String("image/jpeg"), QLatin1String("image/jpg"), QLatin1String("image/gif"),
        QLatin1String("image/webp") };
    // A missing type counts as PNG, whereas a type that is present but not in the list refuses the
    // logo. Callers must keep the two cases apart: an empty string is a present type and is
    // refused.
    if (!storedType) {
        return QStringLiteral("image/png");
    }
    // The whole string is compared, so a type with parameters after it does not match. This also
    // limits what render() puts into the data URL, where the type is not escaped.
    const bool accepted = std::any_of(inlineImageTypes.cbegin(), inlineImageTypes.cend(),
        [&](QLatin1String type) { return storedType->compare(type, Qt::CaseInsensitive) == 0; });
    // An accepted type is returned as it was stored, not in the spelling of the list: "IMAGE/PNG"
    // stays upper-case.
    return accepted ? storedType : std::nullopt;
}

// Builds the identifier that the HTML uses to refer to the attached logo. The same signature ID
// gives the same result each time.
QString logoContentID(const QString& signatureID)
{
    const auto isContentIDCharacter = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-' || c == u'.';
    };
    // An ID with any other character is hex-encoded whole: "a b" becomes "612062". Quotes, angle
    // brackets and line breaks therefore cannot reach the src attribute or the content ID. An
    // empty ID passes the test and leaves just the prefix.
    const bool safe = std::all_of(signatureID.cbegin(), signatureID.cend(), isContentIDCharacter);
    const QString idPart = safe ? signatureID : QString::fromLatin1(signatureID.toUtf8().toHex());
    return QLatin1String("sig-logo-") + idPart;
}

namespace {

// The contact links. The layouts style them differently around the same targets and texts.
QString link(const QString& target, const QString& style, const QString& textHTML)
{
    // Nothing is escaped here. `target` and `textHTML` must arrive ready for HTML, which lets
    // callers put entities in front of the visible text.
    return QLatin1String("<a href=\"") + target + QLatin1String("\" style=\"") + style + QLatin1String("\">")
        + textHTML + QLatin1String("</a>");
}

QString emailTarget(const QString& email)
{
    return QLatin1String("mailto:") + escapeHTML(email);
}

QString phoneTarget(const QString& phone)
{
    // No escapeHTML is needed, because dialString lets through nothing but plus signs and number
    // characters.
    return QLatin1String("tel:") + dialString(phone);
}

QString websiteTarget(const QString& website)
{
    // Escaping comes last so that it covers the complete target. An ampersand between query
    // parameters becomes "&amp;" in the attribute, and the browser turns it back when it follows
    // the link.
    return escapeHTML(websiteLinkTarget(website));
}

// The colour is a parameter because the contact rows show the address in a dark tone while the
// ribbon layout uses the accent. It goes into the style unescaped, so it must be a colour from the
// code or the palette.
QString emailLink(const QString& email, const QString& colour)
{
    return link(emailTarget(email),
        QLatin1String("color:") + colour + QLatin1String(";font-weight:500;text-decoration:none;"),
        escapeHTML(email));
}

QString phoneLink(const QString& phone)
{
    // The visible number keeps the spacing and brackets the user typed; only the link target is
    // reduced to what can be dialled.
    return link(phoneTarget(phone), QStringLiteral("color:#334155;text-decoration:none;"), escapeHTML(phone));
}

QString websiteLink(const QString& website, const QString& accent)
{
    // The visible text is the website as entered, so a scheme added for the target does not show
    // up in the signature.
    return link(websiteTarget(website),
        QLatin1String("color:") + accent + QLatin1String(";font-weight:500;text-decoration:none;"),
        escapeHTML(website));
}

QString addressText(const QString& address)
{
    return QLatin1String("<span style=\"color:#64748B;\">") + escapeHTML(address) + QLatin1String("</span>");
}

}  // namespace

// Returns bare table rows, which the caller has to wrap in a table. An empty argument drops its
// row, and with four empty arguments the result is empty; the layouts test for that to leave out
// the surrounding table or cell. `style` changes just the marker cell on the left.
QString structuredContactRows(const QString& email, const QString& phone, const QString& website,
    const QString& address, const BrandPalette& palette, RowStyle style)
{
    // `valueHTML` is inserted as it is and must already be escaped. `tag` has no effect with
    // RowStyle::dot, which draws a coloured dot instead of a letter.
    const auto makeRow = [&](QLatin1String tag, const QString& valueHTML) {
        QString marker;
        switch (style) {
        case RowStyle::dot:
            marker = QLatin1String("<td style=\"vertical-align:middle;padding:2px 8px 2px 0;\"><span "
                                   "style=\"display:inline-block;width:6px;height:6px;border-radius:3px;"
                                   "background-color:")
                + palette.accent + QLatin1String(";\"></span></td>");
            break;
        case RowStyle::badge:
            marker
                = QLatin1String("<td style=\"vertical-align:middle;padding:2px 8px 2px 0;\"><span "
                                "style=\"display:inline-block;min-width:26px;text-align:center;padding:1px "
                                "5px;border-radius:4px;background-color:")
                + palette.softTint + QLatin1String(";color:") + palette.accent
                + QLatin1String(";font-size:9.5px;font-weight:700;letter-spacing:0.5px;\">") + tag
                + QLatin1String("</span></td>");
            break;
        case RowStyle::label:
            marker = QLatin1String("<td style=\"vertical-align:middle;padding:2px 10px 2px "
                                   "0;font-size:10px;font-weight:700;letter-spacing:0.8px;color:#78716C;"
                                   "text-transform:uppercase;\">")
                + tag + QLatin1String("</td>");
            break;
        }
        // Marker and value are separate cells, so the values line up in one column even when the
        // markers differ in width.
        return QLatin1String("<tr>") + marker
            + QLatin1String("<td style=\"vertical-align:middle;padding:2px 0;font-size:12.5px;\">")
            + valueHTML + QLatin1String("</td></tr>");
    };

    // The order of these blocks is the order on screen, and each letter passed here is the marker
    // for the badge and label styles.
    QString rows;
    if (!email.isEmpty()) {
        rows += makeRow(QLatin1String("E"), emailLink(email, QStringLiteral("#0F172A")));
    }
    if (!phone.isEmpty()) {
        rows += makeRow(QLatin1String("T"), phoneLink(phone));
    }
    if (!website.isEmpty()) {
        rows += makeRow(QLatin1String("W"), websiteLink(website, palette.accent));
    }
    if (!address.isEmpty()) {
        rows += makeRow(QLatin1String("A"), addressText(address));
    }
    return rows;
}

}  // namespace signature_detail

namespace {

using namespace signature_detail;

// Font names with spaces are in single quotes because the list stands inside a double-quoted style
// attribute; a double quote would end the attribute early.
const QLatin1String fontStack(
    "-apple-system,BlinkMacSystemFont,'Segoe UI',Roboto,Helvetica,Arial,sans-serif");
// This ends in the middle of the style attribute. A layout has to append the font list, then a
// semicolon with its own declarations, and then close the attribute and the tag.
const QLatin1String outerTableOpener(
    "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" style=\"font-family:");

// What every layout draws from: the trimmed texts, the subtitle, the palette and the logo source.
struct SignatureContent {
    BrandPalette palette;
    // The text fields are trimmed but not escaped. A layout must pass them through escapeHTML or
    // one of the link helpers, while plainTextSignature uses them as they stand.
    QString name;
    QString jobTitle;
    QString company;
    QString email;
    QString phone;
    QString website;
    QString address;
    QString footerNote;
    // Job title and company joined by a middle dot. Layouts that place the two separately use the
    // single fields instead, so that neither appears twice.
    QString subtitle;
    // A complete data: or cid: URL, or nothing when there is no usable logo. Layouts put it into
    // src without escaping, so it must be built from a checked type and from base64 text or a
    // logoContentID result.
    std::optional<QString> logoSource;
};

// `block` when the condition holds, else nothing; the fixed separators around a block stay either way.
QString when(bool condition, const QString& block)
{
    // `block` is an ordinary argument and is built even when the condition is false. Expressions
    // passed here must therefore be valid without the value, which is why the layouts read the
    // logo with value_or and do not dereference it.
    return condition ? block : QString();
}

QString joinNonEmpty(const QStringList& parts, const QString& separator)
{
    // Empty parts are removed before joining, so no separator is left at an end or doubled. A
    // missing job title with the company "Harbour" gives "Harbour", not a dot followed by it.
    QStringList present;
    for (const QString& part : parts) {
        if (!part.isEmpty()) {
            present << part;
        }
    }
    return present.join(separator);
}

QString plainTextSignature(const SignatureContent& c)
{
    // Two hyphens and a space on a line of their own are the customary signature delimiter, by
    // which mail programs recognise where the signature starts. The trailing space belongs to it
    // and must not be trimmed.
    QStringList lines { QStringLiteral("-- ") };
    const QString middleDot = QStringLiteral(" \u00B7 ");
    for (const QString& line :
        { joinNonEmpty({ c.name, c.jobTitle, c.company }, middleDot),
            joinNonEmpty({ c.email, c.phone, c.website }, QStringLiteral(" | ")), c.address, c.footerNote }) {
        if (!line.isEmpty()) {
            lines << line;
        }
    }
    // A size of 1 means that the delimiter is alone, and then the result is empty instead of a
    // delimiter with nothing below it. With a name and a phone number there are three lines:
    // delimiter, name, number.
    return lines.size() == 1 ? QString() : lines.join(u'\n');
}

// Two columns: identity on the left, contacts on the right behind a thin line. Without a logo it
// shows no monogram, and the note below spans both columns.
QString renderStudioClean(const SignatureContent& c)
{
    const BrandPalette& p = c.palette;
    // Built before the markup because the right-hand cell, with its dividing line, is left out
    // when there are no rows.
    const QString contactRows
        = structuredContactRows(c.email, c.phone, c.website, c.address, p, RowStyle::dot);
    return outerTableOpener + fontStack
        + QLatin1String(
            ";color:#1E293B;font-size:13px;line-height:1.45;margin-top:16px;max-width:520px;border-top:"
            "1px solid #E2E8F0;padding-top:14px;\">\n  <tr>\n    <td "
            "style=\"vertical-align:top;padding-right:22px;\">\n      ")
        + when(c.logoSource.has_value(),
            QLatin1String("<img src=\"") + c.logoSource.value_or(QString())
                + QLatin1String(
                    "\" alt=\"Logo\" "
                    "style=\"display:block;max-height:36px;max-width:130px;border-radius:6px;object-"
                    "fit:contain;margin-bottom:10px;\">"))
        + QLatin1String("\n      ")
        + when(!c.name.isEmpty(),
            QLatin1String(
                "<div style=\"font-size:15.5px;font-weight:700;letter-spacing:-0.2px;color:#0F172A;\">")
                + escapeHTML(c.name) + QLatin1String("</div>"))
        + QLatin1String("\n      ")
        + when(!c.jobTitle.isEmpty(),
            QLatin1String("<div style=\"font-size:12.5px;color:#475569;margin-top:2px;\">")
                + escapeHTML(c.jobTitle) + QLatin1String("</div>"))
        + QLatin1String("\n      ")
        + when(!c.company.isEmpty(),
            QLatin1String("<div style=\"display:inline-block;margin-top:6px;padding:2px "
                          "8px;border-radius:5px;background-color:")
                + p.softTint + QLatin1String(";color:") + p.accent
                + QLatin1String(";font-size:11.5px;font-weight:600;letter-spacing:0.2px;\">")
                + escapeHTML(c.company) + QLatin1String("</div>"))
        + QLatin1String("\n    </td>\n    ")
        + when(!contactRows.isEmpty(),
            QLatin1String(
                "<td style=\"vertical-align:top;border-left:1px solid #E2E8F0;padding-left:18px;\">\n  "
                "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\">")
                + contactRows + QLatin1String("</table>\n</td>"))
        + QLatin1String("\n  </tr>\n  ")
        + when(!c.footerNote.isEmpty(),
            QLatin1String("<tr>\n  <td colspan=\"2\" "
                          "style=\"padding-top:10px;font-size:11px;color:#94A3B8;line-height:1.4;\">")
                + escapeHTML(c.footerNote) + QLatin1String("</td>\n</tr>"))
        + QLatin1String("\n</table>");
}

// A coloured vertical rail beside the content, which is a nested table with a logo or monogram
// cell and the text cell.
QString renderAccentRail(const SignatureContent& c)
{
    const BrandPalette& p = c.palette;
    const std::optional<QString> monogram = monogramText(c.name, c.company);
    QString leading;
    // The logo wins over the monogram. With neither, `leading` stays empty, the cell is missing
    // and the text moves up to the rail.
    if (c.logoSource) {
        leading = QLatin1String("<td style=\"vertical-align:top;padding-right:16px;\">\n  <div "
                                "style=\"padding:6px;background-color:#FFFFFF;border:1px solid "
                                "#E2E8F0;border-radius:10px;display:inline-block;\">\n    <img src=\"")
            + *c.logoSource
            + QLatin1String(
                "\" alt=\"Logo\" "
                "style=\"display:block;max-height:48px;max-width:110px;border-radius:6px;object-fit:"
                "contain;\">\n  </div>\n</td>");
    } else if (monogram) {
        // The gradient is followed by a solid background-color in the accent. Mail programs that
        // ignore gradients show that colour, and the white letters stay visible.
        leading
            = QLatin1String("<td style=\"vertical-align:top;padding-right:16px;\">\n  <div "
                            "style=\"width:46px;height:46px;line-height:46px;text-align:center;border-radius:"
                            "11px;background:linear-gradient(135deg,")
            + p.accent + QLatin1String(" 0%,") + p.deep + QLatin1String(" 100%);background-color:") + p.accent
            + QLatin1String(";color:#FFFFFF;font-size:15px;font-weight:700;letter-spacing:0.5px;\">")
            + escapeHTML(*monogram) + QLatin1String("</div>\n</td>");
    }
    const QString contactRows
        = structuredContactRows(c.email, c.phone, c.website, c.address, p, RowStyle::badge);
    // The rail is a 4px wide table cell and not a border, so it can carry a gradient. The
    // non-breaking space gives the cell content, as some mail programs do not draw an empty one.
    return outerTableOpener + fontStack
        + QLatin1String(
            ";color:#1E293B;font-size:13px;line-height:1.45;margin-top:16px;max-width:520px;\">\n  "
            "<tr>\n    <td style=\"width:4px;background:linear-gradient(180deg,")
        + p.accent + QLatin1String(" 0%,") + p.deep + QLatin1String(" 100%);background-color:") + p.accent
        + QLatin1String(
            ";border-radius:3px;\">&nbsp;</td>\n    <td style=\"padding-left:16px;\">\n      <table "
            "cellpadding=\"0\" cellspacing=\"0\" border=\"0\">\n        <tr>\n          ")
        + leading + QLatin1String("\n          <td style=\"vertical-align:top;\">\n            ")
        + when(!c.name.isEmpty(),
            QLatin1String(
                "<div style=\"font-size:16px;font-weight:700;color:#0F172A;letter-spacing:-0.25px;\">")
                + escapeHTML(c.name) + QLatin1String("</div>"))
        + QLatin1String("\n            ")
        + when(!c.subtitle.isEmpty(),
            QLatin1String("<div style=\"font-size:12.5px;color:") + p.accent
                + QLatin1String(";font-weight:600;margin-top:2px;\">") + escapeHTML(c.subtitle)
                + QLatin1String("</div>"))
        + QLatin1String("\n            ")
        + when(!contactRows.isEmpty(),
            QLatin1String(
                "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" style=\"margin-top:8px;\">")
                + contactRows + QLatin1String("</table>"))
        + QLatin1String("\n          </td>\n        </tr>\n      </table>\n      ")
        + when(!c.footerNote.isEmpty(),
            QLatin1String("<div style=\"margin-top:10px;padding-top:8px;border-top:1px solid "
                          "#F1F5F9;font-size:11px;color:#94A3B8;\">")
                + escapeHTML(c.footerNote) + QLatin1String("</div>"))
        + QLatin1String("\n    </td>\n  </tr>\n</table>");
}

// A card with a dark header for the identity, a white band for the contacts and a tinted strip for
// the note. Band and strip are left out when they have nothing to show.
QString renderExecutiveFolio(const SignatureContent& c)
{
    const BrandPalette& p = c.palette;
    const std::optional<QString> monogram = monogramText(c.name, c.company);
    QString leading;
    if (c.logoSource) {
        leading = QLatin1String("<td style=\"vertical-align:middle;padding-right:14px;\">\n  <div "
                                "style=\"background-color:#FFFFFF;padding:5px 8px;border-radius:8px;display:"
                                "inline-block;\">\n    <img src=\"")
            + *c.logoSource
            + QLatin1String("\" alt=\"Logo\" "
                            "style=\"display:block;max-height:36px;max-width:110px;object-fit:contain;\">\n  "
                            "</div>\n</td>");
    } else if (monogram) {
        // The box is translucent white, which works because it lies on the dark header; on a light
        // background the white letters would disappear.
        leading
            = QLatin1String("<td style=\"vertical-align:middle;padding-right:12px;\">\n  <div "
                            "style=\"width:38px;height:38px;line-height:38px;text-align:center;border-radius:"
                            "9px;background-color:rgba(255,255,255,0.16);border:1px solid "
                            "rgba(255,255,255,0.28);color:#FFFFFF;font-size:13.5px;font-weight:700;\">")
            + escapeHTML(*monogram) + QLatin1String("</div>\n</td>");
    }
    // One call for each column: the empty arguments suppress the rows that belong to the other
    // side. E-mail and phone go left, website and address right.
    const QString leftRows = structuredContactRows(c.email, c.phone, {}, {}, p, RowStyle::badge);
    const QString rightRows = structuredContactRows({}, {}, c.website, c.address, p, RowStyle::badge);
    // Either column can be missing on its own. The band is assembled in any case but inserted
    // below only if at least one column has rows, so that no empty padded strip appears.
    const QString contactBand
        = QLatin1String("<tr>\n  <td style=\"padding:12px "
                        "16px;background-color:#FFFFFF;\">\n    <table cellpadding=\"0\" "
                        "cellspacing=\"0\" border=\"0\" width=\"100%\">\n      <tr>\n        ")
        + when(!leftRows.isEmpty(),
            QLatin1String("<td style=\"vertical-align:top;padding-right:16px;\"><table cellpadding=\"0\" "
                          "cellspacing=\"0\" border=\"0\">")
                + leftRows + QLatin1String("</table></td>"))
        + QLatin1String("\n        ")
        + when(!rightRows.isEmpty(),
            QLatin1String(
                "<td style=\"vertical-align:top;\"><table cellpadding=\"0\" cellspacing=\"0\" border=\"0\">")
                + rightRows + QLatin1String("</table></td>"))
        + QLatin1String("\n      </tr>\n    </table>\n  </td>\n</tr>");
    // border-collapse:separate is needed for the rounded corners, since border-radius has no
    // effect on a table with collapsed borders. The header repeats its dark colour as
    // background-color for programs without gradients.
    return outerTableOpener + fontStack
        + QLatin1String(
            ";font-size:13px;line-height:1.45;margin-top:16px;width:480px;max-width:100%;border:1px solid ")
        + p.borderTint
        + QLatin1String(
            ";border-radius:12px;overflow:hidden;background-color:#FFFFFF;border-collapse:separate;\">\n  "
            "<tr>\n    <td style=\"background:linear-gradient(135deg,#0F172A 0%,")
        + p.deep
        + QLatin1String(
            " 100%);background-color:#0F172A;padding:13px 16px;\">\n      <table cellpadding=\"0\" "
            "cellspacing=\"0\" border=\"0\" width=\"100%\">\n        <tr>\n          ")
        + leading + QLatin1String("\n          <td style=\"vertical-align:middle;\">\n            ")
        + when(!c.name.isEmpty(),
            QLatin1String(
                "<div style=\"font-size:15.5px;font-weight:700;color:#FFFFFF;letter-spacing:-0.2px;\">")
                + escapeHTML(c.name) + QLatin1String("</div>"))
        + QLatin1String("\n            ")
        + when(!c.subtitle.isEmpty(),
            QLatin1String("<div style=\"font-size:12px;color:rgba(255,255,255,0.82);margin-top:2px;\">")
                + escapeHTML(c.subtitle) + QLatin1String("</div>"))
        + QLatin1String("\n          </td>\n        </tr>\n      </table>\n    </td>\n  </tr>\n  ")
        + when(!leftRows.isEmpty() || !rightRows.isEmpty(), contactBand) + QLatin1String("\n  ")
        + when(!c.footerNote.isEmpty(),
            QLatin1String("<tr>\n  <td style=\"padding:8px 16px;background-color:") + p.softTint
                + QLatin1String(";border-top:1px solid ") + p.borderTint
                + QLatin1String(";font-size:11px;color:#64748B;\">\n    ") + escapeHTML(c.footerNote)
                + QLatin1String("\n  </td>\n</tr>"))
        + QLatin1String("\n</table>");
}

// Contacts are drawn as rounded link buttons instead of table rows. The address has no link
// target, so it stands as a text line below them.
QString renderVibrantChips(const SignatureContent& c)
{
    const BrandPalette& p = c.palette;
    // A button's style is put together in a fixed order: this shape, a background, a text colour,
    // then pillText. The shape ends with a semicolon and pillText starts with one, so the colour
    // between them is written without its own.
    const QLatin1String pillShape(
        "display:inline-block;margin:0 6px 6px 0;padding:4px 10px;border-radius:999px;");
    const QLatin1String pillText(";font-size:11.5px;font-weight:600;text-decoration:none;");
    QString pills;
    if (!c.email.isEmpty()) {
        // The symbol in front is an entity and is joined outside escapeHTML, which would otherwise
        // turn its ampersand into visible text. The same holds for the two buttons below.
        pills += link(emailTarget(c.email),
            pillShape + QLatin1String("background-color:") + p.accent + QLatin1String(";color:#FFFFFF")
                + pillText,
            QLatin1String("&#9993;&nbsp; ") + escapeHTML(c.email));
    }
    if (!c.phone.isEmpty()) {
        pills += link(phoneTarget(c.phone),
            pillShape + QLatin1String("background-color:") + p.softTint + QLatin1String(";border:1px solid ")
                + p.borderTint + QLatin1String(";color:#0F172A") + pillText,
            QLatin1String("&#9742;&nbsp; ") + escapeHTML(c.phone));
    }
    if (!c.website.isEmpty()) {
        pills += link(websiteTarget(c.website),
            pillShape + QLatin1String("background-color:#F8FAFC;border:1px solid #CBD5E1;color:") + p.accent
                + pillText,
            QLatin1String("&#8599;&nbsp; ") + escapeHTML(c.website));
    }
    return outerTableOpener + fontStack
        + QLatin1String(
            ";color:#0F172A;font-size:13px;line-height:1.45;margin-top:16px;width:480px;max-width:100%;"
            "background-color:#FFFFFF;border:1px solid #E2E8F0;border-top:4px solid ")
        + p.accent
        + QLatin1String(
            ";border-radius:10px;padding:14px 16px;\">\n  <tr>\n    <td>\n      <table cellpadding=\"0\" "
            "cellspacing=\"0\" border=\"0\" width=\"100%\">\n        <tr>\n          <td "
            "style=\"vertical-align:middle;\">\n            ")
        + when(!c.company.isEmpty(),
            QLatin1String(
                "<div style=\"font-size:10.5px;font-weight:700;text-transform:uppercase;letter-spacing:1.1px;"
                "color:")
                + p.accent + QLatin1String(";margin-bottom:3px;\">") + escapeHTML(c.company)
                + QLatin1String("</div>"))
        + QLatin1String("\n            ")
        + when(!c.name.isEmpty(),
            QLatin1String(
                "<div style=\"font-size:17px;font-weight:800;letter-spacing:-0.3px;color:#0F172A;\">")
                + escapeHTML(c.name) + QLatin1String("</div>"))
        + QLatin1String("\n            ")
        + when(!c.jobTitle.isEmpty(),
            QLatin1String("<div style=\"font-size:12.5px;color:#64748B;margin-top:1px;\">")
                + escapeHTML(c.jobTitle) + QLatin1String("</div>"))
        + QLatin1String("\n          </td>\n          ")
        + when(c.logoSource.has_value(),
            QLatin1String(
                "<td style=\"vertical-align:middle;padding-left:16px;text-align:right;\">\n  <img src=\"")
                + c.logoSource.value_or(QString())
                + QLatin1String(
                    "\" alt=\"Logo\" style=\"display:inline-block;max-height:42px;max-width:120px;border-"
                    "radius:8px;object-fit:contain;\">\n</td>"))
        + QLatin1String("\n        </tr>\n      </table>\n      ")
        + when(!pills.isEmpty(),
            QLatin1String("<div style=\"margin-top:11px;\">") + pills + QLatin1String("</div>"))
        + QLatin1String("\n      ")
        + when(!c.address.isEmpty(),
            QLatin1String("<div style=\"font-size:11.5px;color:#64748B;margin-top:2px;\">&#8962;&nbsp; ")
                + escapeHTML(c.address) + QLatin1String("</div>"))
        + QLatin1String("\n      ")
        + when(!c.footerNote.isEmpty(),
            QLatin1String("<div style=\"margin-top:8px;font-size:11px;color:#94A3B8;\">")
                + escapeHTML(c.footerNote) + QLatin1String("</div>"))
        + QLatin1String("\n    </td>\n  </tr>\n</table>");
}

// The rule between identity and contacts is made of two divs with a fixed height, a thick one in
// the accent and a thin grey one; both are drawn even if no contact follows. Georgia is set on the
// name and the note, overriding the font of the outer table.
QString renderMonocleSerif(const SignatureContent& c)
{
    const BrandPalette& p = c.palette;
    const QString contactRows
        = structuredContactRows(c.email, c.phone, c.website, c.address, p, RowStyle::label);
    // The subtitle is put in capitals by CSS, so the text itself keeps its spelling.
    return outerTableOpener + fontStack
        + QLatin1String(
            ";color:#1C1917;font-size:13px;line-height:1.5;margin-top:16px;width:460px;max-width:100%;\">"
            "\n  <tr>\n    <td>\n      <table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" "
            "width=\"100%\">\n        <tr>\n          <td style=\"vertical-align:bottom;\">\n            ")
        + when(!c.name.isEmpty(),
            QLatin1String(
                "<div style=\"font-family:Georgia,'Times New "
                "Roman',serif;font-size:19px;font-weight:700;letter-spacing:-0.2px;color:#111827;\">")
                + escapeHTML(c.name) + QLatin1String("</div>"))
        + QLatin1String("\n            ")
        + when(!c.subtitle.isEmpty(),
            QLatin1String(
                "<div style=\"font-size:10.5px;text-transform:uppercase;letter-spacing:1.4px;color:")
                + p.accent + QLatin1String(";font-weight:700;margin-top:3px;\">") + escapeHTML(c.subtitle)
                + QLatin1String("</div>"))
        + QLatin1String("\n          </td>\n          ")
        + when(c.logoSource.has_value(),
            QLatin1String("<td style=\"vertical-align:top;padding-left:18px;text-align:right;\"><img src=\"")
                + c.logoSource.value_or(QString())
                + QLatin1String(
                    "\" alt=\"Logo\" style=\"display:inline-block;max-height:42px;max-width:120px;border-"
                    "radius:4px;object-fit:contain;\"></td>"))
        + QLatin1String("\n        </tr>\n      </table>\n      <div style=\"height:2px;background-color:")
        + p.accent
        + QLatin1String(";margin:10px 0 3px 0;\"></div>\n      <div "
                        "style=\"height:1px;background-color:#E7E5E4;margin-bottom:10px;\"></div>\n      ")
        + when(!contactRows.isEmpty(),
            QLatin1String("<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\">") + contactRows
                + QLatin1String("</table>"))
        + QLatin1String("\n      ")
        + when(!c.footerNote.isEmpty(),
            QLatin1String("<div style=\"margin-top:10px;font-family:Georgia,'Times New "
                          "Roman',serif;font-style:italic;font-size:11.5px;color:#78716C;\">")
                + escapeHTML(c.footerNote) + QLatin1String("</div>"))
        + QLatin1String("\n    </td>\n  </tr>\n</table>");
}

// The compact template: one tinted ribbon with an identity line, a contact line and a note; no logo.
QString renderSleekRibbon(const SignatureContent& c)
{
    const BrandPalette& p = c.palette;
    // Each entry is a finished, escaped piece of HTML. Adding just the fields that are present
    // lets a plain join place the separators: name and company without a job title get one dot
    // between them.
    QStringList identity;
    if (!c.name.isEmpty()) {
        identity << QLatin1String("<strong style=\"color:#0F172A;font-size:13.5px;\">") + escapeHTML(c.name)
                + QLatin1String("</strong>");
    }
    if (!c.jobTitle.isEmpty()) {
        identity << QLatin1String("<span style=\"color:#475569;\">") + escapeHTML(c.jobTitle)
                + QLatin1String("</span>");
    }
    if (!c.company.isEmpty()) {
        identity << QLatin1String("<span style=\"color:") + p.accent + QLatin1String(";font-weight:600;\">")
                + escapeHTML(c.company) + QLatin1String("</span>");
    }
    // The ribbon's e-mail link is in the accent colour; its other contacts are those of the rows.
    QStringList contacts;
    if (!c.email.isEmpty()) {
        contacts << emailLink(c.email, p.accent);
    }
    if (!c.phone.isEmpty()) {
        contacts << phoneLink(c.phone);
    }
    if (!c.website.isEmpty()) {
        contacts << websiteLink(c.website, p.accent);
    }
    if (!c.address.isEmpty()) {
        contacts << addressText(c.address);
    }
    // The bullet takes the pale border colour so that it recedes behind the links. The
    // non-breaking spaces keep it attached to its neighbours when the line wraps.
    const QString contactSeparator = QLatin1String("&nbsp;<span style=\"color:") + p.borderTint
        + QLatin1String(";\">&#8226;</span>&nbsp;");
    // This layout shows no logo and no monogram, so it does not read logoSource. The contact line
    // is left out when the list is empty, as is the identity line.
    return outerTableOpener + fontStack
        + QLatin1String(";color:#334155;font-size:12.5px;line-height:1.45;margin-top:14px;background-color:")
        + p.softTint + QLatin1String(";border-left:3px solid ") + p.accent
        + QLatin1String(";border-radius:0 8px 8px 0;padding:9px 14px;\">\n  <tr>\n    <td>\n      ")
        + when(!identity.isEmpty(),
            QLatin1String("<div>") + identity.join(QLatin1String(" &nbsp;&middot;&nbsp; "))
                + QLatin1String("</div>"))
        + QLatin1String("\n      ")
        + when(!contacts.isEmpty(),
            QLatin1String("<div style=\"margin-top:3px;font-size:12px;\">") + contacts.join(contactSeparator)
                + QLatin1String("</div>"))
        + QLatin1String("\n      ")
        + when(!c.footerNote.isEmpty(),
            QLatin1String("<div style=\"margin-top:5px;font-size:10.5px;color:#94A3B8;\">")
                + escapeHTML(c.footerNote) + QLatin1String("</div>"))
        + QLatin1String("\n    </td>\n  </tr>\n</table>");
}

QString renderLayout(SignatureTemplateStyle style, const SignatureContent& content)
{
    // There is no default branch, so a compiler can warn when a new style is added without a
    // layout. The names of styles and functions differ, and this switch is where they are matched.
    switch (style) {
    case SignatureTemplateStyle::minimal:
        return renderStudioClean(content);
    case SignatureTemplateStyle::accentBar:
        return renderAccentRail(content);
    case SignatureTemplateStyle::executiveCard:
        return renderExecutiveFolio(content);
    case SignatureTemplateStyle::modernPill:
        return renderVibrantChips(content);
    case SignatureTemplateStyle::editorialRule:
        return renderMonocleSerif(content);
    case SignatureTemplateStyle::compactInline:
        return renderSleekRibbon(content);
    }
    // Reaching this point is undefined behaviour. A style read from storage has to be turned into
    // one of the enumerators before it gets here.
    Q_UNREACHABLE();
}

}  // namespace

// `forLivePreview` affects the logo alone: the preview gets it inside the HTML, while a message
// refers to a separate part that the caller has to attach.
RenderedSignature SignatureRenderer::render(const EmailSignature& signature, bool forLivePreview)
{
    // sanitizedHex comes first because fromHex relies on a well-formed colour. Trimming here means
    // that a field of spaces counts as empty in the layouts and in the plain text.
    SignatureContent content {
        .palette = BrandPalette::fromHex(sanitizedHex(signature.accentColorHex)),
        .name = signature.fullName.trimmed(),
        .jobTitle = signature.jobTitle.trimmed(),
        .company = signature.companyName.trimmed(),
        .email = signature.email.trimmed(),
        .phone = signature.phone.trimmed(),
        .website = signature.website.trimmed(),
        .address = signature.address.trimmed(),
        .footerNote = signature.footerNote.trimmed(),
        .subtitle = {},
        .logoSource = std::nullopt,
    };
    // Filled in afterwards because it is made from the trimmed fields. If both are empty the
    // subtitle is empty too, and its line is left out.
    content.subtitle = joinNonEmpty({ content.jobTitle, content.company }, QStringLiteral(" \u00B7 "));

    std::optional<InlineLogo> inlineLogo;
    const std::optional<QString> logoType = acceptedLogoMimeType(signature.logoMimeType);
    // Missing data, empty data or a refused type leads to a signature without a logo, not to an
    // error. Two of the layouts then fall back to the monogram.
    if (signature.logoData && !signature.logoData->isEmpty() && logoType) {
        // A data URL lets the preview show the picture without any attachment, so inlineLogo stays
        // empty. The base64 alphabet has no character that could end the src attribute.
        if (forLivePreview) {
            content.logoSource = QLatin1String("data:") + *logoType + QLatin1String(";base64,")
                + QString::fromLatin1(signature.logoData->toBase64());
        } else {
            // The HTML and the attachment must carry the same identifier, so it is computed once
            // and used for both. If they differed, the reader's mail program could not find the
            // picture.
            const QString cid = logoContentID(signature.id);
            content.logoSource = QLatin1String("cid:") + cid;
            inlineLogo = InlineLogo { cid, *signature.logoData, *logoType };
        }
    }

    return { renderLayout(signature.templateStyle, content), plainTextSignature(content), inlineLogo };
}

}  // namespace kaplo
