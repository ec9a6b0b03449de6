#pragma once

namespace driftbox::platform {
class WebHost;
}  // namespace driftbox::platform

namespace driftbox {

// The program in the page, with its session: a replay of the file the player
// dropped on the page, when there is one; otherwise a game as usual, recorded
// in memory, which the page offers as a file to save when it ends. Leaves as
// run_program does, by platform::ProgramExit.
void run_page_session(platform::WebHost& host);

}  // namespace driftbox
