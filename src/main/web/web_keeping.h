#pragma once

#include <memory>

#include "main/records/record_keeper.h"
#include "state/program.h"

namespace driftbox {

// The page's keeping, when its switch is on (driftboxKeeping in
// page/keeping.js, which holds the settings text and the records): the
// program starts from the kept game settings and the best score kept for
// their object size and rogue setting; the game's settings and each game
// that ends with a score go back to the page.
std::unique_ptr<RecordKeeping> page_keeping(StartingSettings& starting);

// True when the page made this instance only to check records
// (page/checks.js): check_page_records() replays each record the page hands
// it, headless, and says what it found.
bool checks_page_records();
void check_page_records();

}  // namespace driftbox
