#pragma once

#include <array>
#include <cstdint>

namespace driftbox {

struct Program;

// The captured tile of style v is an image record from element v * cell_area on.
struct SpriteBank {
    static constexpr std::size_t kElements = 20001;
    std::array<std::int16_t, kElements> elements{};
};

inline constexpr int kStyleCount = 31;
inline constexpr std::uint32_t kStyleColourSeed = 12578816;  // 0xBFF000

std::uint32_t palette_colour(int red, int green, int blue);
void enter_game_screen(Program& program);
void enter_text_screen(Program& program);
void build_style_sprites(Program& program);
void build_style_sprite(Program& program, int style, int red, int green, int blue, int face_entry);

}  // namespace driftbox
