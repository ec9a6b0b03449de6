#pragma once

#include <iosfwd>
#include <vector>

#include "main/records/records_table.h"

namespace driftbox {

// The ten best records that replay, for one object size and rogue setting.
struct RankedRecords {
    int object_size = 14;
    bool rogue_pieces = true;
    std::vector<const KeptRecord*> best;
};
inline constexpr std::size_t kRecordsShown = 10;

// Each object size and rogue setting that has a record that replays, from
// the smallest size, rogue pieces on before off; the best first in each (the
// higher score, then the more lines, then the earlier game).
std::vector<RankedRecords> rank_records(const RecordsTable& table);
// The records in the order the listing numbers them from 1.
std::vector<const KeptRecord*> numbered_records(const RecordsTable& table);

// The listing of --records: each group's table (number, rank, score, lines,
// length, date), then the records that do not replay, with the reason.
void print_records(const RecordsTable& table, std::ostream& out);

}  // namespace driftbox
