#pragma once

#include <QObject>
#include <QPoint>

class QGraphicsOpacityEffect;
class QVariantAnimation;
class QWidget;

namespace kaplo {

// Brings a floating card in from an edge of its parent with a fade, and takes it out the same way
// before hiding it. The card rests at its target, which the parent sets on every layout. The motion
// follows the animation given (an ease-out, a spring), which runs from 0 (out) to 1 (in).
class OverlayMotion final : public QObject {
    Q_OBJECT
public:
    enum class Edge { top, bottom };

    // Takes `animation` over; the card gets the opacity effect.
    OverlayMotion(QWidget& card, Edge edge, QVariantAnimation* animation);

    void setTarget(QPoint target);
    // Runs the entrance, from wherever the card is; a card already in stays.
    void enter();
    // Runs the exit, then hides the card.
    void leave();
    // Runs the entrance again from the edge, as for a new card.
    void replay();
    [[nodiscard]] bool isIn() const { return m_in; }

private:
    void run(double from, double to);
    void apply(double progress);

    QWidget& m_card;
    Edge m_edge;
    QVariantAnimation* m_animation;
    QGraphicsOpacityEffect* m_opacity;
    QPoint m_target;
    double m_progress = 0;
    bool m_in = false;
};

}  // namespace kaplo
