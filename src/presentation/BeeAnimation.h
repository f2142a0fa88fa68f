// A bee flying loops around its hive. Played (when created, with _autoPlay),
// the bee picks two points around where it stands, P: A above and beside P,
// B below and to the other side, each offset by a random amount between
// _minRandomOffset and _maxRandomOffset on every axis. It then sits at 0,1,0
// of its parent (R, the hive's mouth) and flies for ever: hop to A, back to P,
// to B, back to P, home to R and round again, turning to face each point
// first. Hops away arc up by _jumpPower, hops back dip down by it; every step
// eases in and out.
//
// Played again, it starts afresh from where it is.
#pragma once

#include "platform/math/Vector.h"
#include "platform/tween/TweenManager.h"
#include "presentation/BaseProceduralAnimation.h"

class BeeAnimation final : public BaseProceduralAnimation {
public:
    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnPlay() override { SetUp(); }
    void SetUp() override;

private:
    engine::Vector3 RandomOffset() const;

    float _moveTime = 1.f;
    float _rotationTime = 0.3f;
    float _jumpPower = 0.5f;
    int _jumpNumbers = 1;
    float _minRandomOffset = 0.5f;
    float _maxRandomOffset = 1.5f;
};
