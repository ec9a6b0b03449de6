/*
 * Builds an in-memory table from the folder of kept record files, replaying a record only when its
 * result is not already known. The digest of a file's text is the key into a cache of earlier
 * results, so a file whose text changed misses the cache and is checked afresh. One pass over the
 * folder fills both the table and a new cache, which is written back when it differs from the one
 * read. Score queries then work on the table alone, without touching the disk.
 */
#include "main/records/records_table.h"

#include <algorithm>

#include "keep/kept_file.h"
#include "keep/record_stamp.h"
#include "main/records/record_check.h"
#include "session/session_reader.h"

namespace driftbox {

namespace {

std::string cache_path(const platform::KeptPlaces& places) {
    return places.checked + "/" + std::string(platform::kCheckedFileName);
}

platform::CheckedRecords read_cache(const platform::KeptPlaces& places) {
    const platform::KeptText cache =
        platform::read_kept_file(cache_path(places), platform::kLargestCheckedFile);
    if (!cache.text) return {};
    return platform::read_checked_records(*cache.text, DRIFTBOX_VERSION);
}

// Gives up without a message if the folder cannot be made.
void write_cache(const platform::KeptPlaces& places, const platform::CheckedRecords& checked) {
    if (platform::make_private_folder(places.checked)) return;
    platform::replace_file(places.checked, std::string(platform::kCheckedFileName),
                           platform::checked_records_text(checked, DRIFTBOX_VERSION));
}

}  // namespace

RecordsTable read_records(const platform::KeptPlaces& places, bool may_write,
                          const std::function<void(const std::string&)>& warn) {
    RecordsTable table;
    const platform::FolderFiles files = platform::files_in(places.records, platform::kRecordSuffix);
    if (!files.problem.empty()) {
        warn(files.problem + "; no records are read");
        return table;
    }
    const platform::CheckedRecords cached = read_cache(places);
    // Built anew instead of copied from cached, so results of records no longer in the folder drop
    // out.
    platform::CheckedRecords checked;
    bool learned = false;
    for (const std::string& name : files.names) {
        const std::string path = places.records + "/" + name;
        const platform::KeptText file =
            platform::read_kept_file(path, platform::kLargestSessionFile);
        if (file.missing) continue;  // another program set it aside meanwhile
        std::string problem = file.problem;
        std::optional<platform::RecordCheck> check;
        std::string digest;
        if (file.text) {
            digest = platform::record_digest(*file.text);
            if (const auto known = cached.find(digest); known != cached.end()) {
                check = known->second;
            } else {
                const platform::ReadSession read = platform::read_session(*file.text);
                if (read.record) {
                    check = check_record(*read.record);
                    learned = true;
                } else {
                    problem = path + ": not a record: " + read.problem;
                }
            }
        }
        if (!check) {
            if (!may_write) {
                warn(problem);
                continue;
            }
            const platform::SetAside aside = platform::set_aside(places.records, name);
            warn(problem +
                 (aside.problem.empty() ? "; set aside as " + aside.name : "; " + aside.problem));
            continue;
        }
        checked[digest] = *check;
        table.records.push_back({name, *check});
    }
    // With nothing learned, each key here came from the cache, so equal sizes mean equal contents.
    // If five results were cached and one record was deleted, 4 differs from 5 and the cache is
    // rewritten. Files with the same text share one entry.
    if (may_write && (learned || checked.size() != cached.size())) write_cache(places, checked);
    return table;
}

void note_checked(const platform::KeptPlaces& places, const std::string& text,
                  const platform::RecordCheck& check) {
    // The file is replaced whole, so the earlier results are read first and written back with the
    // new one.
    platform::CheckedRecords checked = read_cache(places);
    checked[platform::record_digest(text)] = check;
    write_cache(places, checked);
}

std::int64_t best_score(const RecordsTable& table, int object_size, bool rogue_pieces) {
    std::int64_t best = 0;
    for (const KeptRecord& record : table.records) {
        const platform::RecordCheck& check = record.check;
        if (check.replays && check.object_size == object_size &&
            check.rogue_pieces == rogue_pieces) {
            best = std::max(best, check.score);
        }
    }
    return best;
}

}  // namespace driftbox
