#include "hosts/sdl/system/quiet_stderr.h"

#include <SDL.h>

namespace driftbox::platform {

namespace {

// Windows' sound systems print nothing themselves; what would reach stderr
// is SDL's own log (the disk driver's notice, say), held back here. One
// device is sought at a time.
SDL_LogOutputFunction g_log = nullptr;
void* g_log_data = nullptr;

void drop(void*, int, SDL_LogPriority, const char*) {}

}  // namespace

QuietStderr::QuietStderr() {
    SDL_LogGetOutputFunction(&g_log, &g_log_data);
    SDL_LogSetOutputFunction(&drop, nullptr);
}

QuietStderr::~QuietStderr() {
    SDL_LogSetOutputFunction(g_log, g_log_data);
}

}  // namespace driftbox::platform
