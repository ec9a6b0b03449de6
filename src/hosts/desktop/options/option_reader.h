#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace driftbox::platform {

// One option the program knows.
struct OptionSpec {
    std::string_view name;  // "--scale"
    // What the option needs after it, said when it is missing ("--scale needs
    // a whole number from 1 to 8"); empty for an option that takes no value.
    std::string_view needs;
    // The value is a file's name: an argument that looks like an option is
    // not taken for it ("-" alone is a name: standard input or output).
    bool value_is_file = false;
    // The value may be left out: then it is only "--name=VALUE", or the next
    // argument when that is not an option ("--records 3", "--records").
    bool value_is_optional = false;
};

struct GivenOption {
    std::string_view name;
    std::string_view value;
};

struct ReadOptions {
    std::vector<GivenOption> given;  // in the order of the line
    std::string problem;             // "driftbox: ...", one line, when refused
};

// Reads a command line (without the program name) against the options the
// program knows, one rule for all: "--name VALUE" or "--name=VALUE"; "-h"
// stands for "--help"; every option at most once; an unknown argument
// refuses the whole line.
ReadOptions read_options(std::span<const std::string_view> arguments,
                         std::span<const OptionSpec> known);

}  // namespace driftbox::platform
