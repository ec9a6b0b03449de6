#include "hosts/sdl/input/gamepad/gamepad_keys.h"

#include <array>
#include <initializer_list>

namespace driftbox::platform {

namespace {

struct ButtonKey {
    SDL_GameControllerButton button;
    KeyString key;
    bool repeats;
};

// These are the game's default keys, so a controller plays the game, pauses
// it, starts it from the title and goes on from every "Hit SPACE" screen.
const std::array<ButtonKey, 11>& button_keys() {
    static const std::array<ButtonKey, 11> table = {{
        {SDL_CONTROLLER_BUTTON_A, ordinary_key(key_codes::kSpace), false},
        {SDL_CONTROLLER_BUTTON_B, extended_key(key_codes::kRight), false},
        {SDL_CONTROLLER_BUTTON_X, ordinary_key('s'), false},
        {SDL_CONTROLLER_BUTTON_Y, extended_key(key_codes::kF1), false},
        {SDL_CONTROLLER_BUTTON_START, ordinary_key(key_codes::kReturn), false},
        {SDL_CONTROLLER_BUTTON_BACK, ordinary_key(key_codes::kEscape), false},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ordinary_key('-'), false},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ordinary_key('+'), false},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, extended_key(key_codes::kUp), true},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, extended_key(key_codes::kDown), true},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, extended_key(key_codes::kRight), true},
    }};
    return table;
}

const ButtonKey* find_button(SDL_GameControllerButton button) {
    for (const ButtonKey& entry : button_keys()) {
        if (entry.button == button) return &entry;
    }
    return nullptr;
}

// The stick holds the repeat under a name no real button has.
constexpr SDL_GameControllerButton kStick = SDL_CONTROLLER_BUTTON_INVALID;

}  // namespace

std::optional<KeyString> key_for_button(SDL_GameControllerButton button) {
    const ButtonKey* entry = find_button(button);
    if (entry == nullptr) return std::nullopt;
    return entry->key;
}

std::vector<KeyString> GamepadKeys::button(SDL_GameControllerButton button, bool pressed,
                                           Nanoseconds now) {
    const ButtonKey* entry = find_button(button);
    if (entry == nullptr) return {};
    if (!pressed) {
        if (held_ && held_->source == button) held_.reset();
        return {};
    }
    if (entry->repeats) hold(button, entry->key, now);
    return {entry->key};
}

void GamepadKeys::axis(SDL_GameControllerAxis axis, int value) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) x_ = value;
    if (axis == SDL_CONTROLLER_AXIS_LEFTY) y_ = value;
}

std::vector<KeyString> GamepadKeys::update(Nanoseconds now) {
    std::vector<KeyString> typed;
    stick_moved(now, typed);
    if (held_ && now >= held_->next) {
        // One repeat at a time: a host that looked late does not type a burst.
        held_->next += interval_;
        if (held_->next <= now) held_->next = now + interval_;
        typed.push_back(held_->key);
    }
    return typed;
}

int GamepadKeys::reach(Direction direction) const {
    // y grows downwards.
    switch (direction) {
        case Direction::kUp:
            return -y_;
        case Direction::kDown:
            return y_;
        case Direction::kLeft:
            return -x_;
        case Direction::kRight:
            return x_;
        case Direction::kNone:
            break;
    }
    return 0;
}

GamepadKeys::Direction GamepadKeys::stick_direction() const {
    Direction strongest = Direction::kUp;
    for (Direction way : {Direction::kDown, Direction::kLeft, Direction::kRight}) {
        if (reach(way) > reach(strongest)) strongest = way;
    }
    // The direction held stays while the stick is past the release line,
    // unless another has pulled past the engage line ahead of it.
    if (stick_ != Direction::kNone && reach(stick_) >= kStickRelease &&
        (strongest == stick_ || reach(strongest) < kStickEngage)) {
        return stick_;
    }
    return reach(strongest) >= kStickEngage ? strongest : Direction::kNone;
}

void GamepadKeys::stick_moved(Nanoseconds now, std::vector<KeyString>& typed) {
    const Direction direction = stick_direction();
    if (direction == stick_) return;
    stick_ = direction;
    if (held_ && held_->source == kStick) held_.reset();
    std::optional<KeyString> key;
    if (direction == Direction::kUp) key = extended_key(key_codes::kUp);
    if (direction == Direction::kDown) key = extended_key(key_codes::kDown);
    if (direction == Direction::kRight) key = extended_key(key_codes::kRight);
    // Left has no use in the game and types nothing.
    if (!key) return;
    hold(kStick, *key, now);
    typed.push_back(*key);
}

void GamepadKeys::hold(SDL_GameControllerButton source, const KeyString& key, Nanoseconds now) {
    held_ = Held{source, key, now + delay_};
}

}  // namespace driftbox::platform
