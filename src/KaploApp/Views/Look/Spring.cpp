#include "Views/Look/Spring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kaplo {
namespace {
constexpr double settleTolerance = 0.001;
}

double SpringCurve::valueAt(double seconds) const
{
    const double angularFrequency = 2 * std::numbers::pi / response;
    const double damping = std::clamp(dampingFraction, 0.0, 1.0);
    const double decay = std::exp(-damping * angularFrequency * seconds);
    if (damping >= 1.0)
        return 1 - decay * (1 + angularFrequency * seconds);
    const double dampedFrequency = angularFrequency * std::sqrt(1 - damping * damping);
    return 1
        - decay
        * (std::cos(dampedFrequency * seconds)
            + damping * angularFrequency / dampedFrequency * std::sin(dampedFrequency * seconds));
}

int SpringCurve::settleMilliseconds() const
{
    const double angularFrequency = 2 * std::numbers::pi / response;
    const double damping = std::clamp(dampingFraction, 0.05, 1.0);
    return int(std::ceil(1000 * std::log(1 / settleTolerance) / (damping * angularFrequency)));
}

SpringAnimation::SpringAnimation(SpringCurve curve, QObject* parent)
    : QVariantAnimation(parent)
    , m_curve(curve)
{
    setDuration(m_curve.settleMilliseconds());
}

QVariant SpringAnimation::interpolated(const QVariant& from, const QVariant& to, qreal progress) const
{
    if (progress >= 1)
        return to;
    const double start = from.toDouble();
    const double end = to.toDouble();
    return start + (end - start) * m_curve.valueAt(progress * duration() / 1000.0);
}

}  // namespace kaplo
