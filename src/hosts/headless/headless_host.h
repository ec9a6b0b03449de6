#pragma once

#include <cstddef>
#include <deque>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "machine/host.h"
#include "machine/keyboard/key_string.h"

namespace driftbox::platform {

// The program waited for a key after its script had run out, or ran past the
// script's time limit. Tests see this as the end of a run.
struct ScriptExhausted : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A machine host on virtual time: nothing sleeps, time jumps to the next thing
// the program waits for. Keys come from a script, tones go to a log.
class HeadlessHost : public Host {
  public:
    // The clock starts at this many seconds after midnight.
    explicit HeadlessHost(double seconds_since_midnight = 12 * 3600.0);

    // Script: each key is typed `delay` after the previous scripted key was
    // typed (the first one after time 0)...
    void press(const KeyString& key, Nanoseconds delay = 0);
    // ...or as soon as the program waits for a key with none waiting.
    void press_when_idle(const KeyString& key);
    // Each character of `text` as an ordinary key, typed when idle.
    void type_when_idle(std::string_view text);
    std::size_t keys_pending() const { return script_.size(); }

    // Lets virtual time run on to `t` before the machine starts, as on a host
    // whose origin comes a while before the program.
    void pass_time(Nanoseconds t) { advance_to(t); }

    // The run ends with ScriptExhausted once virtual time passes this.
    void set_time_limit(Nanoseconds limit) { time_limit_ = limit; }

    const std::vector<Tone>& tones() const { return tones_; }
    void clear_tones() { tones_.clear(); }

    Nanoseconds now() override { return now_; }
    double seconds_since_midnight_at_origin() override { return start_seconds_; }
    void deliver_events(Nanoseconds now, bool reads_keys, const VgaDisplay& display,
                        KeyInbox& keys) override;
    void wait_until(Nanoseconds deadline, bool wake_on_key, const VgaDisplay& display,
                    KeyInbox& keys) override;
    void play(const Tone& tone) override { tones_.push_back(tone); }

  private:
    struct ScriptedKey {
        KeyString key;
        bool when_idle;
        Nanoseconds delay;
    };
    void type_due_keys(Nanoseconds now, KeyInbox& keys);
    void advance_to(Nanoseconds t);

    double start_seconds_;
    Nanoseconds now_ = 0;
    Nanoseconds last_typed_ = 0;
    Nanoseconds time_limit_ = kNever;
    std::deque<ScriptedKey> script_;
    std::vector<Tone> tones_;
};

}  // namespace driftbox::platform
