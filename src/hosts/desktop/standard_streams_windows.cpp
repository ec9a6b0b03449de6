#include "hosts/desktop/standard_streams.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace driftbox::platform {

namespace {

bool missing(DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
}

}  // namespace

// A program of the GUI subsystem opens no console of its own, so a player's
// double click shows none; started from a console, it has no standard
// streams there unless they were redirected. Those it lacks are taken from
// the console it was started in, if any, so that --help and the replay's
// lines print where the command was typed.
void open_missing_standard_streams() {
    // A report read by a script, or compared with the Linux build's, has the
    // same bytes everywhere; Windows' consoles take a bare line feed.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    const bool in = missing(STD_INPUT_HANDLE);
    const bool out = missing(STD_OUTPUT_HANDLE);
    const bool err = missing(STD_ERROR_HANDLE);
    if (!(in || out || err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (in) std::freopen("CONIN$", "r", stdin);
    if (out && std::freopen("CONOUT$", "w", stdout) != nullptr)
        _setmode(_fileno(stdout), _O_BINARY);
    if (err && std::freopen("CONOUT$", "w", stderr) != nullptr)
        _setmode(_fileno(stderr), _O_BINARY);
}

}  // namespace driftbox::platform
