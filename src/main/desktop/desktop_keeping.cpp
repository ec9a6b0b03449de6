/*
 * Keeps a player's settings and finished games on disk, with the settings file itself as the
 * switch. The constructor carries out the asked-for switch, looks for that file and stores the
 * answer in on_, which the later writes check first. Switching off renames the file and switching
 * on renames it back, so the settings in it survive both. While keeping is on, kept_ mirrors the
 * file and replaces it whole after a change, and a finished game becomes a new file in the records
 * folder. Listing and finding records need only places_, so they work while keeping is off too.
 */
#include "main/desktop/desktop_keeping.h"

#include <ostream>

#include "keep/kept_file.h"
#include "keep/record_stamp.h"
#include "keep/settings_file.h"
#include "main/records/records_listing.h"
#include "main/records/records_table.h"

namespace driftbox {

namespace {

const std::string kSettingsName(platform::kSettingsFileName);
// Built from kSettingsName and so must stay below it: objects in one source file are initialised
// in the order they are written.
const std::string kSwitchedOffName = kSettingsName + ".off";
constexpr int kNameTries = 100;

}  // namespace

DesktopKeeping::DesktopKeeping(const platform::KeepOptions& options, std::ostream& messages)
    : messages_(messages), places_(platform::kept_places()) {
    // Without usable folders on_ stays false, which keeps the writing methods away from the paths
    // in places_. Only a player who asked for keeping hears of it.
    if (!places_.problem.empty()) {
        if (options.keep == platform::KeepSwitch::kOn) warn("cannot keep: " + places_.problem);
        return;
    }
    if (options.keep == platform::KeepSwitch::kOff) {
        switch_off();
        return;
    }
    if (options.keep == platform::KeepSwitch::kOn) switch_on();
    // Looked up again instead of trusting switch_on, which may have warned and given up; on_ is
    // then false and the program runs without keeping.
    on_ = platform::kept_file_exists(settings_path());
    if (on_) read_settings();
}

std::string DesktopKeeping::settings_path() const {
    return places_.settings + "/" + kSettingsName;
}

void DesktopKeeping::warn(const std::string& line) {
    messages_ << "driftbox: " << line << '\n';
}

void DesktopKeeping::write_failed(const std::string& line) {
    // Settings and records share this flag, so a failed settings write also silences a later
    // failed record.
    if (write_warned_) return;
    write_warned_ = true;
    warn("warning: " + line + "; the game plays on without keeping it");
}

void DesktopKeeping::switch_on() {
    // Asking for keeping twice changes nothing: the settings already there are neither replaced
    // nor announced.
    if (platform::kept_file_exists(settings_path())) return;
    if (const platform::FileProblem problem = platform::make_private_folder(places_.settings)) {
        warn("cannot keep: " + *problem);
        return;
    }
    // Settings kept before keeping was switched off come back.
    const platform::AddedFile back =
        platform::rename_unless_taken(places_.settings, kSwitchedOffName, kSettingsName);
    // A failed rename counts only if there is a switched-off file to bring back. Without one, as
    // on first use, the code goes on to write the defaults.
    if (back.problem && platform::kept_file_exists(places_.settings + "/" + kSwitchedOffName)) {
        warn("cannot keep: " + *back.problem);
        return;
    }
    // Still no file means nothing came back, so one with default settings is added. Its presence
    // is what turns keeping on in the constructor.
    if (!platform::kept_file_exists(settings_path())) {
        const platform::AddedFile added = platform::add_new_file(
            places_.settings, kSettingsName, kept_settings_text(KeptSettings{}));
        if (added.problem) {
            warn("cannot keep: " + *added.problem);
            return;
        }
    }
    warn("keeping the settings in " + settings_path() + " and the records in " + places_.records +
         " (driftbox --keep=off stops it)");
}

void DesktopKeeping::switch_off() {
    const std::string where =
        "the settings in " + settings_path() + ", the records in " + places_.records;
    if (!platform::kept_file_exists(settings_path())) {
        warn("keeping is off; nothing is kept now (" + where + ")");
        return;
    }
    platform::AddedFile off =
        platform::rename_unless_taken(places_.settings, kSettingsName, kSwitchedOffName);
    // Both names can exist, for instance when a settings file was put back by hand. The older one
    // is moved out of the way first, then the rename is tried once more.
    if (off.taken) {
        // An older switched-off file stays, under another name.
        const platform::SetAside aside = platform::set_aside(places_.settings, kSwitchedOffName);
        // A failure to set the old file aside is turned into an AddedFile, so the one check below
        // reports either kind of failure.
        off = aside.problem.empty()
                  ? platform::rename_unless_taken(places_.settings, kSettingsName, kSwitchedOffName)
                  : platform::AddedFile{false, aside.problem};
    }
    if (off.problem) {
        warn("cannot switch keeping off: " + *off.problem);
        // The settings file is still in place, so keeping is still on. The constructor returns
        // straight after switch_off, so the state has to be set and the settings read here.
        on_ = true;
        read_settings();
        return;
    }
    warn("keeping is off; nothing was deleted: the settings are in " + places_.settings + "/" +
         kSwitchedOffName + ", the records in " + places_.records);
}

void DesktopKeeping::read_settings() {
    const platform::KeptText file =
        platform::read_kept_file(settings_path(), platform::kLargestSettingsFile);
    // The file was there when the constructor looked and has gone since. As the file is the
    // switch, keeping is now off.
    if (file.missing) {
        on_ = false;
        return;
    }
    if (!file.text) {
        // The unusable file must be moved before write_settings runs, or the defaults would
        // replace it. If it cannot be moved, nothing is written and the defaults in kept_ serve
        // this run only.
        const platform::SetAside aside = platform::set_aside(places_.settings, kSettingsName);
        warn(file.problem + (aside.problem.empty()
                                 ? "; set aside as " + aside.name + ", and the defaults stand"
                                 : "; " + aside.problem));
        if (aside.problem.empty()) write_settings();
        return;
    }
    std::vector<std::string> problems;
    kept_ = kept_settings_from_text(*file.text, problems);
    for (const std::string& problem : problems) warn(settings_path() + ": " + problem);
}

void DesktopKeeping::write_settings() {
    // On failure kept_ still holds the new values, so the file lags behind until a later change is
    // written.
    if (const platform::FileProblem problem =
            platform::replace_file(places_.settings, kSettingsName, kept_settings_text(kept_))) {
        write_failed(*problem);
    }
}

void DesktopKeeping::apply(platform::CommandLine& line) const {
    if (on_) apply_kept_settings(kept_, line);
}

StartingSettings DesktopKeeping::starting() {
    if (!on_) return {};
    // A copy, so the best score put in below comes from the records and does not get into kept_ or
    // the settings file.
    StartingSettings starting = kept_.game;
    const RecordsTable table =
        read_records(places_, true, [this](const std::string& line) { warn(line); });
    // The rogue setting counts only as on or off here: any nonzero rogue_pieces asks for the same
    // best score.
    starting.high_score = best_score(table, starting.object_size, starting.rogue_pieces != 0);
    return starting;
}

void DesktopKeeping::game_settings_now(const StartingSettings& game) {
    if (!on_) return;
    StartingSettings now = game;
    // The high score is levelled before the comparison, so that a better score alone is not taken
    // for a changed setting. With 500 kept and 900 reached, now gets 500 back and nothing is
    // written.
    now.high_score = kept_.game.high_score;
    if (now == kept_.game) return;
    kept_.game = now;
    write_settings();
}

void DesktopKeeping::fullscreen_now(bool started_fullscreen, bool fullscreen) {
    // Compares with the start, not only with the kept value: a game started in full screen by the
    // command line and left so writes nothing, even if a window is kept.
    if (!on_ || started_fullscreen == fullscreen || kept_.fullscreen == fullscreen) return;
    kept_.fullscreen = fullscreen;
    write_settings();
}

void DesktopKeeping::keep_record(const std::string& text, const platform::RecordCheck& check) {
    if (!on_) return;
    if (const platform::FileProblem problem = platform::make_private_folder(places_.records)) {
        write_failed("cannot keep the record: " + *problem);
        return;
    }
    // Each try takes the next number, so a taken name is not simply asked for again. The counter
    // therefore counts names tried: after two taken names, the first record has number 3.
    for (int tries = 0; tries < kNameTries; ++tries) {
        const std::string name = platform::record_file_name(
            platform::utc_now(), platform::this_process(), ++records_written_);
        const platform::AddedFile added = platform::add_new_file(places_.records, name, text);
        if (added.problem) {
            write_failed("cannot keep the record: " + *added.problem);
            return;
        }
        if (!added.taken) {
            // Reached only when the file was added under a free name, so a check is not noted for
            // a record that failed.
            note_checked(places_, text, check);
            return;
        }
    }
    write_failed("cannot keep the record: no free name in " + places_.records);
}

int DesktopKeeping::list_records(std::ostream& out) {
    if (!places_.problem.empty()) {
        warn("no records: " + places_.problem);
        return 1;
    }
    if (!on_) warn("keeping is off (driftbox --keep switches it on); the records kept before:");
    const RecordsTable table =
        read_records(places_, on_, [this](const std::string& line) { warn(line); });
    print_records(table, out);
    return 0;
}

std::optional<std::string> DesktopKeeping::record_file(int number) {
    if (!places_.problem.empty()) {
        warn("no records: " + places_.problem);
        return std::nullopt;
    }
    const RecordsTable table =
        read_records(places_, on_, [this](const std::string& line) { warn(line); });
    const std::vector<const KeptRecord*> numbered = numbered_records(table);
    // Records count from 1, so record 3 is numbered[2]. Testing for less than 1 first keeps a
    // negative number from becoming a huge size_t.
    if (number < 1 || static_cast<std::size_t>(number) > numbered.size()) {
        warn("there is no record " + std::to_string(number) + " (driftbox --records lists " +
             std::to_string(numbered.size()) + ")");
        return std::nullopt;
    }
    return places_.records + "/" + numbered[static_cast<std::size_t>(number) - 1]->name;
}

}  // namespace driftbox
