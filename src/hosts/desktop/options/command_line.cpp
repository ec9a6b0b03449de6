/*
 * Reads the command line in two stages. read_options first takes the arguments against one list of
 * the options of all groups; then each given option goes to its group's apply function, and checks
 * across options run on the filled CommandLine. The first problem found at any stage becomes a
 * refusal, and help or version is chosen only at the end.
 */
#include "hosts/desktop/options/command_line.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace driftbox::platform {

namespace {

constexpr OptionSpec kProgramSpecs[] = {
    {"--help", "", false},
    {"--version", "", false},
};

bool is_among(std::span<const OptionSpec> specs, std::string_view name) {
    return std::any_of(specs.begin(), specs.end(),
                       [name](const OptionSpec& spec) { return spec.name == name; });
}

CommandLine refused(std::string problem) {
    CommandLine line;
    line.action = ProgramAction::kRefuse;
    line.problem = std::move(problem);
    return line;
}

}  // namespace

CommandLine read_command_line(std::span<const std::string_view> arguments) {
    std::vector<OptionSpec> known(std::begin(kProgramSpecs), std::end(kProgramSpecs));
    for (std::span<const OptionSpec> group :
         {desktop_option_specs(), session_option_specs(), keep_option_specs()}) {
        known.insert(known.end(), group.begin(), group.end());
    }
    const ReadOptions read = read_options(arguments, known);
    // This problem is passed on as it is, while those found below get the program's name put in
    // front.
    if (!read.problem.empty()) return refused(read.problem);

    CommandLine line;
    bool help = false;
    bool version = false;
    for (const GivenOption& given : read.given) {
        std::optional<std::string> problem;
        if (given.name == "--help") {
            help = true;
        } else if (given.name == "--version") {
            version = true;
        } else if (is_among(desktop_option_specs(), given.name)) {
            problem = apply_desktop_option(line.desktop, given);
        } else if (is_among(keep_option_specs(), given.name)) {
            problem = apply_keep_option(line.keep, given);
        } else {
            // Takes whatever the tests above leave, so a new group of options needs a branch of
            // its own here as well as a place in known.
            problem = apply_session_option(line.session, given);
        }
        if (problem) return refused("driftbox: " + *problem);
    }
    // A record is replayed as a session is, once the listing has found it.
    if ((line.keep.list_records || line.keep.play_record != 0) &&
        line.session.mode != SessionMode::kPlay) {
        return refused("driftbox: --records and --record or --replay do not go together");
    }
    // Must come after the test above, which would otherwise see kReplay and refuse every line that
    // plays a record.
    if (line.keep.play_record != 0) line.session.mode = SessionMode::kReplay;
    for (const std::optional<std::string>& problem :
         {check_desktop_options(line.desktop), check_session_options(line.session)}) {
        if (problem) return refused("driftbox: " + *problem);
    }
    // With both given, help wins over version.
    if (help) {
        line.action = ProgramAction::kShowHelp;
    } else if (version) {
        line.action = ProgramAction::kShowVersion;
    }
    return line;
}

std::string program_usage() {
    return desktop_usage() + session_usage() + keep_usage();
}

}  // namespace driftbox::platform
