#pragma once

#include <QVariantAnimation>

namespace kaplo {

// A damped spring from 0 to 1, described as the desktop platform describes its springs: the period of
// the undamped oscillation (`response`, seconds) and the share of critical damping (1 is no overshoot).
struct SpringCurve {
    double response = 0.36;
    double dampingFraction = 0.72;

    // The spring's position `seconds` after release; it overshoots 1 when underdamped.
    [[nodiscard]] double valueAt(double seconds) const;
    // How long the motion lasts until it is within a thousandth of its target.
    [[nodiscard]] int settleMilliseconds() const;
};

// Animates a number from its start to its end value along a spring; set the values and start it.
class SpringAnimation final : public QVariantAnimation {
public:
    explicit SpringAnimation(SpringCurve curve, QObject* parent = nullptr);

protected:
    [[nodiscard]] QVariant interpolated(
        const QVariant& from, const QVariant& to, qreal progress) const override;

private:
    SpringCurve m_curve;
};

}  // namespace kaplo
