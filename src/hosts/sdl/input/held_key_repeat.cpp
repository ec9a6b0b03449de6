/*
 * Keeps one held key: pressed() starts its delay, typed() fills in what it repeats, and due()
 * hands that out until release.
 */
#include "hosts/sdl/input/held_key_repeat.h"

namespace driftbox::platform {

void HeldKeyRepeat::pressed(SDL_Scancode scancode, Nanoseconds now) {
    if (!repeat_.own) return;
    held_ = Held{scancode, {}, now + repeat_.delay};
}

void HeldKeyRepeat::typed(const std::vector<KeyString>& keys) {
    if (held_ && held_->keys.empty()) held_->keys = keys;
}

void HeldKeyRepeat::released(SDL_Scancode scancode) {
    if (held_ && held_->scancode == scancode) held_.reset();
}

std::vector<KeyString> HeldKeyRepeat::due(Nanoseconds now) {
    if (!held_ || now < held_->next) return {};
    held_->next += repeat_.interval;
    // Due at 500 ms, every 30, but asked at 700: 530 has passed too, so the next is 730.
    if (held_->next <= now) held_->next = now + repeat_.interval;
    return held_->keys;
}

Nanoseconds HeldKeyRepeat::next_repeat() const {
    return held_ && !held_->keys.empty() ? held_->next : kNever;
}

}  // namespace driftbox::platform
