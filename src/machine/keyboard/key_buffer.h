#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "machine/keyboard/key_string.h"

namespace driftbox::platform {

struct KeyArrival {
    KeyString key;
    bool dropped = false;
};

// The BIOS type-ahead buffer: sixteen slots, one always unused, so fifteen
// keys wait in order and a key typed into a full buffer is dropped.
class KeyBuffer {
  public:
    static constexpr std::size_t kCapacity = 15;

    // Returns false when the key was dropped because the buffer is full.
    bool push(const KeyString& key);
    // The oldest waiting key, or the empty string.
    KeyString pop();

    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    std::size_t dropped() const { return dropped_; }
    // How many keys the program has taken out, for whoever watches it.
    std::size_t taken() const { return taken_; }

    // While noting, every key pushed is noted in order, taken or dropped, for
    // whoever writes down what reached the program.
    void note_arrivals(bool noting);
    std::vector<KeyArrival> take_arrivals();

  private:
    std::array<KeyString, kCapacity> slots_{};
    std::size_t head_ = 0;
    std::size_t count_ = 0;
    std::size_t dropped_ = 0;
    std::size_t taken_ = 0;
    bool noting_ = false;
    std::vector<KeyArrival> arrivals_;
};

}  // namespace driftbox::platform
