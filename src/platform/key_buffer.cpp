/*
 * A ring with its oldest key at `head_`: a full ring refuses the new key and counts it, and an
 * empty one pops an empty key.
 */
#include "platform/key_buffer.h"

namespace driftbox::platform {

bool KeyBuffer::push(const KeyString& key) {
    if (key.empty()) return true;
    if (count_ == kCapacity) {
        ++dropped_;
        return false;
    }
    slots_[(head_ + count_) % kCapacity] = key;
    ++count_;
    return true;
}

KeyString KeyBuffer::pop() {
    if (count_ == 0) return {};
    KeyString key = std::move(slots_[head_]);
    head_ = (head_ + 1) % kCapacity;
    --count_;
    return key;
}

}  // namespace driftbox::platform
