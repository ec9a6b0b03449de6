#include "session/replay/replay_recorder.h"

#include "session/session_text.h"

namespace driftbox::platform {

ReplayRecorder::ReplayRecorder(LineSink& sink, const SessionRecord& record,
                               std::string_view program_version)
    : sink_(sink) {
    // A session taken over starts where its recording did.
    write_session_header(sink_, program_version, record.clock_at_start, record.start,
                         record.retrace_visible, record.starting);
}

std::unique_ptr<SessionWriter> ReplayRecorder::write_on(const SessionPlayer& player,
                                                        Machine& machine) {
    const SessionRecord& record = player.record();
    SessionRecord played;
    played.arrivals.assign(
        record.arrivals.begin(),
        record.arrivals.begin() + static_cast<std::ptrdiff_t>(player.arrivals_delivered()));
    // The replay's own checks: a recording may have none, and the file
    // written here has one for every landing.
    played.landings = player.checks_seen();
    played.end = SessionEnd::kCutShort;
    write_session_lines(sink_, played);
    return std::make_unique<SessionWriter>(sink_, machine, player.tones());
}

}  // namespace driftbox::platform
