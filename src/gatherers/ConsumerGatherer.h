// The carrier of a customer: what it takes from shelves it carries to the
// checkout.
#pragma once

#include "gatherers/HumanGatherer.h"

class ConsumerGatherer : public HumanGatherer {};
