#pragma once

// A host on simulated wall-clock time that misbehaves the way a desktop does:
// every call costs a little, sleeps end late, now and then a picture takes
// milliseconds to put up, and now and then the whole process stalls. Keys are
// typed at wall-clock times, whatever the program is doing, and come in when
// the host next looks at its events, as from a window system. Seeded, so a
// failing case can be run again.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <random>
#include <stdexcept>
#include <vector>

#include "machine/host.h"
#include "machine/keyboard/key_string.h"
#include "machine/timing.h"
#include "machine/tone.h"

namespace driftbox::test_support {

struct DesktopMisbehaviour {
    platform::Nanoseconds longest_call = 30'000;          // each call's own cost
    platform::Nanoseconds longest_late_wake = 3'000'000;  // sleeps end this late at most
    int slow_picture_one_in = 40;                         // deliveries that put up a slow picture
    platform::Nanoseconds slowest_picture = 12'000'000;
    int stall_one_in = 4000;  // deliveries that stall the whole process
    platform::Nanoseconds longest_stall = 900'000'000;
};

class DesktopLikeHost : public platform::Host {
  public:
    explicit DesktopLikeHost(std::uint32_t seed, DesktopMisbehaviour misbehaviour = {},
                             double seconds_since_midnight = 12 * 3600.0 + 0.123456789)
        : random_(seed), misbehaviour_(misbehaviour), midnight_(seconds_since_midnight) {}

    // A key typed at this wall-clock time; times must not go back.
    void type_at(platform::Nanoseconds at, const KeyString& key) { typed_.push_back({at, key}); }
    std::size_t keys_left() const { return typed_.size(); }
    platform::Nanoseconds last_key_time() const { return typed_.empty() ? 0 : typed_.back().at; }

    const std::vector<platform::Tone>& tones() const { return tones_; }
    int stalls() const { return stalls_; }

    platform::Nanoseconds now() override {
        clock_ += cost(misbehaviour_.longest_call);
        return clock_;
    }
    double seconds_since_midnight_at_origin() override { return midnight_; }

    void deliver_events(platform::Nanoseconds, bool, const platform::VgaDisplay&,
                        platform::KeyInbox& keys) override {
        clock_ += cost(misbehaviour_.longest_call);
        if (one_in(misbehaviour_.slow_picture_one_in))
            clock_ += cost(misbehaviour_.slowest_picture);
        if (one_in(misbehaviour_.stall_one_in)) {
            clock_ += misbehaviour_.longest_stall / 2 + cost(misbehaviour_.longest_stall / 2);
            ++stalls_;
        }
        bring_in(keys);
    }

    void wait_until(platform::Nanoseconds deadline, bool wake_on_key, const platform::VgaDisplay&,
                    platform::KeyInbox& keys) override {
        const platform::Nanoseconds next_key =
            typed_.empty() ? platform::kNever : typed_.front().at;
        if (wake_on_key && next_key <= deadline) {
            if (next_key == platform::kNever)
                throw std::logic_error("waits for a key after the script");
            clock_ = std::max(clock_, next_key) + cost(misbehaviour_.longest_call);
        } else {
            if (deadline == platform::kNever) throw std::logic_error("waits for ever");
            clock_ = std::max(clock_, deadline) + cost(misbehaviour_.longest_late_wake);
        }
        bring_in(keys);
    }

    void play(const platform::Tone& tone) override { tones_.push_back(tone); }

  private:
    struct TypedKey {
        platform::Nanoseconds at;
        KeyString key;
    };

    platform::Nanoseconds cost(platform::Nanoseconds longest) {
        return std::uniform_int_distribution<platform::Nanoseconds>(0, longest)(random_);
    }
    bool one_in(int n) { return n > 0 && std::uniform_int_distribution<int>(1, n)(random_) == 1; }

    void bring_in(platform::KeyInbox& keys) {
        while (!typed_.empty() && typed_.front().at <= clock_) {
            keys.push(typed_.front().key, typed_.front().at);
            typed_.pop_front();
        }
    }

    std::mt19937 random_;
    DesktopMisbehaviour misbehaviour_;
    double midnight_;
    platform::Nanoseconds clock_ = 0;
    std::deque<TypedKey> typed_;
    std::vector<platform::Tone> tones_;
    int stalls_ = 0;
};

}  // namespace driftbox::test_support
