/*
 * Keeps the waiting keys in a ring, where head_ marks the oldest and the free slot follows from
 * head_ and count_.
 */
#include "machine/keyboard/key_buffer.h"

namespace driftbox::platform {

bool KeyBuffer::push(const KeyString& key) {
    if (key.empty()) return true;
    const bool full = count_ == kCapacity;
    if (noting_) arrivals_.push_back({key, full});
    if (full) {
        ++dropped_;
        return false;
    }
    // With head_ 13 and count_ 4, the key goes into slot 17 % 15 = 2.
    slots_[(head_ + count_) % kCapacity] = key;
    ++count_;
    return true;
}

KeyString KeyBuffer::pop() {
    if (count_ == 0) return {};
    KeyString key = std::move(slots_[head_]);
    head_ = (head_ + 1) % kCapacity;
    --count_;
    ++taken_;
    return key;
}

void KeyBuffer::note_arrivals(bool noting) {
    noting_ = noting;
    // Arrivals not yet taken are lost, whichever way noting is switched.
    arrivals_.clear();
}

std::vector<KeyArrival> KeyBuffer::take_arrivals() {
    std::vector<KeyArrival> taken;
    taken.swap(arrivals_);
    return taken;
}

}  // namespace driftbox::platform
