#include "Views/Look/Spring.h"

#include <gtest/gtest.h>

namespace kaplo {
namespace {

TEST(SpringTest, StartsAtRestOvershootsWhenUnderdampedAndSettlesOnTheTarget)
{
    for (const SpringCurve spring :
        { SpringCurve { 0.32, 0.78 }, SpringCurve { 0.36, 0.72 }, SpringCurve { 0.5, 1.0 } }) {
        SCOPED_TRACE(spring.dampingFraction);
        EXPECT_NEAR(spring.valueAt(0), 0, 1e-9);
        const double settle = spring.settleMilliseconds() / 1000.0;
        EXPECT_GT(settle, 0.1);
        EXPECT_LT(settle, 1.0);
        EXPECT_NEAR(spring.valueAt(settle), 1, 0.01);
        double peak = 0;
        for (double t = 0; t < settle; t += 0.005)
            peak = std::max(peak, spring.valueAt(t));
        if (spring.dampingFraction < 1)
            EXPECT_GT(peak, 1.0);
        else
            EXPECT_LE(peak, 1.0);
    }
}

}  // namespace
}  // namespace kaplo
