#include "main/web/web_session.h"

#include <emscripten.h>

#include <memory>
#include <optional>
#include <string>

#include "hosts/web/web_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/records/game_settings_text.h"
#include "main/records/record_keeper.h"
#include "main/replay/recorded_session.h"
#include "main/replay/steered_replay.h"
#include "main/web/web_keeping.h"
#include "session/line_sink.h"
#include "session/session_reader.h"
#include "session/session_text.h"
#include "session/session_writer.h"
#include "state/program.h"

// The page's side is in page/sessions.js (driftboxSessions); the text is
// copied here, inside this run's module, whose memory it is.
// clang-format off
EM_JS(int, driftbox_js_replay_length, (), {
    const text = driftboxSessions.pendingReplay();
    return text === null ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, driftbox_js_take_replay, (char* text, int size), {
    stringToUTF8(driftboxSessions.takeReplay() || "", text, size);
});
EM_JS(void, driftbox_js_offer_session, (const char* text, int length), {
    driftboxSessions.offer(UTF8ToString(text, length));
});
EM_JS(void, driftbox_js_status, (const char* text), {
    driftboxSessions.status(UTF8ToString(text));
});
// How a replay ended (a SteeredEnd), with the landings as recorded, where
// the recording ends (in whole milliseconds), the landing it was taken over after, and what differs.
EM_JS(void, driftbox_js_replay_ended, (int end, double landings, double recording_ends,
                                      double taken_over_after, const char* problem), {
    driftboxSessions.replayEnded(end, landings, recording_ends, taken_over_after,
                                 UTF8ToString(problem));
});
EM_JS(void, driftbox_js_handed_over, (), {
    driftboxSessions.handedOver();
});
// clang-format on

namespace driftbox {

namespace {

// The file dropped on the page, if any: -1 from the page when there is none.
std::optional<std::string> take_replay() {
    const int length = driftbox_js_replay_length();
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    driftbox_js_take_replay(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

// A line shown while the program runs.
void status(const std::string& text) {
    driftbox_js_status(text.c_str());
}

void offer(const std::string& text) {
    driftbox_js_offer_session(text.data(), static_cast<int>(text.size()));
}

// A replay the player steers with the keys of a window's replay (the page's
// buttons type them too); taken over, the game played on is offered as a
// session that replays on its own.
void replay(platform::WebHost& page, const platform::SessionRecord& record) {
    platform::StringLineSink played_on;
    SteeredReplayOptions steering;
    steering.record_to = &played_on;
    steering.program_version = DRIFTBOX_VERSION;
    steering.show_status = [](const std::string& text) { status(text); };
    steering.handed_over = [] { driftbox_js_handed_over(); };
    const SteeredOutcome outcome = run_steered_replay(page, record, steering);
    // The page words it; a window's closing is no end a page has.
    const SteeredEnd end = outcome.end == SteeredEnd::kClosed ? SteeredEnd::kLeft : outcome.end;
    driftbox_js_replay_ended(static_cast<int>(end), static_cast<double>(outcome.landings_checked),
                             static_cast<double>((record.end_at + 500'000) / 1'000'000),
                             static_cast<double>(outcome.taken_over_after),
                             outcome.problem.c_str());
    if (end == SteeredEnd::kPlayedOn) offer(played_on.text());
    throw platform::ProgramExit{outcome.exit_code};
}

// With the page's keeping on, the game starts from the kept settings and
// best score, and each game that ends with a score is kept as a record.
void record(platform::WebHost& host) {
    platform::Machine machine(host);
    Program program(machine);
    const std::unique_ptr<RecordKeeping> keeping = page_keeping(program.starting);
    std::optional<RecordKeeper> keeper;
    platform::StringLineSink sink;
    if (keeping) {
        keeper.emplace(*keeping, machine, nullptr);
        program.observer = &*keeper;
    }
    platform::LineSink& lines = keeper ? static_cast<platform::LineSink&>(*keeper) : sink;
    platform::SessionWriter writer(lines, DRIFTBOX_VERSION, machine,
                                   session_start_of(program.starting));
    try {
        run_recorded(program, writer);
    } catch (...) {
        // Ended, or stopped by a fault: either way the keys so far are kept.
        if (keeping) keeping->game_settings_now(game_settings_of(program));
        offer(keeper ? keeper->text() : sink.text());
        throw;
    }
}

}  // namespace

void run_page_session(platform::WebHost& host) {
    if (const std::optional<std::string> text = take_replay()) {
        const platform::ReadSession read = platform::read_session(*text);
        if (read.record) replay(host, *read.record);
        status("This file cannot be replayed: " + read.problem);
    }
    record(host);
}

}  // namespace driftbox
