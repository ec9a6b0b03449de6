/*
 * Drives GamepadKeys with made-up button presses, stick positions and times, and checks the keys
 * it types. Button presses return their keys at once, whereas a stick position set with axis() has
 * its effect at the next update(). Held directions also repeat through update(), and next_repeat()
 * tells when the next is due. Time is passed in by the caller, so no test waits or needs a
 * controller.
 */
#include "hosts/sdl/input/gamepad/gamepad_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace driftbox::platform {
namespace {

constexpr Nanoseconds kMs = 1'000'000;
const KeyString kUp = extended_key(key_codes::kUp);
const KeyString kDown = extended_key(key_codes::kDown);
const KeyString kRight = extended_key(key_codes::kRight);

using Keys = std::vector<KeyString>;

// The second press comes at 20 ms, long before the 500 ms repeat delay, so its key can only come
// from the press itself.
TEST(GamepadKeys, EachButtonTypesItsDefaultKeyOncePerPress) {
    struct Case {
        SDL_GameControllerButton button;
        KeyString key;
    };
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, " "},
        {SDL_CONTROLLER_BUTTON_B, kRight},
        {SDL_CONTROLLER_BUTTON_X, "s"},
        {SDL_CONTROLLER_BUTTON_Y, extended_key(key_codes::kF1)},
        {SDL_CONTROLLER_BUTTON_START, ordinary_key(key_codes::kReturn)},
        {SDL_CONTROLLER_BUTTON_BACK, ordinary_key(key_codes::kEscape)},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "-"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "+"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kDown},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GameControllerGetStringForButton(c.button));
        EXPECT_EQ(key_for_button(c.button), c.key);
        GamepadKeys pad;
        EXPECT_EQ(pad.button(c.button, true, 0), Keys{c.key});
        EXPECT_EQ(pad.button(c.button, false, 10 * kMs), Keys{});
        EXPECT_EQ(pad.button(c.button, true, 20 * kMs), Keys{c.key});
    }
}

TEST(GamepadKeys, ButtonsWithoutAKeyTypeNothing) {
    for (SDL_GameControllerButton button :
         {SDL_CONTROLLER_BUTTON_GUIDE, SDL_CONTROLLER_BUTTON_LEFTSTICK,
          SDL_CONTROLLER_BUTTON_RIGHTSTICK, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
          SDL_CONTROLLER_BUTTON_MISC1, SDL_CONTROLLER_BUTTON_PADDLE1,
          SDL_CONTROLLER_BUTTON_TOUCHPAD, SDL_CONTROLLER_BUTTON_INVALID}) {
        GamepadKeys pad;
        EXPECT_EQ(pad.button(button, true, 0), Keys{}) << button;
        // Without a key there is nothing to repeat, so a host that sleeps until next_repeat() is
        // not woken by such a button.
        EXPECT_EQ(pad.next_repeat(), kNever) << button;
    }
}

// The keys a held input types from `from` to `to`, looked at every millisecond.
Keys repeats(GamepadKeys& pad, Nanoseconds from, Nanoseconds to,
             std::vector<Nanoseconds>* at = nullptr) {
    Keys typed;
    // Both ends are included, so a call with from equal to to looks exactly once.
    for (Nanoseconds t = from; t <= to; t += kMs) {
        for (const KeyString& key : pad.update(t)) {
            typed.push_back(key);
            if (at != nullptr) at->push_back(t);
        }
    }
    return typed;
}

TEST(GamepadKeys, AHeldDirectionRepeatsAfterTheTypematicDelayAtItsRate) {
    struct Case {
        const char* what;
        // Chooses which of the following fields count: the button for the d-pad, or the axis and
        // value for the stick. The unused ones are left as {} or 0.
        bool stick;
        SDL_GameControllerButton button;
        SDL_GameControllerAxis axis;
        int value;
        KeyString key;
    };
    const Case cases[] = {
        {"d-pad up", false, SDL_CONTROLLER_BUTTON_DPAD_UP, {}, 0, kUp},
        {"d-pad down", false, SDL_CONTROLLER_BUTTON_DPAD_DOWN, {}, 0, kDown},
        {"d-pad right", false, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {}, 0, kRight},
        {"stick up", true, {}, SDL_CONTROLLER_AXIS_LEFTY, -32768, kUp},
        {"stick down", true, {}, SDL_CONTROLLER_AXIS_LEFTY, 32767, kDown},
        {"stick right", true, {}, SDL_CONTROLLER_AXIS_LEFTX, 20000, kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GamepadKeys pad;
        const Nanoseconds start = 1000 * kMs;
        // Hides the difference between the two inputs: a button gives its keys directly, while the
        // stick needs an update() after the new position.
        auto press = [&](bool down, Nanoseconds t) {
            if (!c.stick) return pad.button(c.button, down, t);
            pad.axis(c.axis, down ? c.value : 0);
            return pad.update(t);
        };
        EXPECT_EQ(press(true, start), Keys{c.key});
        EXPECT_EQ(pad.next_repeat(), start + 500 * kMs);
        EXPECT_EQ(repeats(pad, start, start + 499 * kMs), Keys{});
        std::vector<Nanoseconds> at;
        const Keys typed = repeats(pad, start + 500 * kMs, start + 1500 * kMs, &at);
        // 30 a second: the first at the delay, then one every 33.3 ms.
        ASSERT_EQ(typed.size(), 31u);
        EXPECT_EQ(typed, Keys(31, c.key));
        EXPECT_EQ(at.front(), start + 500 * kMs);
        // 30 intervals of 33.3 ms make 1000 ms. Repeats must therefore be timed from when the last
        // was due, not from the look that noticed it: rounded up to 34 ms each, only 30 keys would
        // fit instead of 31.
        EXPECT_NEAR(static_cast<double>(at.back() - at.front()), 1000.0 * kMs, 1.0 * kMs);
        EXPECT_EQ(press(false, start + 1501 * kMs), Keys{});
        EXPECT_EQ(pad.next_repeat(), kNever);
        EXPECT_EQ(repeats(pad, start + 1501 * kMs, start + 3000 * kMs), Keys{});
    }
}

TEST(GamepadKeys, AHostThatLooksLateGetsOneRepeatNotABurst) {
    GamepadKeys pad;
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 0);
    // The first repeat was due at 500 ms, so some 45 more have been missed by now, yet a single
    // key is typed.
    EXPECT_EQ(pad.update(2000 * kMs), Keys{kDown});
    EXPECT_EQ(pad.update(2000 * kMs), Keys{});
    // After a late look the next repeat is counted from that look, which drops the missed ones for
    // good.
    EXPECT_EQ(pad.next_repeat(), 2000 * kMs + GamepadKeys::kRepeatInterval);
}

