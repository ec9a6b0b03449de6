#pragma once

// The program-wide state: one record for each concern, all owned by Program,
// which lives for the whole run. The operations over it live in the folders
// above this one.

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/keyboard/key_string.h"
#include "machine/machine.h"

namespace driftbox {

class PlayObserver;

// Scores are kept wider than 16 bits, so a long game never wraps to a
// negative score.
using Score = std::int64_t;

struct ControlKeys {
    KeyString up_key = extended_key(key_codes::kUp);
    KeyString down_key = extended_key(key_codes::kDown);
    KeyString drop_key = extended_key(key_codes::kRight);
    KeyString rotate_key = ordinary_key(key_codes::kSpace);
    KeyString pause_key = ordinary_key(key_codes::kReturn);

    bool operator==(const ControlKeys&) const = default;
};

// The object size is geometry.cell_width (see object_size()).
struct GameSettings {
    std::int16_t rogue_pieces = 1;
};

// What start-up sets before the first title screen: the game's own start,
// unless the program entry restores kept settings and a kept best score.
struct StartingSettings {
    std::int16_t object_size = 14;
    std::int16_t rogue_pieces = 1;
    ControlKeys control_keys;
    Score high_score = 0;

    bool operator==(const StartingSettings&) const = default;
};

// A cell's value: 0 empty, 1 wall, 2..22 landed pieces, 1..15 from the
// game-over burst. Anything but 0 is occupied.
using CellStyle = std::int16_t;

// Derived from the object size by derive_geometry. `cell_width` is the object
// size itself: the title screen changes it, nothing keeps a copy.
struct ChamberGeometry {
    std::int16_t cell_width = 14;
    std::int16_t cell_height = 14;
    std::int16_t cell_area = 196;
    std::int16_t columns = 22;
    std::int16_t rows = 13;
};

// Cell (column c, row r), both from 1, lives at index r * columns + c.
struct ChamberGrid {
    static constexpr std::size_t kCells = 4001;
    std::array<CellStyle, kCells> cells{};
};

// Cell offsets of every shape and rotation: entry shape * 16 + rotation * 4 + k
// holds cell k. dx runs towards the floor (right), dy down.
struct ShapeTable {
    std::array<std::int16_t, 191> dx{};
    std::array<std::int16_t, 191> dy{};
};

// The captured tile of style v is an image record from element v * cell_area on.
struct SpriteBank {
    static constexpr std::size_t kElements = 20001;
    std::array<std::int16_t, kElements> elements{};
};

struct FallingPiece {
    std::int16_t shape = 0;
    std::int16_t rotation_offset = 0;
    std::int16_t first_index = 0;
    std::int16_t last_index = 3;
    std::int16_t column = 3;
    std::int16_t row = 3;
    std::int16_t style = 2;
    std::int16_t pixel_x = 0;
    std::int16_t pixel_y = 0;
    std::int16_t steerable = 1;
    std::int16_t step_delay = 2;
};

struct FramePacing {
    std::int16_t pace_by_retrace = 0;
    std::int16_t busy_wait_rounds = 1000;
    double retrace_deadline = 0;
    std::array<std::int16_t, 11> pacing_scratch{};
};

// Program-wide state: one instance for the whole run, owning every record.
// Operations are free functions over it.
struct Program {
    explicit Program(platform::Machine& machine_in) : machine(machine_in) {}

    platform::Machine& machine;

    StartingSettings starting;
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
