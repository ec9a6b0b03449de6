#include "main/web/web_keeping.h"

#include <emscripten.h>

#include <optional>
#include <string>

#include "hosts/headless/headless_host.h"
#include "main/records/record_check.h"
#include "main/replay/recorded_session.h"
#include "session/key_names.h"
#include "session/line_fields.h"
#include "session/session_reader.h"
#include "session/session_text.h"

// The page's side is page/keeping.js (driftboxKeeping) for a run of the
// program, and page/checks.js (its host) for an instance that checks.
// clang-format off
EM_JS(int, driftbox_js_keeping_on, (), { return driftboxKeeping.on ? 1 : 0; });
// The kept game settings: the object size, rogue pieces (0 or 1) and the
// five own keys' names, as far as the page could read them.
EM_JS(int, driftbox_js_kept_size, (), { return driftboxKeeping.game.size; });
EM_JS(int, driftbox_js_kept_rogue, (), { return driftboxKeeping.game.rogue ? 1 : 0; });
// The text of the kept keys for a run, of record `which` for the checks;
// -1: none.
EM_JS(int, driftbox_js_kept_length, (int which), {
    const text = Module.host.kept ? Module.host.kept(which) : driftboxKeeping.game.keys;
    return text === null || text === undefined ? -1 : lengthBytesUTF8(text);
});
EM_JS(void, driftbox_js_kept_text, (int which, char* text, int size), {
    stringToUTF8(Module.host.kept ? Module.host.kept(which) : driftboxKeeping.game.keys, text, size);
});
EM_JS(double, driftbox_js_best, (int size, int rogue), {
    return driftboxKeeping.best(size, rogue !== 0);
});
EM_JS(void, driftbox_js_keep_settings, (int size, int rogue, const char* keys), {
    driftboxKeeping.keepSettings({ size, rogue: rogue !== 0, keys: UTF8ToString(keys) });
});
EM_JS(void, driftbox_js_settings_problem, (const char* problem), {
    driftboxKeeping.settingsProblem(UTF8ToString(problem));
});
// What a replay of a record found; `unreadable` when the text is no session.
EM_JS(void, driftbox_js_record_found, (int which, const char* text, int length, int replays,
                                       int size, int rogue, double score, double lines,
                                       double game_length, const char* problem,
                                       const char* unreadable), {
    const found = { replays: replays !== 0, size, rogue: rogue !== 0, score, lines,
                    length: game_length, problem: UTF8ToString(problem),
                    unreadable: UTF8ToString(unreadable) };
    if (Module.host.found) Module.host.found(which, found);
    else driftboxKeeping.keepRecord(UTF8ToString(text, length), found);
});
EM_JS(int, driftbox_js_checks_only, (), { return Module.host.found ? 1 : 0; });
EM_JS(void, driftbox_js_checks_done, (), { Module.host.done(); });
EM_ASYNC_JS(void, driftbox_js_turn, (), { await Module.host.turn(); });
// clang-format on

namespace driftbox {

namespace {

std::optional<std::string> kept_text(int which) {
    const int length = driftbox_js_kept_length(which);
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    driftbox_js_kept_text(which, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void found(int which, const std::string& text, const platform::RecordCheck& check,
           const std::string& unreadable) {
    driftbox_js_record_found(which, text.data(), static_cast<int>(text.size()),
                             check.replays ? 1 : 0, check.object_size, check.rogue_pieces ? 1 : 0,
                             static_cast<double>(check.score), static_cast<double>(check.lines),
                             static_cast<double>(check.length), check.problem.c_str(),
                             unreadable.c_str());
}

class JsKeeping : public RecordKeeping {
  public:
    explicit JsKeeping(const StartingSettings& kept) : kept_(kept) {}

    void game_settings_now(const StartingSettings& game) override {
        StartingSettings now = game;
        now.high_score = kept_.high_score;
        if (now == kept_) return;
        kept_ = now;
        driftbox_js_keep_settings(
            kept_.object_size, kept_.rogue_pieces != 0 ? 1 : 0,
            platform::control_keys_text(session_start_of(kept_).control_keys).c_str());
    }
    void keep_record(const std::string& text, const platform::RecordCheck& check) override {
        found(-1, text, check, "");
    }

  private:
    StartingSettings kept_;
};

// The five own keys from their names; false, and the game's own stand, for
// names that are not five keys.
bool read_keys(std::string_view names, ControlKeys& keys) {
    const std::vector<std::string_view> words = platform::words_of(names);
    if (words.size() != 5) return false;
    ControlKeys read = keys;
    KeyString* const own[] = {&read.up_key, &read.down_key, &read.drop_key, &read.rotate_key,
                              &read.pause_key};
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::optional<KeyString> key = platform::key_from_name(words[i]);
        if (!key) return false;
        *own[i] = *key;
    }
    keys = read;
    return true;
}

// Virtual time, as a headless check runs on, that gives the page a turn
// this often, so that a long record does not hold it up.
class TurnTakingHost : public platform::HeadlessHost {
  public:
    void deliver_events(platform::Nanoseconds now, bool reads_keys,
                        const platform::VgaDisplay& display, platform::KeyInbox& keys) override {
        HeadlessHost::deliver_events(now, reads_keys, display, keys);
        if (emscripten_get_now() - last_turn_ms_ > kEveryMs) {
            driftbox_js_turn();
            last_turn_ms_ = emscripten_get_now();
        }
    }

  private:
    static constexpr double kEveryMs = 8;
    double last_turn_ms_ = emscripten_get_now();
};

}  // namespace

std::unique_ptr<RecordKeeping> page_keeping(StartingSettings& starting) {
    if (driftbox_js_keeping_on() == 0) return nullptr;
    starting.object_size = static_cast<std::int16_t>(driftbox_js_kept_size());
    starting.rogue_pieces = static_cast<std::int16_t>(driftbox_js_kept_rogue());
    const std::optional<std::string> names = kept_text(0);
    if (names && !read_keys(*names, starting.control_keys)) {
        driftbox_js_settings_problem(("keys " + *names + ": not five keys of the PC").c_str());
    }
    auto keeping = std::make_unique<JsKeeping>(starting);
    starting.high_score = static_cast<Score>(
        driftbox_js_best(starting.object_size, starting.rogue_pieces != 0 ? 1 : 0));
    return keeping;
}

bool checks_page_records() {
    return driftbox_js_checks_only() != 0;
}

void check_page_records() {
    for (int which = 0;; ++which) {
        const std::optional<std::string> text = kept_text(which);
        if (!text) break;
        const platform::ReadSession read = platform::read_session(*text);
        if (!read.record) {
            found(which, "", {}, read.problem);
            continue;
        }
        TurnTakingHost host;
        found(which, "", check_record(*read.record, host), "");
    }
    driftbox_js_checks_done();
}

}  // namespace driftbox
