#pragma once

#include "Views/Look/Theme.h"

#include <QColor>
#include <QIcon>
#include <QIconEngine>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class QPainter;

namespace kaplo {

// Where a named symbol's picture comes from: a glyph of the embedded icon font (Material Icons), or
// one of our own 24 by 24 drawings (":/symbols/<name>.svg") where the font has no plain and filled
// pair of the shape.
struct SymbolGlyph {
    char32_t codePoint = 0;
};
struct SymbolDrawing {
    QString resourcePath;
};
using SymbolSource = std::variant<SymbolGlyph, SymbolDrawing>;

// The source of a symbol name used by the views (names compared exactly); none for an unknown name.
[[nodiscard]] std::optional<SymbolSource> symbolSource(const QString& name);
// Every symbol name of the table, in alphabetical order.
[[nodiscard]] QStringList knownSymbolNames();

// The font has one weight; heavier weights thicken the symbol's lines.
enum class SymbolWeight {
    regular,
    medium,
    semibold,
    bold,
};

// Paints the symbol filling the square centred in `rect`, in `color`. An unknown name paints a
// neutral outlined square, so that a view never shows a hole.
void paintSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& color,
    SymbolWeight weight = SymbolWeight::regular);

// Paints a symbol at any size and colour for buttons, menus and labels. Disabled icons are faded;
// selected ones take the palette's highlighted-text colour.
class SymbolIconEngine final : public QIconEngine {
public:
    SymbolIconEngine(QString name, QColor color);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    [[nodiscard]] QIconEngine* clone() const override;
    [[nodiscard]] QString key() const override;

private:
    [[nodiscard]] QColor colorFor(QIcon::Mode mode) const;

    QString m_name;
    ThemeColor m_color;
};

[[nodiscard]] QIcon symbolIcon(const QString& name, const QColor& color);

}  // namespace kaplo
