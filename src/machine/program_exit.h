#pragma once

namespace driftbox::platform {

// Thrown to leave the program through ordinary unwinding: by end_program, and
// by a host when the player closes the window. The entry point returns `code`.
struct ProgramExit {
    int code = 0;
};

}  // namespace driftbox::platform
