// One carried class per kind of goods, so that pools, factories, fabrics and
// shelves can be typed per kind: `CarriedWheat` for the row GOODS(Wheat, ...)
// of the item table (ConsumableType.h), made from that row. Each starts with
// its own kind; the scene may still set `_type`.
#pragma once

#include "items/BaseCarriedObject.h"
#include "items/ConsumableType.h"

#define BARNLOOP_CARRIED_CLASS(name, ...)                                    \
    class Carried##name final : public BaseCarriedObject {                  \
    public:                                                                 \
        static constexpr ::ConsumableType Kind = ::ConsumableType::name;    \
        static constexpr const char* ClassName = "Carried" #name;           \
        Carried##name() : BaseCarriedObject(Kind) {}                        \
    };

BARNLOOP_EACH_GOODS(BARNLOOP_CARRIED_CLASS)

#undef BARNLOOP_CARRIED_CLASS
