/*
 * Steps the 24-bit state and scales it to [0, 1); reseeding folds a double into the upper sixteen
 * bits.
 */
#include "machine/random_generator.h"

#include <cstring>

namespace driftbox::platform {

double RandomGenerator::unit() {
    // Unsigned wrap at 2^32 loses nothing: 2^24 divides it, so the masked bits stay exact.
    state_ = (state_ * 16598013u + 12820163u) & 0xFFFFFFu;
    return static_cast<double>(state_) / 16777216.0;
}

void RandomGenerator::reseed(double x) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof x);
    std::memcpy(&bits, &x, sizeof bits);
    const std::uint32_t top = static_cast<std::uint32_t>(bits >> 48) & 0xFFFFu;
    const std::uint32_t next = static_cast<std::uint32_t>(bits >> 32) & 0xFFFFu;
    state_ = (state_ & 0xFFu) | ((top ^ next) << 8);
}

}  // namespace driftbox::platform
