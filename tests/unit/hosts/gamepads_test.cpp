// Game controllers through the desktop host, with SDL's virtual joysticks in
// place of hardware.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "hosts/sdl/input/gamepad/gamepad_keys.h"
#include "hosts/sdl/sdl_host.h"
#include "machine/vga_display.h"

namespace driftbox::platform {
namespace {

constexpr Nanoseconds kMs = 1'000'000;
const KeyString kDown = extended_key(key_codes::kDown);

using Keys = std::vector<KeyString>;

// A controller as SDL's game controller interface sees it: every standard
// button and axis, numbered as SDL numbers them.
class VirtualPad {
  public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.name = "virtual pad";
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return joystick_ != nullptr; }
    void press(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void tilt(SDL_GameControllerAxis axis, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, axis, static_cast<Sint16>(value));
    }
    void unplug() {
        if (joystick_ == nullptr) return;
        const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        }
    }

  private:
    SDL_Joystick* joystick_ = nullptr;
};

class DesktopGamepads : public testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The dummy driver's window never has the focus, without which SDL
        // holds controller input back, as it should for a window in the background.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        host_.emplace(WindowOptions{640, 480, false, {}});
    }

    // The keys that events bring in over `span`, delivered every millisecond
    // as the machine does while the game runs.
    Keys deliver(Nanoseconds span = 30 * kMs) {
        pump(span);
        return take_keys();
    }
    // The same, leaving the keys in the buffer.
    void pump(Nanoseconds span) {
        const Nanoseconds end = host_->now() + span;
        while (host_->now() < end) {
            host_->deliver_events(host_->now(), false, display_, keys_);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    Keys take_keys() {
        Keys typed;
        while (!keys_.empty()) typed.push_back(keys_.pop());
        return typed;
    }
    // Waits for a key as the title screen does, up to `limit`.
    bool wait_for_key(Nanoseconds limit) {
        host_->wait_until(host_->now() + limit, true, display_, keys_);
        return !keys_.empty();
    }

    std::optional<SdlHost> host_;
    VgaDisplay display_;
    KeyInbox keys_;
};

TEST_F(DesktopGamepads, EachButtonOfAPadPluggedInDuringPlayTypesItsKey) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    deliver();
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
        const auto button = static_cast<SDL_GameControllerButton>(b);
        pad.press(button, true);
        const Keys pressed = deliver();
        pad.press(button, false);
        const Keys released = deliver();
        const std::optional<KeyString> key = key_for_button(button);
        EXPECT_EQ(pressed, key ? Keys{*key} : Keys{})
            << SDL_GameControllerGetStringForButton(button);
        EXPECT_EQ(released, Keys{}) << SDL_GameControllerGetStringForButton(button);
    }
}

TEST_F(DesktopGamepads, APadPluggedInBeforeTheStartTypesToo) {
    host_.reset();
    SDL_Init(SDL_INIT_JOYSTICK);
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    host_.emplace(WindowOptions{640, 480, false, {}});
    deliver();
    pad.press(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(deliver(), Keys{ordinary_key(key_codes::kReturn)});
    pad.unplug();
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

TEST_F(DesktopGamepads, AHeldStickWakesAWaitForAKeyWithEachRepeat) {
    VirtualPad pad;
    deliver();
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    std::vector<Nanoseconds> at;
    const Nanoseconds start = host_->now();
    while (host_->now() - start < 1200 * kMs) {
        // Without a deadline: only a key, or a repeat, ends the wait.
        host_->wait_until(kNever, true, display_, keys_);
        for (const KeyString& key : take_keys()) {
            EXPECT_EQ(key, kDown);
            at.push_back(host_->now() - start);
        }
    }
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, 0);
    // Once at once, then, from half a second on, about 30 a second. The bounds
    // are wide: this is a busy machine's real time.
    ASSERT_GE(at.size(), 2u);
    EXPECT_LT(at[0], 100 * kMs);
    EXPECT_GE(at[1], 450 * kMs);
    EXPECT_LT(at[1], 700 * kMs);
    EXPECT_GE(at.size(), 12u);
    EXPECT_LE(at.size(), 25u);
    for (std::size_t i = 2; i < at.size(); ++i) EXPECT_LT(at[i] - at[i - 1], 150 * kMs) << i;
    EXPECT_EQ(deliver(), Keys{});
}

TEST_F(DesktopGamepads, AWaitForAKeyNoticesAPadPluggedInMeanwhileAndEndsAtItsPress) {
    std::atomic<bool> done = false;
    std::thread player([&] {
        VirtualPad pad;
        // Pressed and let go a while after plugging in, once the host has had
        // time to notice the pad; a press before that would be lost.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        while (!done) {
            pad.press(SDL_CONTROLLER_BUTTON_A, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            pad.press(SDL_CONTROLLER_BUTTON_A, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    const Nanoseconds start = host_->now();
    const bool woken = wait_for_key(3000 * kMs);
    const Nanoseconds waited = host_->now() - start;
    done = true;
    player.join();
    ASSERT_TRUE(woken);
    EXPECT_EQ(take_keys().front(), " ");
    EXPECT_LT(waited, 1500 * kMs);
}

TEST_F(DesktopGamepads, UnpluggingAPadWhileItRepeatsStopsItAndKeepsWhatItTyped) {
    auto pad = std::make_unique<VirtualPad>();
    deliver();
    // Typed at once and repeating, and the keys left waiting in the buffer.
    pad->tilt(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    pump(600 * kMs);
    pad->press(SDL_CONTROLLER_BUTTON_X, true);
    pump(30 * kMs);
    const std::size_t waiting = keys_.size();
    pad.reset();
    pump(300 * kMs);
    const Keys typed = take_keys();
    EXPECT_EQ(typed.size(), waiting);  // nothing lost, nothing more after the pad went
    ASSERT_GE(typed.size(), 3u);
    EXPECT_EQ(typed.front(), kDown);
    EXPECT_EQ(std::count(typed.begin(), typed.end(), "s"), 1);
    EXPECT_FALSE(wait_for_key(100 * kMs));

    // Plugged in again, it plays on.
    VirtualPad again;
    deliver();
    again.press(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(deliver(), Keys{extended_key(key_codes::kRight)});
}

TEST_F(DesktopGamepads, SticksTriggersAndTheJoystickEventsBehindThemTypeNothingNorEndAWait) {
    VirtualPad pad;
    deliver();
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTX, 5000);  // inside the dead zone
    pad.tilt(SDL_CONTROLLER_AXIS_LEFTY, -6000);
    pad.tilt(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad.tilt(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    pad.tilt(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    pad.tilt(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    EXPECT_FALSE(wait_for_key(300 * kMs));
    EXPECT_EQ(deliver(), Keys{});
}

}  // namespace
}  // namespace driftbox::platform
