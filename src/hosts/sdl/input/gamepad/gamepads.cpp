/*
 * Turns SDL's controller events into keys for the inbox, with one GamepadKeys for each open
 * controller, found by SDL's instance id. read() has SDL poll the devices, which queues events;
 * take() passes each event to its pad, and update() then adds what sticks and repeats type. Until
 * start() has succeeded nothing is read and longest_wait() sets no limit; after that the host's
 * sleep is bounded by both longest_wait() and next_repeat().
 */
#include "hosts/sdl/input/gamepad/gamepads.h"

#include <algorithm>
#include <vector>

namespace driftbox::platform {

namespace {

void type_all(const std::vector<KeyString>& typed, Nanoseconds at, KeyInbox& keys) {
    for (const KeyString& key : typed) keys.push(key, at);
}

// Both range tests lean on the order of SDL's event numbers: joystick events run from 0x600,
// controller events from 0x650, and touch events start at 0x700.
bool is_joystick_event(Uint32 type) {
    return type >= SDL_JOYAXISMOTION && type < SDL_CONTROLLERAXISMOTION;
}

bool is_controller_event(Uint32 type) {
    return type >= SDL_CONTROLLERAXISMOTION && type < SDL_FINGERDOWN;
}

}  // namespace

Gamepads::Gamepads() {
    // The host reads the controllers itself (read()), not SDL in every wait.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
}

void Gamepads::start() {
    if (tried_) return;
    // Set before the attempt, so a failed start is not tried again.
    tried_ = true;
    started_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Touchpads and motion sensors type nothing; their events would only wake waits.
    for (Uint32 type = SDL_CONTROLLERTOUCHPADDOWN; type <= SDL_CONTROLLERSENSORUPDATE; ++type) {
        SDL_EventState(type, SDL_IGNORE);
    }
}

Gamepads::~Gamepads() {
    // Controllers are closed while their subsystem is still running.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
    if (started_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::read(Nanoseconds now) {
    // last_read_ starts at -250 ms, so a first read at time 0 already goes through.
    if (!started_ || (pads_.empty() && now - last_read_ < kLookForPlugged)) return;
    last_read_ = now;
    SDL_GameControllerUpdate();
}

Nanoseconds Gamepads::longest_wait() const {
    if (!started_) return kNever;
    return pads_.empty() ? kLookForPlugged : kReadWhilePlugged;
}

void Gamepads::open(int device_index) {
    // SDL may announce a controller twice (once at start, once as plugged in).
    if (pads_.count(SDL_JoystickGetDeviceInstanceID(device_index)) != 0) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (controller == nullptr) return;
    // Device indices shift as controllers come and go; later events name the instance id, so that
    // is the key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // The repeat times are copied here, so set_repeat() counts only for controllers opened after
    // it.
    pads_.emplace(id, Pad{controller, GamepadKeys{repeat_delay_, repeat_interval_}});
}

void Gamepads::close(SDL_JoystickID id) {
    const auto pad = pads_.find(id);
    if (pad == pads_.end()) return;
    SDL_GameControllerClose(pad->second.controller);
    pads_.erase(pad);
}

bool Gamepads::take(const SDL_Event& event, Nanoseconds now, KeyInbox& keys) {
    // A controller's joystick reports everything a second time, as joystick
    // events; those type nothing.
    if (is_joystick_event(event.type)) return true;
    if (!is_controller_event(event.type)) return false;
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED:
            // Here `which` is a device index; in the other events handled below it is an instance
            // id.
            open(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            close(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // An event for a controller that is not open finds no pad and types nothing, yet still
            // counts as taken.
            if (const auto pad = pads_.find(event.cbutton.which); pad != pads_.end()) {
                type_all(pad->second.keys.button(
                             static_cast<SDL_GameControllerButton>(event.cbutton.button),
                             event.cbutton.state == SDL_PRESSED, now),
                         now, keys);
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto pad = pads_.find(event.caxis.which); pad != pads_.end()) {
                pad->second.keys.axis(static_cast<SDL_GameControllerAxis>(event.caxis.axis),
                                      event.caxis.value);
            }
            break;
        default:  // touchpads, sensors, remapping: nothing to type
            break;
    }
    return true;
}

void Gamepads::update(Nanoseconds now, KeyInbox& keys) {
    for (auto& [id, pad] : pads_) type_all(pad.keys.update(now), now, keys);
}

Nanoseconds Gamepads::next_repeat() const {
    Nanoseconds next = kNever;
    for (const auto& [id, pad] : pads_) next = std::min(next, pad.keys.next_repeat());
    return next;
}

}  // namespace driftbox::platform
