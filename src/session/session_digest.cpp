/*
 * Reduces the screen and the tones played to 64-bit hashes, so two runs can be compared without
 * keeping either. A screen is hashed afresh at each call, while a ToneDigest carries its hash on
 * from tone to tone. The order and width of the fields mixed in are part of the result: changing
 * them breaks the match with digests already recorded.
 */
#include "session/session_digest.h"

#include <cstring>

namespace driftbox::platform {

namespace {

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void mix_byte(std::uint64_t& hash, std::uint8_t byte) {
    hash = (hash ^ byte) * kFnvPrime;
}

// Low byte first, so the digest is the same on every machine.
void mix_word(std::uint64_t& hash, std::uint64_t word) {
    for (int i = 0; i < 8; ++i) mix_byte(hash, static_cast<std::uint8_t>(word >> (8 * i)));
}

// The exact bits are hashed, so the smallest difference in a double shows, even 0.0 against -0.0.
std::uint64_t bits_of(double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace

std::uint64_t screen_digest(const VgaDisplay& display) {
    std::uint64_t hash = kFnvBasis;
    mix_word(hash, static_cast<std::uint64_t>(display.mode().number));
    const std::uint8_t* pixels = display.pixels();
    const auto count =
        static_cast<std::size_t>(display.width()) * static_cast<std::size_t>(display.height());
    for (std::size_t i = 0; i < count; ++i) mix_byte(hash, pixels[i]);
    for (const Rgb6& colour : display.palette()) {
        mix_byte(hash, colour.red);
        mix_byte(hash, colour.green);
        mix_byte(hash, colour.blue);
    }
    return hash;
}

void ToneDigest::add(const Tone& tone) {
    ++count_;
    mix_word(value_, bits_of(tone.frequency));
    mix_word(value_, bits_of(tone.length_ticks));
    mix_word(value_, static_cast<std::uint64_t>(tone.start));
    mix_word(value_, static_cast<std::uint64_t>(tone.end));
    mix_byte(value_, tone.follows_previous ? 1 : 0);
}

}  // namespace driftbox::platform
