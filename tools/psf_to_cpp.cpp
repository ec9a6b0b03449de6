// Build-time tool: turns an 8x16 PC Screen Font (PSF1 or PSF2, with or without
// a Unicode table) into the C++ glyph table of the program's 8x16 text.
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

struct Font {
    std::size_t glyph_count = 0;
    std::size_t glyph_bytes = 0;
    std::size_t height = 0;
    std::size_t width = 0;
    std::size_t glyph_offset = 0;
    std::map<std::uint32_t, std::size_t> glyph_of;  // code point -> glyph
};

std::uint32_t le32(const std::vector<unsigned char>& d, std::size_t at) {
    return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

bool parse(const std::vector<unsigned char>& data, Font& font, std::string& error) {
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04) {
        const unsigned mode = data[2];
        font.glyph_count = (mode & 1) ? 512 : 256;
        font.glyph_bytes = data[3];
        font.height = data[3];
        font.width = 8;
        font.glyph_offset = 4;
        std::size_t at = 4 + font.glyph_count * font.glyph_bytes;
        if (at > data.size()) return error = "truncated PSF1 glyphs", false;
        if (mode & 2) {
            for (std::size_t glyph = 0; glyph < font.glyph_count && at + 1 < data.size(); ++glyph) {
                bool in_sequence = false;
                while (at + 1 < data.size()) {
                    const unsigned value = data[at] | data[at + 1] << 8;
                    at += 2;
                    if (value == 0xFFFF) break;
                    if (value == 0xFFFE) in_sequence = true;
                    if (!in_sequence) font.glyph_of.emplace(value, glyph);
                }
            }
        }
        return true;
    }
    if (data.size() >= 32 && le32(data, 0) == 0x864ab572u) {
        const std::uint32_t header_size = le32(data, 8);
        const std::uint32_t flags = le32(data, 12);
        font.glyph_count = le32(data, 16);
        font.glyph_bytes = le32(data, 20);
        font.height = le32(data, 24);
        font.width = le32(data, 28);
        font.glyph_offset = header_size;
        std::size_t at = header_size + font.glyph_count * font.glyph_bytes;
        if (at > data.size()) return error = "truncated PSF2 glyphs", false;
        if (flags & 1) {
            for (std::size_t glyph = 0; glyph < font.glyph_count && at < data.size(); ++glyph) {
                bool in_sequence = false;
                while (at < data.size() && data[at] != 0xFF) {
                    if (data[at] == 0xFE) {
                        in_sequence = true;
                        ++at;
                        continue;
                    }
                    // Decode one UTF-8 code point.
                    std::uint32_t cp = data[at];
                    int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
                    cp &= extra == 3 ? 0x07 : extra == 2 ? 0x0F : extra == 1 ? 0x1F : 0x7F;
                    ++at;
                    for (; extra > 0 && at < data.size(); --extra, ++at)
                        cp = cp << 6 | (data[at] & 0x3F);
                    if (!in_sequence) font.glyph_of.emplace(cp, glyph);
                }
                ++at;
            }
        }
        return true;
    }
    return error = "not a PSF font", false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: psf_to_cpp FONT.psf OUTPUT.cpp\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    Font font;
    std::string error;
    if (data.empty() || !parse(data, font, error)) {
        std::fprintf(stderr, "psf_to_cpp: %s: %s\n", argv[1],
                     data.empty() ? "cannot read" : error.c_str());
        return 1;
    }
    if (font.width != 8 || font.height != 16) {
        std::fprintf(stderr, "psf_to_cpp: %s: need an 8x16 font, found %zux%zu\n", argv[1],
                     font.width, font.height);
        return 1;
    }
    std::array<std::array<unsigned, 16>, 256> glyphs{};
    for (unsigned c = 32; c < 127; ++c) {
        std::size_t glyph = c;
        if (!font.glyph_of.empty()) {
            auto found = font.glyph_of.find(c);
            if (found == font.glyph_of.end()) {
                std::fprintf(stderr, "psf_to_cpp: %s has no glyph for '%c'\n", argv[1], c);
                return 1;
            }
            glyph = found->second;
        }
        for (std::size_t row = 0; row < 16; ++row) {
            glyphs[c][row] = data[font.glyph_offset + glyph * font.glyph_bytes + row];
        }
    }
    std::ofstream out(argv[2]);
    out << "// Generated at build time from " << argv[1] << "; do not edit.\n"
        << "#include \"machine/fonts/fonts.h\"\n\n"
        << "namespace driftbox::platform::fonts {\n\nnamespace {\n"
        << "const std::uint8_t kGlyphs[256][16] = {\n";
    for (const auto& glyph : glyphs) {
        out << "    {";
        for (std::size_t row = 0; row < 16; ++row) out << (row ? ", " : "") << glyph[row];
        out << "},\n";
    }
    out << "};\n}  // namespace\n\n"
        << "const std::uint8_t* glyph_8x16(unsigned char character) { return kGlyphs[character]; "
           "}\n\n"
        << "}  // namespace driftbox::platform::fonts\n";
    return out ? 0 : 1;
}
