#include "presentation/BaseProceduralAnimation.h"

#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/tween/TweenManager.h"

void BaseProceduralAnimation::Fields(engine::FieldVisitor& v) { v.Field("_autoPlay", _autoPlay); }

void BaseProceduralAnimation::Stop() { engine().Tweens().Kill(&transform()); }
