/*
 * Ranks the kept records and prints them as tables, one for each pair of object size and rogue
 * switch. Both the printed list and numbered_records take their order from rank_records, which is
 * what makes a printed number lead to the right record. The results hold pointers into the table's
 * records, so the table must outlive them and stay unchanged.
 */
#include "main/records/records_listing.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <string>

#include "keep/record_stamp.h"

namespace driftbox {

namespace {

// With score and lines equal, the earlier record ranks first.
bool ranks_before(const KeptRecord* a, const KeptRecord* b) {
    if (a->check.score != b->check.score) return a->check.score > b->check.score;
    if (a->check.lines != b->check.lines) return a->check.lines > b->check.lines;
    return a->name < b->name;  // names begin with the date
}

// Text already wider than the column is kept whole and pushes the rest of its row to the right.
std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

// "4:05" for a game of four minutes five seconds.
std::string length_text(platform::Nanoseconds length) {
    // Parts of a second are dropped: 59.9 seconds print as "0:59".
    const long long seconds = length / platform::kNanosecondsPerSecond;
    const std::string second = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (second.size() < 2 ? "0" : "") + second;
}

std::string date_text(const std::string& name) {
    const std::optional<platform::Stamp> stamp = platform::stamp_of_record(name);
    return stamp ? platform::stamp_text(platform::local_of(*stamp)) : "-";
}

}  // namespace

std::vector<RankedRecords> rank_records(const RecordsTable& table) {
    // Rogue pieces on (the game's default) before off.
    std::map<std::pair<int, bool>, std::vector<const KeptRecord*>> groups;
    for (const KeptRecord& record : table.records) {
        if (!record.check.replays) continue;
        // The switch is negated because false sorts before true in the map's key; it is turned
        // back when the group is stored below.
        groups[{record.check.object_size, !record.check.rogue_pieces}].push_back(&record);
    }
    std::vector<RankedRecords> ranked;
    for (auto& [key, records] : groups) {
        const std::size_t shown = std::min(records.size(), kRecordsShown);
        // Only the first `shown` places are put in order. The rest are left in no particular
        // order, so they must be cut off before the list is used.
        std::partial_sort(records.begin(), records.begin() + static_cast<std::ptrdiff_t>(shown),
                          records.end(), ranks_before);
        records.resize(shown);
        ranked.push_back({key.first, !key.second, std::move(records)});
    }
    return ranked;
}

// Record N of the printed list is at index N - 1 here.
std::vector<const KeptRecord*> numbered_records(const RecordsTable& table) {
    std::vector<const KeptRecord*> numbered;
    for (const RankedRecords& group : rank_records(table)) {
        numbered.insert(numbered.end(), group.best.begin(), group.best.end());
    }
    return numbered;
}

void print_records(const RecordsTable& table, std::ostream& out) {
    const std::vector<RankedRecords> ranked = rank_records(table);
    if (ranked.empty()) out << "No records that replay are kept yet.\n";
    int number = 0;
    for (const RankedRecords& group : ranked) {
        out << "Object size " << group.object_size << ", rogue pieces "
            << (group.rogue_pieces ? "on" : "off") << ":\n"
            << "    N  rank     score   lines  length  date\n";
        // The rank starts again in each group while the number runs on: after a first group of 3
        // records, the next one begins with N 4 at rank 1.
        int rank = 0;
        for (const KeptRecord* record : group.best) {
            const platform::RecordCheck& check = record->check;
            out << padded(std::to_string(++number), 5) << padded(std::to_string(++rank), 6)
                << padded(std::to_string(check.score), 10) << padded(std::to_string(check.lines), 8)
                << padded(length_text(check.length), 8) << "  " << date_text(record->name) << '\n';
        }
    }
    // Records that do not replay get no number, as rank_records leaves them out, but are still
    // listed with their reason.
    for (const KeptRecord& record : table.records) {
        if (record.check.replays) continue;
        out << record.name << ": does not replay (" << record.check.problem << ")\n";
    }
    if (number > 0) out << "driftbox --records N replays record N.\n";
}

}  // namespace driftbox
