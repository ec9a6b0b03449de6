#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "hosts/sdl/sdl_host.h"
#include "machine/host.h"
#include "state/program.h"

namespace driftbox::bench {

// What the bench is measuring at the moment, so that each record is taken
// where it belongs.
enum class Phase { kNone, kTitleLatency, kPlayLatency, kPacing };

// One pixel step of the falling piece, timed at the first delivery of events
// after it moved.
struct PieceStep {
    platform::Nanoseconds time = 0;
    int piece = 0;  // counts pieces from 1
    bool steerable = false;
    int step_delay = 0;
    Phase phase = Phase::kNone;
};

// From a key's press in the X server to the end of the first present that
// shows what it did.
struct LatencySample {
    Phase phase = Phase::kNone;
    long long latency = 0;
};

// A thin decorator over the desktop host: every call goes through unchanged;
// on the way it notes pixel steps, presents, when a pressed key's effect was
// first presented, waits for a key, and the tones played. The game runs on
// one thread; the bench's script reads the records from another.
class RecordingHost : public platform::Host {
  public:
    struct State {
        int idle_count = 0;  // waits for a key with none waiting
        int idle_mode = 0;   // the screen mode of the latest one
        int pieces = 0;
        bool piece_steerable = false;
        int keys_taken = 0;
        platform::Nanoseconds first_present = -1;  // monotonic clock
        platform::PresentCounts presented;
        std::vector<PieceStep> steps;
        std::vector<LatencySample> latencies;
        std::vector<platform::Tone> tones;
    };

    explicit RecordingHost(platform::SdlHost& inner);
    void watch(const Program& program) { program_ = &program; }
    // Called on the game's thread at each wait for a key with none waiting.
    void set_idle_action(std::function<void()> action) { idle_action_ = std::move(action); }
    void set_phase(Phase phase);
    // A key was pressed at this monotonic clock time; keys are taken in the
    // order pressed.
    void key_pressed(long long clock);

    State snapshot() const;
    // Waits until `done` holds for the records; false after `limit`.
    bool wait_for(const std::function<bool(const State&)>& done,
                  std::chrono::milliseconds limit) const;

    platform::Nanoseconds now() override { return inner_.now(); }
    double seconds_since_midnight_at_origin() override {
        return inner_.seconds_since_midnight_at_origin();
    }
    void deliver_events(platform::Nanoseconds now, bool reads_keys,
                        const platform::VgaDisplay& display, platform::KeyInbox& keys) override;
    void wait_until(platform::Nanoseconds deadline, bool wake_on_key,
                    const platform::VgaDisplay& display, platform::KeyInbox& keys) override;
    void play(const platform::Tone& tone) override;

  private:
    struct PendingEffect {
        long long pressed;
        std::uint64_t version;
        Phase phase;
    };

    void observe(const platform::VgaDisplay& display, bool steps);
    void presented();

    platform::SdlHost& inner_;
    const Program* program_ = nullptr;
    const platform::VgaDisplay* display_ = nullptr;
    std::function<void()> idle_action_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    State state_;
    Phase phase_ = Phase::kNone;
    std::deque<long long> pressed_;
    std::vector<PendingEffect> effects_;
    std::size_t keys_taken_ = 0;  // by the program, when last observed
    int last_pixel_x_ = -1;
    int last_pixel_y_ = -1;
    int last_first_index_ = -1;
    int last_row_ = -1;
    int last_rotation_ = -1;
};

}  // namespace driftbox::bench
