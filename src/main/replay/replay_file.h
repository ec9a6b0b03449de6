#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

#include "session/session_record.h"

namespace driftbox {

// The command line could not be carried out as asked: a bad session file, or
// one that is there already. One line; the program exits with code 2.
struct SessionRefused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How messages name the session being replayed: its file, or standard input
// for "-".
std::string replay_file_name(const std::string& path);

// The session in the file at `path`, to replay; throws SessionRefused with
// the line that says why it cannot be. A session recorded by this release or
// an earlier one replays as it was played; one from a later release gets a
// note on stderr, since this program may lack what the later one mended.
platform::SessionRecord read_replay_file(const std::string& path);

// --from N and --take-over N name a landing the recording has (0: its start);
// throws SessionRefused ("driftbox: --from 9: FILE has 8 landings") when not.
void check_landing_option(const platform::SessionRecord& record, const char* option,
                          const std::optional<std::size_t>& landing, const std::string& path);

}  // namespace driftbox
