#pragma once

#include <string_view>

#include "keep/checked_records.h"
#include "machine/timing.h"
#include "session/session_record.h"
#include "state/play_observer.h"

namespace driftbox {

// Watches where the games of a run start and end, and what the last one to
// end was: its object size, rogue switch, score and lines.
namespace platform {
class Host;
class Machine;
}  // namespace platform

class GameWatch : public PlayObserver {
  public:
    explicit GameWatch(const platform::Machine& machine) : machine_(machine) {}

    void game_started(const Program& program) override;
    void game_ended(const Program& program) override;

    // The last game to end, as a record's check would find it.
    const platform::RecordCheck& last_game() const { return last_; }
    bool any_ended() const { return ended_at_ >= 0; }
    platform::Nanoseconds ended_at() const { return ended_at_; }

  private:
    const platform::Machine& machine_;
    platform::Nanoseconds started_at_ = 0;
    platform::Nanoseconds ended_at_ = -1;
    platform::RecordCheck last_;
};

// Replays a record headless and checks it: its session must replay exactly
// and end where its last game ends. What it found, or why it does not replay.
platform::RecordCheck check_record(const platform::SessionRecord& record);
// The same on `host`, a host on virtual time that may also give a page its
// turns.
platform::RecordCheck check_record(const platform::SessionRecord& record, platform::Host& host);

}  // namespace driftbox
