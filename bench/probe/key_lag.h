#pragma once

#include <mutex>
#include <vector>

#include "machine/session_watcher.h"
#include "results.h"

namespace driftbox::bench {

// From each key's press in the X server to the moment of the game's time at
// which it reached the key buffer, where the game can first take it: a key
// is never there before it was pressed, and comes as little after as the
// host allows. Keys reach the buffer in the order they were pressed, each
// press typing one key. Presses are told from the bench's thread, arrivals
// from the game's.
class KeyLag : public platform::SessionWatcher {
  public:
    // `origin`: the monotonic clock at the host's time 0, which live is the
    // game's time too.
    explicit KeyLag(long long origin) : origin_(origin) {}

    // A key was pressed at this monotonic clock time.
    void pressed(long long clock);
    // Figures over every key that both was pressed and arrived.
    void report(Results& results) const;

    void key_arrived(const platform::Checkpoint& at, const KeyString& key, bool dropped) override;
    void time_jumped(const platform::Checkpoint&, platform::Nanoseconds) override {}
    void tone_started(const platform::Tone&) override {}
    void program_ended(platform::Nanoseconds) override {}

  private:
    long long origin_;
    mutable std::mutex mutex_;
    std::vector<long long> pressed_;
    std::vector<long long> arrived_;  // monotonic clock
};

}  // namespace driftbox::bench
