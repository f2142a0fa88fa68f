#pragma once

#include "platform/math/Vector.h"

class Vector3Extensions {
public:
    // Component-wise Approximately.
    static bool EqualsTo(engine::Vector3 a, engine::Vector3 b);
    // |b - a| < max(1e-6 * max(|a|, |b|), 8 * the smallest positive float).
    static bool Approximately(float a, float b);
};
