#pragma once

#include <memory>
#include <string_view>

#include "machine/machine.h"
#include "session/line_sink.h"
#include "session/replay/session_player.h"
#include "session/session_record.h"
#include "session/session_writer.h"

namespace driftbox::platform {

// The session a replay writes when asked to (--record with --replay): the
// recording's own lines as far as the replay went, then, once a player takes
// over, the player's; so the file replays on its own, to the same end.
class ReplayRecorder {
  public:
    // Writes the header at once: the recording's clock, start and retrace,
    // under this program's version.
    ReplayRecorder(LineSink& sink, const SessionRecord& record, std::string_view program_version);
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // Writes the lines the replay on `machine` has taken from the recording
    // up to the player's present look (its keys, jumps and checks), and
    // returns a writer that watches `machine` from here on, whose lines
    // follow. Once: at a hand-over, or where a replay stops, for its end line.
    std::unique_ptr<SessionWriter> write_on(const SessionPlayer& player, Machine& machine);

  private:
    LineSink& sink_;
};

}  // namespace driftbox::platform
