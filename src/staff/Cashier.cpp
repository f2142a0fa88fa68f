/*
 * Lists the carrier as its one field; both fetch calls are empty defaults.
 */
#include "staff/Cashier.h"

#include "gatherers/HumanGatherer.h"
#include "platform/scene/FieldVisitor.h"

void Cashier::Fields(engine::FieldVisitor& v) { v.Field("_gatherer", _gatherer); }

void Cashier::MakeOrder(const std::vector<Order*>&) {}

void Cashier::WaitTryGather() {}
