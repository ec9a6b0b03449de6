#pragma once

#include <span>
#include <string>
#include <string_view>

#include "hosts/desktop/options/desktop_options.h"
#include "hosts/desktop/options/keep_options.h"
#include "hosts/desktop/options/session_options.h"

namespace driftbox::platform {

enum class ProgramAction { kRun, kShowHelp, kShowVersion, kRefuse };

struct CommandLine {
    ProgramAction action = ProgramAction::kRun;
    DesktopOptions desktop;
    SessionOptions session;
    KeepOptions keep;
    std::string problem;  // "driftbox: ...", one line, when refused
};

// The desktop program's command line, without the program name. The whole
// line is read and checked first (option_reader.h: every option at most
// once); only a line without a fault shows the help or the version.
CommandLine read_command_line(std::span<const std::string_view> arguments);

// Every option, as --help prints it and a refused line is followed by.
std::string program_usage();

}  // namespace driftbox::platform
