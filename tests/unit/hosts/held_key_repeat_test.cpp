// The program's own key repeat: the key pressed last repeats what it typed,
// after the delay and then at the rate, until let go; the desktop's repeats
// then type nothing, on the keyboard and a controller's directions alike.

#include "hosts/sdl/input/held_key_repeat.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

#include "hosts/sdl/input/gamepad/gamepad_keys.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/vga_display.h"

namespace driftbox::platform {
namespace {

constexpr Nanoseconds kMs = 1'000'000;
using Keys = std::vector<KeyString>;
const KeyString kUp = extended_key(key_codes::kUp);

TEST(HeldKeyRepeat, TheKeyPressedLastRepeatsAfterTheDelayAtTheRateUntilLetGo) {
    HeldKeyRepeat held(*key_repeat_from_text("300,10"));
    held.pressed(SDL_SCANCODE_UP, 0);
    held.typed({kUp});
    EXPECT_EQ(held.next_repeat(), 300 * kMs);
    EXPECT_EQ(held.due(299 * kMs), Keys{});
    EXPECT_EQ(held.due(300 * kMs), Keys{kUp});
    EXPECT_EQ(held.due(350 * kMs), Keys{});
    EXPECT_EQ(held.due(400 * kMs), Keys{kUp});
    // Looked at late: one repeat, and the next a whole interval on.
    EXPECT_EQ(held.due(900 * kMs), Keys{kUp});
    EXPECT_EQ(held.next_repeat(), 1000 * kMs);

    // Another key takes over; letting go of the first changes nothing then.
    held.pressed(SDL_SCANCODE_S, 950 * kMs);
    held.typed({"s"});
    held.typed({"t"});  // only what the press itself typed repeats
    held.released(SDL_SCANCODE_UP);
    EXPECT_EQ(held.due(1250 * kMs), Keys{"s"});
    held.released(SDL_SCANCODE_S);
    EXPECT_EQ(held.next_repeat(), kNever);
    EXPECT_EQ(held.due(5000 * kMs), Keys{});

    // A key that types nothing (Shift) repeats nothing, and stops the one before.
    held.pressed(SDL_SCANCODE_UP, 0);
    held.typed({kUp});
    held.pressed(SDL_SCANCODE_LSHIFT, 100 * kMs);
    EXPECT_EQ(held.next_repeat(), kNever);
    held.let_go();
    EXPECT_EQ(held.due(5000 * kMs), Keys{});

    HeldKeyRepeat desktop;
    EXPECT_FALSE(desktop.own());
    desktop.pressed(SDL_SCANCODE_UP, 0);
    desktop.typed({kUp});
    EXPECT_EQ(desktop.next_repeat(), kNever);
}

TEST(HeldKeyRepeat, AControllersHeldDirectionRepeatsAtTheSameOwnRepeat) {
    GamepadKeys pad(kPcKeyRepeat.delay, kPcKeyRepeat.interval);
    EXPECT_EQ(pad.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true, 0), Keys{kUp});
    EXPECT_EQ(pad.next_repeat(), 500 * kMs);
    EXPECT_EQ(pad.update(500 * kMs), Keys{kUp});
    EXPECT_EQ(pad.next_repeat(), 500 * kMs + kPcKeyRepeat.interval);
    GamepadKeys own_default;
    own_default.button(SDL_CONTROLLER_BUTTON_DPAD_UP, true, 0);
    own_default.update(GamepadKeys::kRepeatDelay);
    EXPECT_EQ(own_default.next_repeat(), GamepadKeys::kRepeatDelay + GamepadKeys::kRepeatInterval)
        << "with the desktop's repeat, a controller repeats as it always did";
}

SDL_Event key_event(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint8 repeat) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = sym;
    return event;
}

SDL_Event text_event(const char* text) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    SDL_strlcpy(event.text.text, text, sizeof event.text.text);
    return event;
}

// The desktop host fed with the events a held key brings: the press, the
// desktop's repeats (each with its text, for a printable key) and the release.
class DesktopKeyRepeat : public testing::Test {
  protected:
    void start(const KeyRepeat& repeat) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        host_.emplace(WindowOptions{640, 480, false, repeat});
    }
    void push(SDL_Event event) { SDL_PushEvent(&event); }
    void hold(SDL_Scancode scancode, SDL_Keycode sym, const char* text, int desktop_repeats) {
        for (int i = 0; i <= desktop_repeats; ++i) {
            push(key_event(SDL_KEYDOWN, scancode, sym, i == 0 ? 0 : 1));
            if (text != nullptr) push(text_event(text));
        }
    }
    // The keys delivered over `span`, each with the host's time it came at.
    std::vector<std::pair<Nanoseconds, KeyString>> deliver(Nanoseconds span) {
        std::vector<std::pair<Nanoseconds, KeyString>> typed;
        const Nanoseconds end = host_->now() + span;
        while (host_->now() < end) {
            host_->deliver_events(host_->now(), false, display_, keys_);
            while (!keys_.empty()) typed.emplace_back(host_->now(), keys_.pop());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return typed;
    }

    std::optional<SdlHost> host_;
    VgaDisplay display_;
    KeyInbox keys_;
};

TEST_F(DesktopKeyRepeat, WithItsOwnRepeatTheDesktopsRepeatsTypeNothing) {
    start(kPcKeyRepeat);
    for (const auto& [scancode, sym, text, key] :
         {std::tuple{SDL_SCANCODE_UP, SDLK_UP, static_cast<const char*>(nullptr), kUp},
          std::tuple{SDL_SCANCODE_S, SDLK_s, "s", KeyString("s")}}) {
        const Nanoseconds pressed = host_->now();
        hold(scancode, sym, text, 5);
        const auto typed = deliver(750 * kMs);
        push(key_event(SDL_KEYUP, scancode, sym, 0));
        const auto after = deliver(300 * kMs);
        ASSERT_GE(typed.size(), 2u) << "the press and at least one repeat";
        for (const auto& [at, got] : typed) EXPECT_EQ(got, key);
        EXPECT_LT(typed[0].first - pressed, 100 * kMs) << "the press types at once";
        EXPECT_GE(typed[1].first - pressed, 500 * kMs) << "the first repeat waits 500 ms";
        EXPECT_LE(typed.size(), 4u) << "10.9 a second after the first";
        EXPECT_TRUE(after.empty()) << "let go, it stops";
    }
}

TEST_F(DesktopKeyRepeat, WithTheDesktopsRepeatItsRepeatsAreKeys) {
    start(KeyRepeat{});
    hold(SDL_SCANCODE_S, SDLK_s, "s", 3);
    const auto typed = deliver(100 * kMs);
    EXPECT_EQ(typed.size(), 4u);
}

}  // namespace
}  // namespace driftbox::platform
