#pragma once

#include <cstdint>

#include "platform/key_string.h"
#include "platform/machine.h"
#include "play/cell_styles.h"
#include "play/chamber_grid.h"
#include "play/falling_piece.h"
#include "play/play_observer.h"
#include "play/shape_table.h"
#include "present/pacing.h"

namespace driftbox {

// Scores are kept wider than 16 bits, so a long game never wraps to a
// negative score.
using Score = std::int64_t;

struct ControlKeys {
    KeyString up_key = extended_key(key_codes::kUp);
    KeyString down_key = extended_key(key_codes::kDown);
    KeyString drop_key = extended_key(key_codes::kRight);
    KeyString rotate_key = ordinary_key(key_codes::kSpace);
    KeyString pause_key = ordinary_key(key_codes::kReturn);
};

// The object size is geometry.cell_width (see object_size()).
struct GameSettings {
    std::int16_t rogue_pieces = 1;
};

// Program-wide state: one instance for the whole run, owning every record.
// Operations are free functions over it.
struct Program {
    explicit Program(platform::Machine& machine_in) : machine(machine_in) {}

    platform::Machine& machine;

    GameSettings settings;
    ControlKeys control_keys;
    Score score = 0;
    Score high_score = 0;
    KeyString last_key;

    ChamberGeometry geometry;
    ChamberGrid grid;
    ShapeTable shapes;
    SpriteBank sprites;
    FallingPiece piece;
    FramePacing pacing;
    std::int16_t leftmost_filled_column = 0;

    std::int16_t wall_style = 1;
    std::int16_t shape_count = 6;

    // Not part of the game: a harness may watch landings.
    PlayObserver* observer = nullptr;

    std::int16_t& object_size() { return geometry.cell_width; }
    std::int16_t object_size() const { return geometry.cell_width; }
};

}  // namespace driftbox
