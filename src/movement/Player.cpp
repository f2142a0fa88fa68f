#include "movement/Player.h"

#include "gatherers/PlayerGatherer.h"
#include "platform/scene/FieldVisitor.h"

void Player::Fields(engine::FieldVisitor& v) { v.Field("_gatherer", _gatherer); }
