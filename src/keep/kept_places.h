#pragma once

#include <string>

namespace driftbox::platform {

// Where the desktop program keeps what the player asked it to keep: its
// settings, its records and the records' checked results. Each is a folder
// of its own, named "driftbox" in the system's places for such files.
struct KeptPlaces {
    std::string settings;  // the settings file's folder
    std::string records;   // one file a record
    std::string checked;   // the cache of records already replayed and checked
    // One line when the places cannot be told (no home folder); the program
    // then keeps nothing.
    std::string problem;
};

// The places from the environment as the system's conventions name them.
KeptPlaces kept_places();

}  // namespace driftbox::platform
