#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace driftbox::platform {

// The sizes of the icon installed for the desktop's icon theme, and those of
// the browser page's manifest: each a whole number of the icon's cells.
inline constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};
inline constexpr int kPageIconSizes[] = {192, 512};

// The icon is the game in eight by eight cells: the chamber in its walls,
// a T piece that has entered at the left drifting right (a trail behind it),
// and cells landed against the floor, the right wall. A row a line:
//   W wall, P the piece, T its trail, A and B landed cells, . the chamber.
inline constexpr int kIconCells = 8;
inline constexpr std::string_view kIconPlan[kIconCells] = {
    "WWWWWWWW",  //
    "W.....AW",  //
    "WTPPP.AW",  //
    "W.TP..BW",  //
    "W....BBW",  //
    "W......W",  //
    "W....AAW",  //
    "WWWWWWWW",  //
};

// The icon `size` pixels square (a whole number of cells), as 0xAARRGGBB
// pixels row after row. Each cell is a tile bevelled as the game draws its
// cells, once a cell is large enough to show a bevel.
std::vector<std::uint32_t> icon_pixels(int size);

}  // namespace driftbox::platform
