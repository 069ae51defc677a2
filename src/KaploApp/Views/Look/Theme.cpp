#include "Views/Look/Theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QRawFont>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

namespace kaplo {
namespace {

const QColor fallbackColor(0x25, 0x63, 0xEB);

// Letters, marks and digits of any script, like the platform's alphanumeric set.
bool isAlphanumeric(char32_t codePoint)
{
    switch (QChar::category(codePoint)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

QStringView trimmedToAlphanumerics(QStringView text)
{
    const QList<uint> codePoints = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = codePoints.size();
    while (first < last && !isAlphanumeric(codePoints[first]))
        ++first;
    while (last > first && !isAlphanumeric(codePoints[last - 1]))
        --last;
    // Back from code points to UTF-16 offsets.
    auto utf16Length = [&](qsizetype from, qsizetype to) {
        qsizetype length = 0;
        for (qsizetype i = from; i < to; ++i)
            length += QChar::requiresSurrogates(codePoints[i]) ? 2 : 1;
        return length;
    };
    return text.mid(utf16Length(0, first), utf16Length(first, last));
}

qsizetype userPerceivedLength(QStringView text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.toString());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

// Reads like a 64-bit hexadecimal scan: an optional 0x, then digits up to the first other
// character; 0 when no digit is there.
quint64 leadingHexValue(QStringView text)
{
    if (text.startsWith(u"0x", Qt::CaseInsensitive))
        text = text.mid(2);
    qsizetype digits = 0;
    while (digits < text.size() && text[digits].unicode() < 128 && std::isxdigit(text[digits].unicode()))
        ++digits;
    return text.first(digits).toULongLong(nullptr, 16);
}

QColor paletteColor(QPalette::ColorRole role, double opacity = 1.0)
{
    return withOpacity(QApplication::palette().color(QPalette::Active, role), opacity);
}

// Point sizes of the desktop platform's text styles, with "body" at 13.
double relativeSize(TextStyle style)
{
    switch (style) {
    case TextStyle::largeTitle:
        return 26;
    case TextStyle::title:
        return 22;
    case TextStyle::title2:
        return 17;
    case TextStyle::title3:
        return 15;
    case TextStyle::headline:
    case TextStyle::body:
        return 13;
    case TextStyle::callout:
        return 12;
    case TextStyle::subheadline:
        return 11;
    case TextStyle::footnote:
    case TextStyle::caption:
        return 10;
    case TextStyle::caption2:
        return 9;
    }
    return 13;
}

}  // namespace

QColor colorFromHex(const QString& text)
{
    const QStringView trimmed = trimmedToAlphanumerics(text);
    if (userPerceivedLength(trimmed) != 6)
        return fallbackColor;
    const quint64 value = leadingHexValue(trimmed);
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor Theme::accent()
{
    return paletteColor(QPalette::Highlight);
}
QColor Theme::primary()
{
    return paletteColor(QPalette::WindowText);
}
QColor Theme::secondary()
{
    return paletteColor(QPalette::WindowText, 0.55);
}
QColor Theme::tertiary()
{
    return paletteColor(QPalette::WindowText, 0.35);
}
QColor Theme::controlBackground()
{
    return paletteColor(QPalette::Base);
}
QColor Theme::material()
{
    return paletteColor(QPalette::Window, 0.96);
}

QFont Theme::font(TextStyle style, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    const double body = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
    font.setPointSizeF(body * relativeSize(style) / 13.0);
    font.setWeight(style == TextStyle::headline && weight == QFont::Normal ? QFont::DemiBold : weight);
    return font;
}

namespace {

// Whether the font sets a narrow and a wide letter, a digit, a space and marks all one width apart,
// with glyphs of its own that look like letters (an icon font may give letters blank glyphs of one
// width).
bool setsLettersInOneWidth(const QFont& font)
{
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::Latin);
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(u'W');
    const qreal narrowInk = metrics.boundingRect(u'i').width();
    if (width <= 0 || narrowInk <= 0 || metrics.boundingRect(u'W').width() <= narrowInk)
        return false;
    return std::all_of(std::begin(u"iWm1 |."), std::end(u"iWm1 |.") - 1, [&](char16_t letter) {
        return raw.supportsCharacter(QChar(letter)) && metrics.horizontalAdvance(QChar(letter)) == width;
    });
}

}  // namespace

QFont Theme::fixedWidthFont()
{
    const QFont desktops = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (setsLettersInOneWidth(desktops))
        return desktops;
    QStringList families = QFontDatabase::families(QFontDatabase::Latin);
    // Those that say they are fixed-width first: few, and nearly always right.
    std::stable_partition(families.begin(), families.end(),
        [](const QString& family) { return QFontDatabase::isFixedPitch(family); });
    for (const QString& family : std::as_const(families)) {
        QFont candidate = desktops;
        candidate.setFamilies({ family });
        if (setsLettersInOneWidth(candidate))
            return candidate;
    }
    return desktops;
}

void paintSoftShadow(QPainter& painter, const QPainterPath& shape, QColor color, qreal radius, QPointF offset)
{
    painter.save();
    painter.translate(offset);
    // Enough passes that a wide shadow fades without visible steps.
    const int passes = std::max(3, static_cast<int>(std::ceil(radius * 1.5)));
    QColor pass = color;
    pass.setAlphaF(color.alphaF() / passes);
    for (int i = passes; i >= 1; --i) {
        painter.setPen(QPen(pass, radius * 2 * i / passes, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(pass);
        painter.drawPath(shape);
    }
    painter.restore();
}

void setForeground(QWidget& widget, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    // A widget on a Base ground (a row inside a list) draws its text in the Text role.
    palette.setColor(QPalette::Text, color);
    widget.setPalette(palette);
}

void fillBackground(QWidget& widget, const QColor& color)
{
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, color);
    widget.setPalette(palette);
}

namespace {

// The new palette's colour for `color` where `color` is one of the old palette's colours that the
// theme's system colours come from, at any opacity.
std::optional<QColor> carriedColor(const QColor& color, const QPalette& before, const QPalette& after)
{
    for (const QPalette::ColorRole source :
        { QPalette::WindowText, QPalette::Base, QPalette::Window, QPalette::Highlight }) {
        if (before.color(QPalette::Active, source).rgb() != color.rgb())
            continue;
        QColor carried = after.color(QPalette::Active, source);
        carried.setAlphaF(color.alphaF());
        return carried;
    }
    return std::nullopt;
}

}  // namespace

ThemeColor::ThemeColor(QColor color)
    : m_color(std::move(color))
    , m_madeUnder(QApplication::palette())
{
}

QColor ThemeColor::now() const
{
    return carriedColor(m_color, m_madeUnder, QApplication::palette()).value_or(m_color);
}

void setApplicationPalette(const QPalette& palette)
{
    const QPalette before = QApplication::palette();
    QApplication::setPalette(palette);
    const QPalette after = QApplication::palette();
    const auto allWidgets = QApplication::allWidgets();
    for (QWidget* widget : allWidgets) {
        QPalette own = widget->palette();
        bool changed = false;
        for (const QPalette::ColorGroup group :
            { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
            for (int index = 0; index < QPalette::NColorRoles; ++index) {
                const auto role = static_cast<QPalette::ColorRole>(index);
                if (role == QPalette::NoRole || !own.isBrushSet(group, role))
                    continue;
                if (const std::optional<QColor> carried
                    = carriedColor(own.color(group, role), before, after)) {
                    own.setColor(group, role, *carried);
                    changed = true;
                }
            }
        }
        if (changed)
            widget->setPalette(own);
    }
}

QFrame* hairline(const QColor& color, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setFixedHeight(1);
    setForeground(*line, color);
    return line;
}

QFrame* sunkenDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QLabel* styledLabel(
    const QString& text, TextStyle style, QFont::Weight weight, const QColor& color, QWidget* parent)
{
    auto* shown = new QLabel(text, parent);
    shown->setTextFormat(Qt::PlainText);
    shown->setFont(Theme::font(style, weight));
    setForeground(*shown, color);
    return shown;
}

void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, 2));
    painter.drawRoundedRect(rect.adjusted(1, 1, -1, -1), radius, radius);
    painter.restore();
}

}  // namespace kaplo
