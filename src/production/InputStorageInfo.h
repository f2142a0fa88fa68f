// One input of a fabric: which loader it takes from, how many items a cycle
// takes there, and the point inside the building those items jump to.
#pragma once

#include <cstdint>

class BaseStorage;

namespace engine {
class FieldVisitor;
class Transform;
}  // namespace engine

class InputStorageInfo {
public:
    InputStorageInfo() = default;
    InputStorageInfo(std::int32_t amount, BaseStorage* inputStorage, engine::Transform* endPosition)
        : _recourcesAmountFromInput(amount), _inputStorage(inputStorage), _endPosition(endPosition) {}

    std::int32_t RecourcesAmountFromInput() const { return _recourcesAmountFromInput; }
    BaseStorage* InputStorage() const { return _inputStorage; }
    engine::Transform* EndPosition() const { return _endPosition; }

    void Fields(engine::FieldVisitor& v);

private:
    std::int32_t _recourcesAmountFromInput = 1;
    BaseStorage* _inputStorage = nullptr;
    engine::Transform* _endPosition = nullptr;
};
