#include <emscripten.h>

#include <cstddef>
#include <exception>
#include <string_view>

#include "app/run_program.h"
#include "platform/machine.h"
#include "platform/program_exit.h"
#include "platform/web/browser_keys.h"
#include "platform/web/web_host.h"
#include "state/program.h"

EM_JS(void, driftbox_js_program_ended, (), { driftboxPage.ended(); });
EM_JS(void, driftbox_js_program_failed, (const char* why),
      { driftboxPage.failed(UTF8ToString(why)); });

namespace {

using namespace driftbox;

// Outlives main, so the page can still draw and play the sound's tail after
// the program has ended.
platform::WebHost* the_host = nullptr;

// The page writes a key-down's `key` and `code` here as NUL-terminated ASCII.
constexpr std::size_t kKeyTextSize = 32;
char key_text[2 * kKeyTextSize];

std::string_view text_at(const char* text) {
    std::size_t length = 0;
    while (length < kKeyTextSize - 1 && text[length] != '\0') ++length;
    return {text, length};
}

}  // namespace

// Called by the page while the program is suspended in a wait.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* driftbox_key_text() {
    return key_text;
}

// Returns 1 when the key-down typed a key for the program.
EMSCRIPTEN_KEEPALIVE int driftbox_key_down(int ctrl, int alt, int meta, int shift) {
    if (the_host == nullptr) return 0;
    const KeyString key =
        platform::key_for_browser_key(text_at(key_text), text_at(key_text + kKeyTextSize),
                                      {ctrl != 0, alt != 0, meta != 0, shift != 0});
    if (key.empty()) return 0;
    the_host->type_key(key);
    return 1;
}

EMSCRIPTEN_KEEPALIVE void driftbox_present() {
    if (the_host != nullptr) the_host->present();
}

EMSCRIPTEN_KEEPALIVE void driftbox_start_audio(int sample_rate) {
    if (the_host != nullptr) the_host->start_audio(sample_rate);
}

EMSCRIPTEN_KEEPALIVE int driftbox_audio_idle() {
    return the_host == nullptr || the_host->audio_idle() ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const float* driftbox_render_audio(int count) {
    if (the_host == nullptr || count <= 0) return nullptr;
    return the_host->render_audio(static_cast<std::size_t>(count));
}

}  // extern "C"

int main() {
    static platform::WebHost host;
    the_host = &host;
    platform::Machine machine(host);
    Program program(machine);
    try {
        run_program(program);
    } catch (const platform::ProgramExit&) {
        driftbox_js_program_ended();
    } catch (const std::exception& error) {
        driftbox_js_program_failed(error.what());
    }
    return 0;
}
