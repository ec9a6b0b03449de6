/*
 * Checks the keyboard queue by itself: first in, first out, fifteen keys at most, and an empty
 * string from a pop when nothing waits.
 */
#include "machine/keyboard/key_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace driftbox::platform {
namespace {

TEST(KeyBuffer, KeysWaitInTheOrderTyped) {
    KeyBuffer keys;
    keys.push("a");
    keys.push(extended_key(key_codes::kUp));
    keys.push("b");
    EXPECT_EQ(keys.pop(), "a");
    EXPECT_EQ(keys.pop(), extended_key(key_codes::kUp));
    EXPECT_EQ(keys.pop(), "b");
    EXPECT_EQ(keys.pop(), "");
}

TEST(KeyBuffer, HoldsFifteenKeysAndDropsWhatIsTypedIntoAFullBuffer) {
    KeyBuffer keys;
    // Offers 'a' to 't': 'a' to 'o' fill the fifteen slots and 'p' to 't' are refused, so the
    // oldest keys survive and dropped() counts 20 - 15 = 5.
    for (int i = 0; i < 20; ++i) keys.push(std::string(1, static_cast<char>('a' + i)));
    EXPECT_EQ(keys.size(), 15u);
    EXPECT_EQ(keys.dropped(), 5u);
    for (int i = 0; i < 15; ++i) EXPECT_EQ(keys.pop(), std::string(1, static_cast<char>('a' + i)));
    EXPECT_TRUE(keys.empty());
    // Room again after reading.
    EXPECT_TRUE(keys.push("z"));
    EXPECT_EQ(keys.pop(), "z");
}

}  // namespace
}  // namespace driftbox::platform
