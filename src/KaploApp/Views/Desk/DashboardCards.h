#pragma once

#include "Models/DeskModels.h"
#include "Views/Look/Spring.h"

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

namespace kaplo {

class AnimatedDeskTrayIcon;
class DynamicStateSymbolIcon;

// What the two dashboard cards share: the rounded face, and the hover that scales it to 1.01 and
// tints its outline over 0.14 s with an ease-out curve.
class HoverCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int hoverMilliseconds = 140;

    [[nodiscard]] bool isHovering() const { return m_hovering; }
    // 0 at rest, 1 while the pointer is over the card, in between while it animates.
    [[nodiscard]] double hoverProgress() const { return m_hover.currentValue().toDouble(); }
    [[nodiscard]] double scale() const { return 1.0 + 0.01 * hoverProgress(); }
    [[nodiscard]] QColor outlineColor() const;

protected:
    HoverCard(QColor hoverOutline, QWidget* parent);

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    // Paints the face scaled about its centre, and the focus ring; the caller paints the content.
    void paintFace(QPainter& painter) const;

    static constexpr int padding = 16;

private:
    void setHovering(bool hovering);

    QColor m_hoverOutline;
    bool m_hovering = false;
    QVariantAnimation m_hover;
};

// One workflow status across the desk: its state icon, the count in large digits (rolling on a
// spring when it changes), the title and a one-line subtitle.
class GlobalStatusCard final : public HoverCard {
    Q_OBJECT
public:
    GlobalStatusCard(QString title, QString subtitle, qint64 count, QString icon, QColor accent,
        QWidget* parent = nullptr);

    void setCount(qint64 count);
    [[nodiscard]] qint64 count() const { return m_count; }
    // The number on screen now, part-way while the digits roll.
    [[nodiscard]] qint64 shownCount() const;
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] const QString& subtitle() const { return m_subtitle; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    QString m_title;
    QString m_subtitle;
    qint64 m_count;
    DynamicStateSymbolIcon* m_icon;
    SpringAnimation m_roll;
};

// One tray: its drawn tray icon, name and item count, and whether anything needs action or waits.
class TrayDashboardCard final : public HoverCard {
    Q_OBJECT
public:
    explicit TrayDashboardCard(TraySummaryMetrics metric, QWidget* parent = nullptr);

    void setMetric(const TraySummaryMetrics& metric);
    [[nodiscard]] const TraySummaryMetrics& metric() const { return m_metric; }

    // "1 item", else the count and " items".
    [[nodiscard]] static QString itemCountText(qint64 totalCount);
    // The count and " need action", or "Up to date" when nothing needs action.
    [[nodiscard]] static QString actionText(qint64 actionRequiredCount);
    // The count and " waiting"; empty when nothing waits.
    [[nodiscard]] static QString waitingText(qint64 waitingOnCount);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void describe();

    TraySummaryMetrics m_metric;
    AnimatedDeskTrayIcon* m_icon;
};

}  // namespace kaplo
