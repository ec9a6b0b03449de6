#pragma once

#include <cstdint>

namespace driftbox::platform {

// The program's one pseudo-random generator: a 24-bit linear congruential
// state. Every random choice of the game comes from here, in a fixed order.
class RandomGenerator {
  public:
    static constexpr std::uint32_t kInitialState = 327680;

    // s becomes (s * 16598013 + 12820163) mod 2^24; returns s / 2^24.
    double unit();
    void set_state(std::uint32_t state) { state_ = state & 0xFFFFFFu; }
    // Bits 8..23 become the XOR of the two most significant 16-bit words of
    // x's IEEE-754 double; bits 0..7 stay.
    void reseed(double x);
    std::uint32_t state() const { return state_; }

  private:
    std::uint32_t state_ = kInitialState;
};

}  // namespace driftbox::platform
