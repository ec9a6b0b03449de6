/*
 * Checks a generator with 24 bits of state, whose value is the new state divided by 2^24. Stepping
 * changes the whole state, while reseeding replaces the upper 16 bits and leaves the low byte, so
 * earlier draws still matter after a reseed.
 */
#include "machine/random_generator.h"

#include <gtest/gtest.h>

namespace driftbox::platform {
namespace {

TEST(RandomGenerator, StartsFromItsFixedStateAndStepsTheCongruence) {
    RandomGenerator random;
    EXPECT_EQ(random.state(), 327680u);
    // Worked by hand from s' = (s * 16598013 + 12820163) mod 2^24.
    EXPECT_DOUBLE_EQ(random.unit(), 11837123 / 16777216.0);
    // Each step starts from the state the last one left, here 11837123.
    EXPECT_DOUBLE_EQ(random.unit(), 8949370 / 16777216.0);
    EXPECT_DOUBLE_EQ(random.unit(), 9722709 / 16777216.0);
}

TEST(RandomGenerator, ValuesStayInTheUnitInterval) {
    RandomGenerator random;
    // Takes in both ends of the state's range, 0 and 2^24 - 1.
    for (std::uint32_t state : {0u, 1u, 0xFFFFFFu, 0x123456u}) {
        random.set_state(state);
        for (int i = 0; i < 1000; ++i) {
            const double value = random.unit();
            ASSERT_GE(value, 0.0);
            ASSERT_LT(value, 1.0);
        }
    }
}

TEST(RandomGenerator, ReseedWithOnePutsTheTopWordsXorIntoTheMiddleBits) {
    RandomGenerator random;
    random.set_state(0xABCD5Au);
    random.reseed(1.0);  // 0x3FF0'0000'0000'0000: words 0x3FF0 and 0x0000
    EXPECT_EQ(random.state(), 0x3FF05Au);
}

TEST(RandomGenerator, ReseedXorsTheTwoMostSignificantWords) {
    RandomGenerator random;
    random.set_state(0x000011u);
    random.reseed(43200.0);  // 0x40E5'1800'0000'0000
    // 0x40E5 xor 0x1800 is 0x58E5, which gives the state 0x58E511.
    EXPECT_EQ(random.state(), ((0x40E5u ^ 0x1800u) << 8) | 0x11u);
}

// Modulo 256 the multiplier 16598013 is 253 and the increment 12820163 is 195, and carries never
// move downwards.
TEST(RandomGenerator, LowByteFollowsItsOwnRecurrenceWhateverTheHighBits) {
    RandomGenerator random;
    for (std::uint32_t high : {0x0000u, 0x3FF0u, 0xFFFFu}) {
        for (std::uint32_t low : {0u, 1u, 0x7Fu, 0xFFu}) {
            random.set_state(high << 8 | low);
            random.unit();
            EXPECT_EQ(random.state() & 0xFFu, (low * 253u + 195u) % 256u) << high << " " << low;
        }
    }
}

TEST(RandomGenerator, SetStateKeepsTwentyFourBits) {
    RandomGenerator random;
    random.set_state(0x1BFF000u);
    EXPECT_EQ(random.state(), 0xBFF000u);
}

}  // namespace
}  // namespace driftbox::platform
