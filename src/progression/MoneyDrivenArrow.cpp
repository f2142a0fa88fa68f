/*
 * Compares balance with price to end or start the pointing; an arrow already on this target is
 * left alone, so its growth isn't restarted.
 */
#include "progression/MoneyDrivenArrow.h"

#include "progression/GroundArrowTutorPointer.h"

void MoneyDrivenArrow::Check(GroundArrowTutorPointer* arrow, engine::Transform* target, std::int32_t balance,
                             std::int32_t price, bool mayShow) {
    if (!arrow) return;
    if (balance < price) {
        arrow->EndPointToTarget(target);
        return;
    }
    if (arrow->Target() != target && mayShow) arrow->PointToTarget(target);
}
