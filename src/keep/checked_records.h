#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "machine/timing.h"

namespace driftbox::platform {

// What replaying a record showed: the game it ends with, as the replay
// played it, or why the replay does not match the recording.
struct RecordCheck {
    bool replays = false;
    std::string problem;  // one line, when it does not replay
    int object_size = 14;
    bool rogue_pieces = true;
    std::int64_t score = 0;
    std::int64_t lines = 0;
    Nanoseconds length = 0;  // from SPACE on the title screen to the game's end

    bool operator==(const RecordCheck&) const = default;
};

// A record's text as the cache knows it: 32 hexadecimal digits of its 128-bit
// XXH3 hash. Only a record whose text is just as it was when checked is not
// replayed again.
std::string record_digest(std::string_view text);

// The cache of checked records, by digest. Its file is plain text, one record
// a line, and belongs to one version of the program (another may replay
// differently, so its entries are not used):
//
//   driftbox-checked 1
//   program 1.1.0
//   5d1c...e0 replays size=14 rogue=on score=120 lines=12 length=95123456789
//   a97b...04 differs line 40: unknown key 'banana'
//
// A line that cannot be read is left out: that record is checked again.
using CheckedRecords = std::unordered_map<std::string, RecordCheck>;
inline constexpr std::string_view kCheckedFileName = "checked";
inline constexpr std::size_t kLargestCheckedFile = 64 * 1024 * 1024;

CheckedRecords read_checked_records(std::string_view text, std::string_view program_version);
std::string checked_records_text(const CheckedRecords& checked, std::string_view program_version);

}  // namespace driftbox::platform
