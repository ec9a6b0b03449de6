#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

#include "hosts/desktop/options/command_line.h"
#include "keep/checked_records.h"
#include "keep/kept_places.h"
#include "main/records/kept_settings.h"
#include "main/records/record_keeper.h"
#include "state/program.h"

namespace driftbox {

// What the desktop program keeps for the player who asked it to (--keep):
// the settings, and each game that ended with a score as a record. Keeping
// is on while the settings file is there; while it is off the program looks
// for that file and touches nothing else.
//
// Nothing here stops the game: a file that cannot be used is named in one
// line and set aside, a write that fails (a full disk, a read-only home) is
// warned of once, and the game plays on.
class DesktopKeeping : public RecordKeeping {
  public:
    // Carries out --keep and --keep=off, saying what it did, and reads the
    // kept settings while keeping is on.
    DesktopKeeping(const platform::KeepOptions& options, std::ostream& messages);

    bool on() const { return on_; }
    const platform::KeptPlaces& places() const { return places_; }

    // The kept settings, where the command line gives none.
    void apply(platform::CommandLine& line) const;
    // What the program starts with: the kept game settings, and the best
    // record that replays for their object size and rogue setting.
    StartingSettings starting();

    // The game's settings now: kept when the player changed them.
    void game_settings_now(const StartingSettings& game) override;
    // The window's state at the end against its state at the start.
    void fullscreen_now(bool started_fullscreen, bool fullscreen);
    // A game ended with a score: its session up to its end, and what its
    // replay will find.
    void keep_record(const std::string& text, const platform::RecordCheck& check) override;

    // --records: lists the records; the exit code.
    int list_records(std::ostream& out);
    // --records N: the file of record N, or nothing (and one line said why).
    std::optional<std::string> record_file(int number);

  private:
    void switch_on();
    void switch_off();
    void read_settings();
    void write_settings();
    void warn(const std::string& line);
    // Once a write has failed, the player has heard of it.
    void write_failed(const std::string& line);
    std::string settings_path() const;

    std::ostream& messages_;
    platform::KeptPlaces places_;
    bool on_ = false;
    KeptSettings kept_;
    bool write_warned_ = false;
    int records_written_ = 0;
};

}  // namespace driftbox
