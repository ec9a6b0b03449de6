#include <emscripten.h>

#include <cstddef>
#include <exception>
#include <string_view>

#include "hosts/web/browser_keys.h"
#include "hosts/web/web_host.h"
#include "machine/program_exit.h"
#include "main/web/web_keeping.h"
#include "main/web/web_session.h"

// Each run of the program is a module instance of its own, made by the page
// with its host object (page.js) as Module.host.
EM_JS(void, driftbox_js_program_ended, (), { Module.host.ended(); });
EM_JS(void, driftbox_js_program_failed, (const char* why),
      { Module.host.failed(UTF8ToString(why)); });

namespace {

using namespace driftbox;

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

// Returns 1 when the key-down typed a key for the program. `time_stamp`: its
// event's, on the page's clock (performance.now()).
EMSCRIPTEN_KEEPALIVE int driftbox_key_down(int ctrl, int alt, int meta, int shift, int num_lock,
                                           double time_stamp) {
    if (the_host == nullptr) return 0;
    const KeyString key =
        platform::key_for_browser_key(text_at(key_text), text_at(key_text + kKeyTextSize),
                                      {ctrl != 0, alt != 0, meta != 0, shift != 0, num_lock != 0});
    if (key.empty()) return 0;
    the_host->type_key(key, time_stamp);
    return 1;
}

}  // extern "C"

int main() {
    if (checks_page_records()) {
        try {
            check_page_records();
        } catch (const std::exception& error) {
            driftbox_js_program_failed(error.what());
        }
        return 0;
    }
    platform::WebHost host;
    the_host = &host;
    try {
        run_page_session(host);
    } catch (const platform::ProgramExit&) {
        the_host = nullptr;
        driftbox_js_program_ended();
    } catch (const std::exception& error) {
        the_host = nullptr;
        driftbox_js_program_failed(error.what());
    }
    return 0;
}
