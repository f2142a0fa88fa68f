// The ring beside a production building that fills while it works: empty
// when the production wait begins, full as the product comes out, hidden
// while the building waits for inputs or room. A view only: it listens to
// its fabric's events and fills its in-world ring image.
#pragma once

#include "platform/core/Component.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine
class BaseFabric;
struct FabricTesting;

class FabricProgressRing : public engine::Component {
public:
    void Fields(engine::FieldVisitor& v) override;

    BaseFabric* Fabric() const { return _fabric; }
    engine::Image* Ring() const { return _ring; }
    bool Working() const { return _working; }

protected:
    friend struct FabricTesting;  // tests set scene fields without a scene file

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnProduce();
    void OnAfterProduce(engine::Transform* endPosition);
    void Show(bool shown);

    BaseFabric* _fabric = nullptr;
    engine::Image* _ring = nullptr;
    float _elapsed = 0.f;
    float _seconds = 0.f;
    bool _working = false;
};
