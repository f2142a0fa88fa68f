#include "presentation/UINotificationAnimation.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/FieldVisitor.h"
#include "presentation/IUpgradeOffer.h"

void UINotificationAnimation::Fields(engine::FieldVisitor& v) {
    BaseProceduralAnimation::Fields(v);
    v.Field("_origin", _origin);
    v.Field("_firstAppearenceDuation", _firstAppearenceDuation);
    v.Field("_duration", _duration);
    v.Field("_punchStrength", _punchStrength);
    v.Field("_vibrato", _vibrato);
    v.Field("_elasticity", _elasticity);
    v.Field("_notificitionIdentificator", _notificitionIdentificator);
    v.Field("_sorters", _sorters);
}

void UINotificationAnimation::Awake() {
    Stop();
    if (InProcess()) {
        TurnNotification(true);
        Punch(_firstAppearenceDuation);
        _animationSequence.AppendCallback([this] {
            if (gameObject().ActiveInHierarchy()) SetInProcess(false);
        });
    }
    BaseProceduralAnimation::Awake();
}

void UINotificationAnimation::SetUp() {
    Stop();
    if (!AnyAvailable()) return;
    SetInProcess(true);
    TurnNotification(true);
    Punch(_duration);
}

void UINotificationAnimation::Stop() {
    BaseProceduralAnimation::Stop();
    Origin().SetLocalScale({1.f, 1.f, 1.f});
    if (!AnyAvailable()) TurnNotification(false);
}

void UINotificationAnimation::TurnNotification(bool state) {
    if (_notificitionIdentificator) _notificitionIdentificator->SetActive(state);
}

bool UINotificationAnimation::AnyAvailable() const {
    return std::any_of(_sorters.begin(), _sorters.end(),
                       [](const IUpgradeOffer* sorter) { return sorter && sorter->IsAvailable(); });
}

// The sorter may play it before its object was ever active, so before its
// creation step: the default origin is found when needed.
engine::Transform& UINotificationAnimation::Origin() const { return _origin ? *_origin : transform(); }

// In the current sequence, so that Stop() ends the punch even when _origin is
// another object than this one.
void UINotificationAnimation::Punch(float duration) {
    auto& tweens = engine().Tweens();
    BaseProceduralAnimation::SetUp();
    _animationSequence.Append(tweens.PunchScale(Origin(), _punchStrength, duration, _vibrato, _elasticity));
}
