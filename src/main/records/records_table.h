#pragma once

#include <functional>
#include <string>
#include <vector>

#include "keep/checked_records.h"
#include "keep/kept_places.h"

namespace driftbox {

// A kept record, replayed and checked (or found in the cache as checked).
struct KeptRecord {
    std::string name;  // its file's name in the records folder
    platform::RecordCheck check;
};

struct RecordsTable {
    std::vector<KeptRecord> records;  // every record that reads as a session
};

// Reads every record in the records folder and checks each: a record whose
// text is in the cache of checked records is not replayed again, any other
// is, and the cache learns it. A file that is not a session (corrupt, cut
// off, too large, unreadable) is named in one line to `warn` and, when
// `may_write`, set aside; so is a folder that cannot be read.
RecordsTable read_records(const platform::KeptPlaces& places, bool may_write,
                          const std::function<void(const std::string&)>& warn);

// Adds what is known of a record just written to the cache of checked
// records; a problem is the cache's alone (it costs a replay later).
void note_checked(const platform::KeptPlaces& places, const std::string& text,
                  const platform::RecordCheck& check);

// The best score among the records that replay, for one object size and
// rogue setting; 0 without any.
std::int64_t best_score(const RecordsTable& table, int object_size, bool rogue_pieces);

}  // namespace driftbox
