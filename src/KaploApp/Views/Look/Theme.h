#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRectF>
#include <QString>

class QFrame;
class QLabel;
class QPainter;
class QPainterPath;
class QPointF;
class QWidget;

namespace kaplo {

// The colour of a stored hex colour text such as "#2563EB". Never fails: a text whose trimmed
// length is not six characters gives #2563EB; a six-character text gives the value of its leading
// hexadecimal digits (an optional "0x" first), so "12G456" reads as 0x12.
[[nodiscard]] QColor colorFromHex(const QString& text);

// The text styles of the window, sized relative to the application font (which is "body").
enum class TextStyle {
    largeTitle,
    title,
    title2,
    title3,
    headline,
    subheadline,
    body,
    callout,
    footnote,
    caption,
    caption2,
};

// The one colour and type palette of the views. The system colours follow the application palette,
// so a dark desktop theme gives dark views; the named colours are fixed.
struct Theme {
    [[nodiscard]] static QColor accent();
    [[nodiscard]] static QColor primary();
    [[nodiscard]] static QColor secondary();
    [[nodiscard]] static QColor tertiary();
    [[nodiscard]] static QColor controlBackground();
    // The translucent surface of bars and cards; there is no blur behind it.
    [[nodiscard]] static QColor material();

    [[nodiscard]] static QColor green() { return QColor(0x16, 0xA3, 0x4A); }
    [[nodiscard]] static QColor orange() { return QColor(0xEA, 0x58, 0x0C); }
    [[nodiscard]] static QColor yellow() { return QColor(0xEA, 0xB3, 0x08); }
    [[nodiscard]] static QColor purple() { return QColor(0x93, 0x33, 0xEA); }
    [[nodiscard]] static QColor indigo() { return QColor(0x4F, 0x46, 0xE5); }
    [[nodiscard]] static QColor blue() { return QColor(0x25, 0x63, 0xEB); }
    [[nodiscard]] static QColor teal() { return QColor(0x0D, 0x94, 0x88); }
    // Destructive actions.
    [[nodiscard]] static QColor red() { return QColor(0xDC, 0x26, 0x26); }

    // The workflow colours, the same in every view.
    [[nodiscard]] static QColor actionRequired() { return colorFromHex(QStringLiteral("#2563EB")); }
    [[nodiscard]] static QColor waitingOn() { return colorFromHex(QStringLiteral("#D97706")); }
    [[nodiscard]] static QColor deferred() { return colorFromHex(QStringLiteral("#0891B2")); }
    [[nodiscard]] static QColor sharedOnDesk() { return colorFromHex(QStringLiteral("#7C3AED")); }

    [[nodiscard]] static QFont font(TextStyle style, QFont::Weight weight = QFont::Normal);
    // A font whose glyphs all advance alike, so that text set in it keeps its columns: the desktop's
    // fixed-width font, or, where that name leads to a font of varying widths, the first installed one
    // that has Latin letters of one width. Judged by the glyphs, not by the font's declared spacing,
    // which some monospace fonts leave out.
    [[nodiscard]] static QFont fixedWidthFont();
};

// A soft drop shadow under `shape`: the shape spread in a few faint, widening strokes of `color`, moved
// by `offset`. Painted by the view itself, so that the view can still take a graphics effect.
void paintSoftShadow(
    QPainter& painter, const QPainterPath& shape, QColor color, qreal radius, QPointF offset);

// The colour with its opacity multiplied by the given factor.
[[nodiscard]] QColor withOpacity(QColor color, double opacity);

// The colour a widget draws its text in (a label's or a button's) and its frame's lines.
void setForeground(QWidget& widget, const QColor& color);

// A background of `color` that the widget fills itself.
void fillBackground(QWidget& widget, const QColor& color);

// Gives the application `palette`, and the widgets the colours they took from the old one: a colour a
// view set on its own widget (with `setForeground`, `fillBackground` or the palette) that is the old
// palette's text, base, window or highlight colour, at any opacity, becomes the new palette's at the
// same opacity. Named colours stay as they are.
void setApplicationPalette(const QPalette& palette);

// A colour a view keeps from the theme to paint with later: a system colour follows the application's
// palette as the desktop turns dark or light, a named colour stays.
class ThemeColor {
public:
    ThemeColor(QColor color = {});
    // The colour under the palette in force now.
    [[nodiscard]] QColor now() const;

private:
    QColor m_color;
    QPalette m_madeUnder;
};

// A line one pixel high across a view, in `color`, between two of its parts.
[[nodiscard]] QFrame* hairline(const QColor& color, QWidget* parent);

// The desktop theme's own sunken line across a view, between two of its parts.
[[nodiscard]] QFrame* sunkenDivider(QWidget* parent);

// The ring that shows which control has the keyboard: two pixels of `color` (the accent where the
// face is not already in it) just inside `rect`, rounded by `radius`.
void paintFocusRing(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);

// A label of plain text in a text style, weight and colour of the theme.
[[nodiscard]] QLabel* styledLabel(
    const QString& text, TextStyle style, QFont::Weight weight, const QColor& color, QWidget* parent);

}  // namespace kaplo
