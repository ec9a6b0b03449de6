// Placeholder until the 8x8 glyph set is drawn: every character is blank.
#include "platform/fonts/fonts.h"

namespace driftbox::platform::fonts {

const std::uint8_t* glyph_8x8(unsigned char) {
    static const std::uint8_t kBlank[8] = {};
    return kBlank;
}

}  // namespace driftbox::platform::fonts
