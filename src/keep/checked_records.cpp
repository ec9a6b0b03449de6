/*
 * Turns a map of digests and replay results into text and back, and makes the digests that key it.
 * Reading compares the whole header first, so a file of another version gives an empty map, then
 * takes the lines one at a time and drops those it cannot parse. Writing puts out the same header
 * and field order, so a change to one side needs the same change to the other.
 */
#include "keep/checked_records.h"
#include "session/line_fields.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <vector>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace driftbox::platform {

namespace {

constexpr std::string_view kMagic = "driftbox-checked 1";
constexpr std::size_t kDigestLength = 32;

// Filled from the last digit back, four bits a digit, so leading zeros stay: 0x1f gives fourteen
// zeros and then 1f.
std::string hex(std::uint64_t value) {
    std::string text(16, '0');
    for (std::size_t i = 16; i-- > 0; value >>= 4) text[i] = "0123456789abcdef"[value & 15];
    return text;
}

// The number must fill the rest of the word: for size= the word size=14 gives 14, while size=,
// size=14x and size=-1 give nothing.
std::optional<std::int64_t> number_after(std::string_view word, std::string_view name) {
    if (word.substr(0, name.size()) != name) return std::nullopt;
    word.remove_prefix(name.size());
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value < 0) return std::nullopt;
    return value;
}

// Seven words: the digest, the verdict and five fields, each looked for at its fixed place.
std::optional<RecordCheck> replaying(const std::vector<std::string_view>& words) {
    if (words.size() != 7) return std::nullopt;
    RecordCheck check;
    check.replays = true;
    const auto size = number_after(words[2], "size=");
    const auto score = number_after(words[4], "score=");
    const auto lines = number_after(words[5], "lines=");
    const auto length = number_after(words[6], "length=");
    if (!size || !score || !lines || !length || *size > 99) return std::nullopt;
    if (words[3] != "rogue=on" && words[3] != "rogue=off") return std::nullopt;
    check.object_size = static_cast<int>(*size);
    check.rogue_pieces = words[3] == "rogue=on";
    check.score = *score;
    check.lines = *lines;
    check.length = *length;
    return check;
}

}  // namespace

std::string record_digest(std::string_view text) {
    const XXH128_hash_t hash = XXH3_128bits(text.data(), text.size());
    return hex(hash.high64) + hex(hash.low64);
}

CheckedRecords read_checked_records(std::string_view text, std::string_view program_version) {
    CheckedRecords checked;
    const std::string header =
        std::string(kMagic) + "\nprogram " + std::string(program_version) + "\n";
    if (text.substr(0, header.size()) != header) return checked;
    text.remove_prefix(header.size());
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // A last line without its end was cut off.
        if (end == std::string_view::npos) break;
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        const std::vector<std::string_view> words = words_of(line);
        if (words.size() < 2 || words[0].size() != kDigestLength) continue;
        std::optional<RecordCheck> check;
        if (words[1] == "replays") {
            check = replaying(words);
        } else if (words[1] == "differs") {
            check = RecordCheck{};
            // Cut from the line, not from the words, so that the reason keeps its inner spacing: 7
            // steps over the word and 1 over the space after it. A line that ends with the word
            // gives an empty reason.
            const std::size_t reason = line.find("differs") + 7;
            check->problem = std::string(line.substr(std::min(line.size(), reason + 1)));
        }
        // Of two lines with the same digest the later one counts.
        if (check) checked[std::string(words[0])] = std::move(*check);
    }
    return checked;
}

std::string checked_records_text(const CheckedRecords& checked, std::string_view program_version) {
    // The map has no order of its own; sorting pointers to its entries gives equal maps equal text
    // without copying the results.
    std::vector<const CheckedRecords::value_type*> entries;
    entries.reserve(checked.size());
    for (const auto& entry : checked) entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return a->first < b->first; });
    std::string text = std::string(kMagic) + "\nprogram " + std::string(program_version) + "\n";
    for (const auto* entry : entries) {
        const RecordCheck& check = entry->second;
        text += entry->first;
        if (check.replays) {
            text += " replays size=" + std::to_string(check.object_size) +
                    " rogue=" + (check.rogue_pieces ? "on" : "off") +
                    " score=" + std::to_string(check.score) +
                    " lines=" + std::to_string(check.lines) +
                    " length=" + std::to_string(check.length) + "\n";
        } else {
            // A line break inside the reason would start a new record line on reading.
            std::string reason = check.problem;
            std::replace(reason.begin(), reason.end(), '\n', ' ');
            text += " differs " + reason + "\n";
        }
    }
    return text;
}

}  // namespace driftbox::platform
