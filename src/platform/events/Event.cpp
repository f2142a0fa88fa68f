/*
 * Hands out subscription tokens from 1 up, leaving 0 to member-function keys.
 */
#include "platform/events/Event.h"

namespace engine::detail {

std::uint64_t NextEventToken() {
    static std::uint64_t next = 0;
    return ++next;
}

}  // namespace engine::detail
