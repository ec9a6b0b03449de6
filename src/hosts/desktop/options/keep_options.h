#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "hosts/desktop/options/key_repeat.h"
#include "hosts/desktop/options/option_reader.h"

namespace driftbox::platform {

// --keep switches keeping on from this run on, --keep=off switches it off;
// without either, the program keeps what it kept before, or nothing.
enum class KeepSwitch { kAsBefore, kOn, kOff };

// What the command line asks of the kept settings and records, and the key
// repeat (a setting that is kept too).
struct KeepOptions {
    KeepSwitch keep = KeepSwitch::kAsBefore;
    bool list_records = false;  // --records: list them and leave
    int play_record = 0;        // --records N: replay the N-th listed
    bool key_repeat_given = false;
    KeyRepeat key_repeat;
};

std::span<const OptionSpec> keep_option_specs();
// Sets one of them; or says, in one line without "driftbox: ", what is
// wrong with its value.
std::optional<std::string> apply_keep_option(KeepOptions& options, const GivenOption& given);

// The lines --help prints about them.
std::string keep_usage();

}  // namespace driftbox::platform
