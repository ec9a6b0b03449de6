/*
 * Splits a command line into option names and values by a table of specs, without judging the
 * values beyond an empty file name. It stops at the first problem and returns that alone. The
 * results are views: names point into the specs' text and values into the arguments' text, so both
 * must outlive them.
 */
#include "hosts/desktop/options/option_reader.h"

#include <algorithm>

namespace driftbox::platform {

namespace {

const OptionSpec* find_option(std::span<const OptionSpec> known, std::string_view name) {
    const auto found = std::find_if(known.begin(), known.end(),
                                    [name](const OptionSpec& spec) { return spec.name == name; });
    return found == known.end() ? nullptr : &*found;
}

bool looks_like_an_option(std::string_view argument) {
    return argument.size() > 1 && argument.front() == '-';
}

ReadOptions refused(std::string problem) {
    ReadOptions read;
    read.problem = "driftbox: " + std::move(problem);
    return read;
}

}  // namespace

ReadOptions read_options(std::span<const std::string_view> arguments,
                         std::span<const OptionSpec> known) {
    ReadOptions read;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i] == "-h" ? "--help" : arguments[i];
        // The first '=' splits, so a value may hold more of them: "--record=a=b" names the file
        // "a=b".
        const std::size_t equals = argument.find('=');
        const bool has_value = argument.substr(0, 2) == "--" && equals != std::string_view::npos;
        const std::string_view name = has_value ? argument.substr(0, equals) : argument;
        const OptionSpec* spec = find_option(known, name);
        if (spec == nullptr) return refused("unknown option '" + std::string(arguments[i]) + "'");
        const auto twice = [name](const GivenOption& given) { return given.name == name; };
        if (std::any_of(read.given.begin(), read.given.end(), twice)) {
            return refused(std::string(name) + " is given twice");
        }
        // The value starts with a null data(), which stays so when an optional value is left out;
        // apply_keep_option relies on it.
        GivenOption given{spec->name, {}};
        if (spec->needs.empty()) {
            if (has_value) return refused(std::string(name) + " takes no value");
        } else if (has_value) {
            given.value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size() && !((spec->value_is_file || spec->value_is_optional) &&
                                                 looks_like_an_option(arguments[i + 1]))) {
            // A required value that is not a file's name is taken even if it starts with '-', so
            // "--volume -5" reaches the volume check and is refused there. ++i keeps the value
            // from being read as the next option.
            given.value = arguments[++i];
        } else if (!spec->value_is_optional) {
            return refused(std::string(spec->needs));
        }
        // Catches "--record=" and an empty argument alike.
        if (spec->value_is_file && given.value.empty()) return refused(std::string(spec->needs));
        read.given.push_back(given);
    }
    return read;
}

}  // namespace driftbox::platform
