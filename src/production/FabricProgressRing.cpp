/*
 * Turns a fabric's production wait into a fill fraction: OnProduce resets the clock, Update
 * advances it, OnAfterProduce hides the ring. Subscriptions last only while the component is
 * enabled.
 */
#include "production/FabricProgressRing.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/scene/FieldVisitor.h"
#include "platform/ui/Image.h"
#include "production/BaseFabric.h"

void FabricProgressRing::Fields(engine::FieldVisitor& v) {
    v.Field("_fabric", _fabric);
    v.Field("_ring", _ring);
}

void FabricProgressRing::OnEnable() {
    if (_fabric) {
        _fabric->ProduceEvent.Subscribe(this, &FabricProgressRing::OnProduce);
        _fabric->AfterProduceEvent.Subscribe(this, &FabricProgressRing::OnAfterProduce);
    }
    // A cycle already under way when the ring came up shows from the next one.
    _working = false;
    Show(false);
}

void FabricProgressRing::OnDisable() {
    // Paired with OnEnable, so enabling again does not leave a second subscription behind.
    if (_fabric) {
        _fabric->ProduceEvent.Unsubscribe(this, &FabricProgressRing::OnProduce);
        _fabric->AfterProduceEvent.Unsubscribe(this, &FabricProgressRing::OnAfterProduce);
    }
    _working = false;
    Show(false);
}

void FabricProgressRing::Update() {
    if (!_working || !_ring) return;
    _elapsed += engine().DeltaTime();
    // After 0.5 of 2 seconds the fill is 0.25; it is capped at 1, and a length of 0 shows a full
    // ring without dividing.
    _ring->SetFillAmount(_seconds > 0.f ? std::min(1.f, _elapsed / _seconds) : 1.f);
}

void FabricProgressRing::OnProduce() {
    _working = true;
    _elapsed = 0.f;
    // Read once per cycle, since a speed upgrade does not shorten a wait already running.
    _seconds = _fabric->ProduceSeconds();
    if (_ring) _ring->SetFillAmount(0.f);
    Show(true);
}

void FabricProgressRing::OnAfterProduce(engine::Transform*) {
    _working = false;
    Show(false);
}

void FabricProgressRing::Show(bool shown) {
    if (_ring) _ring->SetEnabled(shown);
}
