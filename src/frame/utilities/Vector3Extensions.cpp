/*
 * Compares floats with a tolerance that grows with their size, and vectors by that same test on x,
 * y and z.
 */
#include "frame/utilities/Vector3Extensions.h"

#include <algorithm>
#include <cmath>
#include <limits>

bool Vector3Extensions::Approximately(float a, float b) {
    // The denormal term keeps the tolerance above zero, so two zeros pass the strict comparison
    // below.
    const float tolerance =
        std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 8.f * std::numeric_limits<float>::denorm_min());
    return std::fabs(b - a) < tolerance;
}

bool Vector3Extensions::EqualsTo(engine::Vector3 a, engine::Vector3 b) {
    return Approximately(a.x, b.x) && Approximately(a.y, b.y) && Approximately(a.z, b.z);
}
