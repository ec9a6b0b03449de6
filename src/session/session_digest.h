#pragma once

#include <cstdint>

#include "machine/tone.h"
#include "machine/vga_display.h"

namespace driftbox::platform {

// 64-bit FNV-1a over the screen as it shows: mode, palette indices and palette.
std::uint64_t screen_digest(const VgaDisplay& display);

// The tones played so far, as a count and a running 64-bit FNV-1a of each
// tone's frequency, length, start, end and whether it follows the one before.
class ToneDigest {
  public:
    void add(const Tone& tone);
    std::uint64_t count() const { return count_; }
    std::uint64_t value() const { return value_; }

  private:
    std::uint64_t count_ = 0;
    std::uint64_t value_ = 14695981039346656037ull;
};

}  // namespace driftbox::platform