TEST(GamepadKeys, TheLastDirectionPressedIsTheOneThatRepeats) {
    GamepadKeys pad;
    EXPECT_EQ(pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true, 0), Keys{kDown});
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -30000);
    EXPECT_EQ(pad.update(300 * kMs), Keys{kUp});
    // The d-pad's own repeat would have come at 500 ms, so silence up to 799 ms shows that the
    // stick has taken over.
    EXPECT_EQ(repeats(pad, 0, 799 * kMs), Keys{});
    // 300 ms, when the stick typed, plus the delay of 500 ms.
    EXPECT_EQ(repeats(pad, 800 * kMs, 800 * kMs), Keys{kUp});
    // Letting go of the d-pad, which no longer repeats, leaves the stick's repeat.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false, 810 * kMs);
    EXPECT_EQ(repeats(pad, 810 * kMs, 840 * kMs), Keys{kUp});
    // Another button does not stop it.
    EXPECT_EQ(pad.button(SDL_CONTROLLER_BUTTON_A, true, 850 * kMs), Keys{" "});
    // Due at about 867 and 900 ms, still in step with the first repeat at 800 ms.
    EXPECT_EQ(repeats(pad, 850 * kMs, 900 * kMs), Keys(2, kUp));
}

// Where the stick points for a run of (x, y) positions, in order: the keys it
// types on the way.
Keys stick_path(const std::vector<std::pair<int, int>>& path) {
    GamepadKeys pad;
    Keys typed;
    Nanoseconds t = 0;
    for (const auto& [x, y] : path) {
        // Both axes are set before the one update(), so a diagonal is judged as a whole. Steps of
        // 1 ms keep these short paths far below the repeat delay, and each key typed is a new
        // push.
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, x);
        pad.axis(SDL_CONTROLLER_AXIS_LEFTY, y);
        for (const KeyString& key : pad.update(t)) typed.push_back(key);
        t += kMs;
    }
    return typed;
}

TEST(GamepadKeys, TheStickTypesOnlyWellAwayFromItsCentreAndDoesNotChatter) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> path;
        Keys keys;
    };
    // A push counts from 16000 on (15999 types nothing) and is held until the stick drops below
    // 12000. Shaking between 12000 and 17000 thus types one key, while a dip to 11999 allows a
    // second. On a diagonal the larger axis decides: (20000, 18000) is right and (18000, 20000) is
    // down. Left has no key, but passing through it ends the push to the right.
    const Case cases[] = {
        {"resting off centre", {{3000, -2500}, {-8000, 9000}, {15000, 0}, {0, -15999}}, {}},
        {"left types nothing", {{-32768, 0}, {0, 0}}, {}},
        {"pushed up and back", {{0, -16000}, {0, 0}}, {kUp}},
        {"shaking near the line",
         {{0, 16500}, {0, 15000}, {0, 12500}, {0, 16500}, {0, 12000}, {0, 17000}},
         {kDown}},
        {"back inside the release line", {{0, 20000}, {0, 11999}, {0, 20000}}, {kDown, kDown}},
        {"the stronger way wins", {{20000, 18000}, {0, 0}, {18000, 20000}}, {kRight, kDown}},
        {"rolled from up to right",
         {{0, -30000}, {14000, -28000}, {28000, -14000}, {30000, 0}},
         {kUp, kRight}},
        {"swung through the centre", {{0, -30000}, {0, 30000}}, {kUp, kDown}},
        {"right to left and back", {{30000, 0}, {-30000, 0}, {30000, 0}}, {kRight, kRight}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stick_path(c.path), c.keys) << c.what;
    }
    GamepadKeys pad;
    for (SDL_GameControllerAxis axis :
         {SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, SDL_CONTROLLER_AXIS_TRIGGERLEFT,
          SDL_CONTROLLER_AXIS_TRIGGERRIGHT}) {
        // Full travel both ways on the right stick and the triggers must stay silent, since only
        // the left stick steers.
        pad.axis(axis, 32767);
        EXPECT_EQ(pad.update(0), Keys{}) << axis;
        pad.axis(axis, -32768);
        EXPECT_EQ(pad.update(0), Keys{}) << axis;
    }
}

}  // namespace
}  // namespace driftbox::platform
