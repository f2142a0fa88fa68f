#include "presentation/BaseProceduralAnimation.h"

#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

void BaseProceduralAnimation::Stop() { engine().Tweens().Kill(&transform()); }
