/*
 * Sets up the game screen and draws each cell style's sprite on it, capturing it for later cell
 * drawing.
 */
#pragma once

#include <cstdint>

namespace driftbox {

struct Program;

inline constexpr int kStyleCount = 31;
inline constexpr std::uint32_t kStyleColourSeed = 12578816;  // 0xBFF000

void enter_game_screen(Program& program);
void build_style_sprites(Program& program);
void build_style_sprite(Program& program, int style, int red, int green, int blue, int face_entry);

}  // namespace driftbox
