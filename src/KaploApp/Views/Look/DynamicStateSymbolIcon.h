#pragma once

#include "Views/Look/Spring.h"
#include "Views/Look/Theme.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

namespace kaplo {

// A symbol that shows its filled variant while there is work (or, for the cabinet, any item), bounces
// when the count of items needing action changes and pulses while that count is above zero.
class DynamicStateSymbolIcon final : public QWidget {
    Q_OBJECT

public:
    DynamicStateSymbolIcon(QString baseSymbol, int activeCount, int totalCount, QColor color, bool isSelected,
        qreal size, QWidget* parent = nullptr);

    // The name of the symbol shown for the base symbol and counts (names compared exactly).
    [[nodiscard]] static QString resolvedSymbol(const QString& baseSymbol, int activeCount, int totalCount);
    [[nodiscard]] static bool isEmphasised(const QString& baseSymbol, int activeCount, int totalCount);

    [[nodiscard]] QString resolvedSymbol() const;
    [[nodiscard]] bool isEmphasised() const;
    // White while selected; the colour while emphasised; else the colour at 0.9.
    [[nodiscard]] QColor symbolColor() const;
    [[nodiscard]] bool isPulsing() const;
    [[nodiscard]] bool isBouncing() const;

    void setCounts(int activeCount, int totalCount);
    void setSelected(bool isSelected);
    void setColor(const QColor& color);

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updatePulse();
    [[nodiscard]] qreal symbolSide() const;

    QString m_baseSymbol;
    int m_activeCount;
    int m_totalCount;
    ThemeColor m_color;
    bool m_isSelected;
    qreal m_size;

    QString m_previousSymbol;  // the symbol being replaced while the replace effect runs
    QVariantAnimation m_replace;
    QVariantAnimation m_bounce;
    QVariantAnimation m_pulse;
    SpringAnimation m_emphasis;
};

}  // namespace kaplo
