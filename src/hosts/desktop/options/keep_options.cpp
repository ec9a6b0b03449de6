/*
 * Reads the options about kept settings, records and key repeat into KeepOptions. The table marks
 * --keep and --records as having an optional value, so apply_keep_option has to tell a value left
 * out from an empty one, which it does by the view's null data pointer. The key repeat's text is
 * parsed by key_repeat_from_text.
 */
#include "hosts/desktop/options/keep_options.h"

namespace driftbox::platform {

namespace {

constexpr std::string_view kNeedsKeep = "--keep is on or off (--keep alone is on)";
constexpr std::string_view kNeedsRecord = "--records needs the number of a listed record";
constexpr std::string_view kNeedsRepeat =
    "--key-repeat needs desktop, pc or DELAY,RATE (250 to 1000 ms, 2 to 30 a second)";

constexpr OptionSpec kSpecs[] = {
    {"--keep", kNeedsKeep, false, true},
    {"--records", kNeedsRecord, false, true},
    {"--key-repeat", kNeedsRepeat, false},
};

std::string refusal(std::string_view needs, std::string_view value) {
    return std::string(needs) + ", not '" + std::string(value) + "'";
}

}  // namespace

std::span<const OptionSpec> keep_option_specs() {
    return kSpecs;
}

std::optional<std::string> apply_keep_option(KeepOptions& options, const GivenOption& given) {
    const std::string_view value = given.value;
    if (given.name == "--keep") {
        // The reader leaves the view default-constructed for a bare --keep, so data() is null;
        // "--keep=" gives an empty view into the argument instead, which is refused.
        if (value.empty() && given.value.data() == nullptr) {
            options.keep = KeepSwitch::kOn;
        } else if (value == "on" || value == "off") {
            options.keep = value == "on" ? KeepSwitch::kOn : KeepSwitch::kOff;
        } else {
            return refusal(kNeedsKeep, value);
        }
    } else if (given.name == "--records") {
        options.list_records = true;
        if (value.data() == nullptr) return std::nullopt;
        int number = 0;
        for (char c : value) {
            // Testing number before the multiplication keeps it within int: from 100000 one more
            // digit gives at most 1000009, and a digit after 100001 or more is refused.
            if (c < '0' || c > '9' || number > 100000) return refusal(kNeedsRecord, value);
            number = number * 10 + (c - '0');
        }
        // Records count from 1, so 0 is refused, and so is "--records=", whose loop runs over
        // nothing.
        if (number == 0) return refusal(kNeedsRecord, value);
        options.list_records = false;
        options.play_record = number;
    } else if (given.name == "--key-repeat") {
        const std::optional<KeyRepeat> repeat = key_repeat_from_text(value);
        if (!repeat) return refusal(kNeedsRepeat, value);
        options.key_repeat = *repeat;
        // Tells an explicit "desktop" from no option at all, as both leave key_repeat at its
        // defaults.
        options.key_repeat_given = true;
    }
    return std::nullopt;
}

std::string keep_usage() {
    return "  --keep         keep the settings and a table of records from this run on\n"
           "  --keep=off     keep nothing from this run on (the files stay where they are)\n"
           "  --records      list the kept records, each replayed and checked, and leave\n"
           "  --records N    replay record N of that list (SPACE pauses, ESC leaves)\n"
           "  --key-repeat R how a held key repeats: desktop (the desktop's own, the\n"
           "                 default), pc (after 500 ms, 10.9 a second) or DELAY,RATE\n"
           "                 (250 to 1000 ms, then 2 to 30 a second)\n";
}

}  // namespace driftbox::platform
