// driftbox_replay --replay FILE --headless: the desktop program's headless
// replay on its own, with no window system, for machines and runtimes the
// desktop program is not built for (Node.js, a big-endian machine).
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "main/replay/headless_replay.h"

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    std::string path;
    bool headless = false;
    bool understood = true;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (arguments[i] == "--headless") {
            headless = true;
        } else if (arguments[i] == "--replay" && i + 1 < arguments.size() && path.empty()) {
            path = std::string(arguments[++i]);
        } else {
            understood = false;
        }
    }
    if (!understood || !headless || path.empty()) {
        std::cerr << "usage: driftbox_replay --replay FILE --headless\n";
        return 2;
    }
    return driftbox::replay_headless(path);
}
