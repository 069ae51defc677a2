#pragma once

#include "Views/Look/Spring.h"

#include <QColor>
#include <QVariantAnimation>
#include <QWidget>

class QPainter;

namespace kaplo {

// What the drawn tray shows for its counts; a negative count counts as zero.
struct TrayIconLayers {
    enum class Contents {
        dashedOutline,  // an empty tray
        restingSheet,  // items, none needing action
        sheetStack,  // items needing action
    };
    Contents contents = Contents::dashedOutline;
    int sheetCount = 0;  // 1 to 3 in a stack, else 0
    bool showsStatusDot = false;
    double backPlateOpacity = 0.1;

    bool operator==(const TrayIconLayers&) const = default;
};

[[nodiscard]] TrayIconLayers trayIconLayers(int actionCount, int totalCount);

// A 42 by 42 point tray with paper sheets in it, a front lip carrying the tray's symbol and a status
// dot while items need action; it breathes slowly (sheets rise and sink, the dot swells) while it holds
// work and motion is not reduced. Count changes animate on a spring.
class AnimatedDeskTrayIcon final : public QWidget {
    Q_OBJECT

public:
    AnimatedDeskTrayIcon(
        QString trayIcon, QColor trayColor, int actionCount, int totalCount, QWidget* parent = nullptr);

    void setCounts(int actionCount, int totalCount);
    // Starts or stops breathing for the current counts and motion preference; from the low position.
    void startBreathingIfNeeded();

    [[nodiscard]] bool isBreathing() const { return m_isBreathing; }
    [[nodiscard]] TrayIconLayers layers() const { return trayIconLayers(m_actionCount, m_totalCount); }

    [[nodiscard]] QSize sizeHint() const override { return { 42, 42 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // How much of each layer shows, 0 to 1; springs move them between count states.
    struct Presence {
        double plateOpacity = 0.1;
        double dashed = 0;
        double resting = 0;
        double stack = 0;
        double middleSheet = 0;
        double backSheet = 0;
        double dot = 0;
    };
    [[nodiscard]] static Presence presenceFor(const TrayIconLayers& layers);
    [[nodiscard]] Presence currentPresence() const;
    [[nodiscard]] double breathPhase() const;

    void paintSheetStack(QPainter& painter, const Presence& presence, double breath) const;
    void paintRestingSheet(QPainter& painter, double opacity) const;
    void paintDashedOutline(QPainter& painter, double opacity) const;
    void trayFrontLip(QPainter& painter) const;
    void paintStatusDot(QPainter& painter, double opacity, double breath) const;

    QString m_trayIcon;
    QColor m_trayColor;
    int m_actionCount;
    int m_totalCount;
    bool m_isBreathing = false;

    Presence m_fromPresence;
    Presence m_toPresence;
    SpringAnimation m_countChange;
    QVariantAnimation m_breath;
};

}  // namespace kaplo
