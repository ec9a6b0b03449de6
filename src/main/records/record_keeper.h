#pragma once

#include <string>
#include <string_view>

#include "main/records/record_check.h"
#include "session/line_sink.h"
#include "state/play_observer.h"

namespace driftbox {

struct StartingSettings;

// Where the settings and the records go while keeping is on: files on the
// desktop, the page's storage in a browser.
class RecordKeeping {
  public:
    virtual ~RecordKeeping() = default;
    // The game's settings now: kept when the player changed them.
    virtual void game_settings_now(const StartingSettings& game) = 0;
    // A game ended with a score: its session up to its end, and what its
    // replay will find.
    virtual void keep_record(const std::string& text, const platform::RecordCheck& check) = 0;
};

// While keeping is on, every session is written down in memory as well (and
// still to its file with --record): each game that ends with a score is kept
// as the session up to that game's end, which replays to it. The game's
// settings are kept as each game starts and at the end.
class RecordKeeper : public PlayObserver, public platform::LineSink {
  public:
    // `also` receives every line as well, when given.
    RecordKeeper(RecordKeeping& keeping, const platform::Machine& machine,
                 platform::LineSink* also);

    void write_line(std::string_view line) override;

    void game_started(const Program& program) override;
    void game_ended(const Program& program) override;

    // The session so far.
    const std::string& text() const { return text_; }

  private:
    RecordKeeping& keeping_;
    const platform::Machine& machine_;
    platform::LineSink* also_;
    GameWatch watch_;
    std::string text_;
};

}  // namespace driftbox
