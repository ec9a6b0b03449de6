#include "main/web_session.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "hosts/web/web_host.h"
#include "machine/machine.h"
#include "machine/program_exit.h"
#include "main/recorded_session.h"
#include "session/line_sink.h"
#include "session/replay_host.h"
#include "session/session_player.h"
#include "session/session_reader.h"
#include "session/session_text.h"
#include "session/session_writer.h"
#include "state/program.h"

// The page's side is in session_page.js (driftboxSessions); the text is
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
EM_JS(void, driftbox_js_result, (const char* text), {
    driftboxSessions.result(UTF8ToString(text));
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

// A line shown while the program runs, and one shown where the page says it
// has ended.
void status(const std::string& text) {
    driftbox_js_status(text.c_str());
}
void result(const std::string& text) {
    driftbox_js_result(text.c_str());
}

void replay(platform::WebHost& page, const platform::SessionRecord& record) {
    platform::ReplayHost host(page, 1.0);
    platform::Machine machine(host, {.retrace_visible = record.retrace_visible});
    Program program(machine);
    platform::SessionPlayer player(record, machine);
    status("A replay: SPACE pauses it, ESC leaves");
    try {
        const ReplayOutcome outcome = run_replay(program, player);
        result(outcome.program_ended
                   ? "The replay ended as recorded: " + std::to_string(outcome.landings_checked) +
                         " landings, all as recorded"
                   : "The recording ends here (at " + platform::moment_text(record.end_at) + "); " +
                         std::to_string(outcome.landings_checked) + " landings as recorded");
    } catch (const platform::ReplayDiverged& diverged) {
        result(diverged.what());
    } catch (const platform::ProgramExit&) {
        result("You left the replay");
    }
    throw platform::ProgramExit{0};
}

void record(platform::WebHost& host) {
    platform::Machine machine(host);
    Program program(machine);
    platform::StringLineSink sink;
    platform::SessionWriter writer(sink, DRIFTBOX_VERSION, machine);
    try {
        run_recorded(program, writer);
    } catch (...) {
        // Ended, or stopped by a fault: either way the keys so far are kept.
        driftbox_js_offer_session(sink.text().data(), static_cast<int>(sink.text().size()));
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
