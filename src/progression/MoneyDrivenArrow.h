// The ground line of the buying steps follows the player's balance: shown
// towards the place while the player can pay its price, taken away while not.
#pragma once

#include <cstdint>

class GroundArrowTutorPointer;
namespace engine {
class Transform;
}

namespace MoneyDrivenArrow {

// `mayShow`: the step's own condition for showing the line (running, for the
// zone and build steps).
void Check(GroundArrowTutorPointer* arrow, engine::Transform* target, std::int32_t balance, std::int32_t price,
           bool mayShow);

}  // namespace MoneyDrivenArrow
