/*
 * Loads a session for replay and turns what makes it unusable into a SessionRefused whose text is
 * ready to print. Reading the file and parsing its text fail separately, each with its own
 * message. A later program version is only noted, and the session is still returned.
 */
#include "main/replay/replay_file.h"

#include <iostream>

#include "session/file/session_file.h"
#include "session/program_version.h"
#include "session/session_reader.h"
#include "session/session_text.h"

namespace driftbox {

std::string replay_file_name(const std::string& path) {
    return path == platform::kStandardStream ? "standard input" : path;
}

platform::SessionRecord read_replay_file(const std::string& file_name) {
    const platform::SessionFileText file = platform::read_session_file(file_name);
    const std::string path = replay_file_name(file_name);
    if (!file.text) throw SessionRefused("driftbox: " + file.problem);
    const platform::ReadSession read = platform::read_session(*file.text);
    if (!read.record) throw SessionRefused("driftbox: " + path + ": " + read.problem);
    if (platform::is_later_version(read.record->program_version, DRIFTBOX_VERSION)) {
        std::cerr << "driftbox: note: " << path << " was recorded by driftbox "
                  << platform::version_text(read.record->program_version)
                  << ", a later release than this one (" << DRIFTBOX_VERSION << ")\n";
    }
    return *read.record;
}

void check_landing_option(const platform::SessionRecord& record, const char* option,
                          const std::optional<std::size_t>& landing, const std::string& path) {
    const std::size_t landings = record.landings.size();
    // No option asks for nothing, and the count itself is allowed: with 8 landings, 8 passes and 9
    // is refused. A recording without landings still accepts 0.
    if (!landing || *landing <= landings) return;
    throw SessionRefused("driftbox: " + std::string(option) + " " + std::to_string(*landing) +
                         ": " + replay_file_name(path) + " has " + std::to_string(landings) +
                         (landings == 1 ? " landing" : " landings"));
}

}  // namespace driftbox
