// Reads a window dump made by xwd and answers the end-to-end tests' questions
// about it, as the player would see the picture:
//
//   xwd_probe logical DUMP.xwd WIDTH HEIGHT OUT.ppm
//       Finds the 4:3 picture in the window, checks that the bars around it are
//       black, and samples the middle of each of WIDTH x HEIGHT logical pixels
//       into OUT.ppm.
//   xwd_probe pixel PICTURE.ppm X Y          the colour as "R G B"
//   xwd_probe text PICTURE.ppm FONT.psf.gz ROW COLUMN LENGTH
//       Reads 8x16 text cells of a 640x480 picture against the font's glyphs
//       ('?' where a cell shows no glyph).
//   xwd_probe bbox PICTURE.ppm X1 Y1 X2 Y2   "x1 y1 x2 y2" of the non-black
//                                            pixels inside, or "none"
//   xwd_probe count PICTURE.ppm X1 Y1 X2 Y2 R G B
//                                            how many pixels inside are within 1
//                                            of that colour
//   xwd_probe compare A.ppm B.ppm TOLERANCE  the number of pixels that differ
//                                            by more than TOLERANCE; exit 1 if any
//
// Exit 2 on a file it cannot read.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Channels run from 0 to 255 but are kept as int, so that count and compare can subtract them
// without wrapping below zero.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;
};

// Pixels are stored row by row from the top left. A position beyond the last pixel throws, which
// main turns into exit status 2, but x must be below the width: a larger one lands in the next
// row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;
    const Rgb& at(int x, int y) const {
        return pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                         static_cast<std::size_t>(x));
    }
};

std::vector<unsigned char> read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // Stream buffer iterators hand over each byte as it is, whereas formatted reading would skip
    // those that look like white space.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The header and the colour map are read with the high byte first, whatever the order of this
// machine. Each byte is widened before the shift, so the top one cannot overflow a signed int.
std::uint32_t big_endian(const std::vector<unsigned char>& data, std::size_t offset) {
    if (offset + 4 > data.size()) throw std::runtime_error("window dump cut short");
    return std::uint32_t{data[offset]} << 24 | std::uint32_t{data[offset + 1]} << 16 |
           std::uint32_t{data[offset + 2]} << 8 | std::uint32_t{data[offset + 3]};
}

// The number of zero bits below the mask's lowest set bit: 11 for 0xF800 and 5 for 0x07E0. A mask
// of zero gives 0, as the loop would otherwise never end.
int mask_shift(std::uint32_t mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

std::uint16_t big_endian_16(const std::vector<unsigned char>& data, std::size_t offset) {
    if (offset + 2 > data.size()) throw std::runtime_error("window dump cut short");
    return static_cast<std::uint16_t>(data[offset] << 8 | data[offset + 1]);
}

// A ZPixmap of 8, 16, 24 or 32 bits a pixel: TrueColor and DirectColor by
// their masks (5-6-5, 8-8-8, 10-10-10 all widen to 8 bits a channel), the
// other visual classes through the colour map the dump carries.
Picture read_xwd(const std::string& path) {
    const std::vector<unsigned char> data = read_file(path);
    // The header is a row of four-byte numbers and each name's value is its place in it, so
    // kWidth, number 4, is read at byte 16. The names that are not used hold the later ones in
    // place and must stay.
    enum Field {
        kHeaderSize,
        kFileVersion,
        kPixmapFormat,
        kPixmapDepth,
        kWidth,
        kHeight,
        kXOffset,
        kByteOrder,
        kBitmapUnit,
        kBitmapBitOrder,
        kBitmapPad,
        kBitsPerPixel,
        kBytesPerLine,
        kVisualClass,
        kRedMask,
        kGreenMask,
        kBlueMask,
        kBitsPerRgb,
        kColormapEntries,
        kColours,
    };
    constexpr std::uint32_t kTrueColor = 4;
    constexpr std::uint32_t kDirectColor = 5;
    auto field = [&](Field f) { return big_endian(data, static_cast<std::size_t>(f) * 4); };
    // Checked before the rest, since the other fields are read on the footing of version 7 and of
    // format 2, where each pixel's bits lie together.
    if (field(kFileVersion) != 7 || field(kPixmapFormat) != 2) {
        throw std::runtime_error(path + " is not a ZPixmap window dump");
    }
    const std::uint32_t bits = field(kBitsPerPixel);
    if (bits != 32 && bits != 24 && bits != 16 && bits != 8) {
        throw std::runtime_error(path + ": not 8, 16, 24 or 32 bits a pixel");
    }
    const std::uint32_t visual_class = field(kVisualClass);
    const bool by_masks = visual_class == kTrueColor || visual_class == kDirectColor;
    // Colour map entries: pixel (4 bytes), red, green, blue (2 each), flags, pad.
    const std::size_t colour_map = field(kHeaderSize);
    std::vector<Rgb> colours;
    if (!by_masks) {
        // One place for each value of an 8-bit pixel. Entries name their own pixel and need not
        // come in order; values that no entry names stay black, and entries above 255 are passed
        // over.
        colours.resize(256);
        for (std::size_t i = 0; i < field(kColours); ++i) {
            const std::size_t at = colour_map + 12 * i;
            const std::uint32_t pixel = big_endian(data, at);
            if (pixel < colours.size()) {
                // The map holds 16 bits a channel and only the upper byte is kept, so 0xFFFF
                // becomes 255.
                colours[pixel] = {big_endian_16(data, at + 4) >> 8,
                                  big_endian_16(data, at + 6) >> 8,
                                  big_endian_16(data, at + 8) >> 8};
            }
        }
    }
    Picture picture;
    picture.width = static_cast<int>(field(kWidth));
    picture.height = static_cast<int>(field(kHeight));
    // The pixels follow the colour map, whose 12-byte entries must be stepped over even when the
    // masks are used and the map is not read. With a header of 104 bytes and 256 entries they
    // start at 104 + 3072 = 3176.
    const std::size_t start = colour_map + 12 * std::size_t{field(kColours)};
    // A line may be padded at its end, so rows are this far apart, not width times bytes.
    const std::size_t line = field(kBytesPerLine);
    const std::size_t bytes = bits / 8;
    const bool msb_first = field(kByteOrder) == 1;
    const std::uint32_t masks[3] = {field(kRedMask), field(kGreenMask), field(kBlueMask)};
    // Tested once for the whole picture, since the loop below indexes the data without a check of
    // its own. This counts on a line being long enough for the picture's width.
    if (start + line * static_cast<std::size_t>(picture.height) > data.size()) {
        throw std::runtime_error(path + ": window dump cut short");
    }
    picture.pixels.reserve(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            const std::size_t at =
                start + static_cast<std::size_t>(y) * line + static_cast<std::size_t>(x) * bytes;
            std::uint32_t value = 0;
            for (std::size_t i = 0; i < bytes; ++i) {
                const std::uint32_t byte = data[at + i];
                // Puts the bytes together in the order the dump declares: 11 22 33 becomes
                // 0x112233 with the high byte first and 0x332211 otherwise.
                value |= msb_first ? byte << (8 * (bytes - 1 - i)) : byte << (8 * i);
            }
            if (!by_masks) {
                picture.pixels.push_back(colours.at(value & 0xff));
                continue;
            }
            int channel[3];
            for (int c = 0; c < 3; ++c) {
                const std::uint32_t m = masks[c];
                // The channel's largest value, 31 for a 5-bit mask. Adding half of it before
                // dividing rounds to the nearest level: 16 of 31 becomes (4080 + 15) / 31 = 132,
                // and 31 becomes 255.
                const std::uint32_t top = m >> mask_shift(m);
                // To the nearest 8-bit level.
                channel[c] =
                    static_cast<int>((((value & m) >> mask_shift(m)) * 255 + top / 2) / top);
            }
            picture.pixels.push_back({channel[0], channel[1], channel[2]});
        }
    }
    return picture;
}

Picture read_ppm(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maximum = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> maximum;
    // Exactly one white space byte parts the header from the pixels. Skipping more would swallow
    // pixel bytes that happen to look like white space.
    in.get();
    // Takes the plain form that write_ppm produces; a header with a comment line fails here,
    // because a number is expected in its place.
    if (!in || magic != "P6" || maximum != 255) throw std::runtime_error("cannot read " + path);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (Rgb& pixel : picture.pixels) {
        pixel.r = in.get();
        pixel.g = in.get();
        pixel.b = in.get();
    }
    // One check after the loop is enough: a read past the end marks the stream as failed, and it
    // stays so.
    if (!in) throw std::runtime_error(path + " is cut short");
    return picture;
}

void write_ppm(const Picture& picture, const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    out << "P6\n" << picture.width << ' ' << picture.height << "\n255\n";
    for (const Rgb& pixel : picture.pixels) {
        out.put(static_cast<char>(pixel.r));
        out.put(static_cast<char>(pixel.g));
        out.put(static_cast<char>(pixel.b));
    }
    if (!out) throw std::runtime_error("cannot write " + path);
}

// Exact, with no tolerance: a level of 1 in one channel already counts as lit.
bool black(const Rgb& pixel) {
    return pixel.r == 0 && pixel.g == 0 && pixel.b == 0;
}

// The largest 4:3 rectangle in the window, centred. Worked out here from the
// window's size, not taken from the program.
int logical(const std::vector<std::string>& args) {
    const Picture window = read_xwd(args.at(0));
    const int width = std::stoi(args.at(1));
    const int height = std::stoi(args.at(2));
    // Starts from the full width and falls back to the full height if that is too tall; the added
    // 2 and 1 round to the nearest pixel. A 1920x1080 window would need 1440 lines, so the height
    // stays 1080, the width becomes 1440 and the bars are 240 wide.
    int area_w = window.width;
    int area_h = (window.width * 3 + 2) / 4;
    if (area_h > window.height) {
        area_h = window.height;
        area_w = (window.height * 4 + 1) / 3;
    }
    const int area_x = (window.width - area_w) / 2;
    const int area_y = (window.height - area_h) / 2;
    std::cout << "window " << window.width << 'x' << window.height << ", picture " << area_w << 'x'
              << area_h << " at " << area_x << ',' << area_y << '\n';
    // A picture that is not kept at 4:3 spills into the bars. One pixel next
    // to the picture is left to rounding.
    for (int y = 0; y < window.height; ++y) {
        for (int x = 0; x < window.width; ++x) {
            // Both ends of the range are one pixel wider than the picture, since area_x + area_w
            // is already the first column to its right.
            const bool inside =
                x >= area_x - 1 && x <= area_x + area_w && y >= area_y - 1 && y <= area_y + area_h;
            if (!inside && !black(window.at(x, y))) {
                std::cout << "the bar at " << x << ',' << y << " is not black\n";
                // Ends before OUT.ppm is written, so a failed check leaves no new picture behind.
                return 1;
            }
        }
    }
    Picture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Half a pixel is added before scaling, to hit the middle of the enlarged pixel and
            // not its blended edge. At 1440 window pixels for 640 logical ones, pixel 0 is sampled
            // at 1.125, that is column 1.
            const int wx = area_x + static_cast<int>((x + 0.5) * area_w / width);
            const int wy = area_y + static_cast<int>((y + 0.5) * area_h / height);
            picture.pixels.push_back(window.at(wx, wy));
        }
    }
    write_ppm(picture, args.at(3));
    return 0;
}

int pixel(const std::vector<std::string>& args) {
    const Picture picture = read_ppm(args.at(0));
    // X and Y count from 0, unlike the rows and columns of the text command.
    const Rgb& p = picture.at(std::stoi(args.at(1)), std::stoi(args.at(2)));
    std::cout << p.r << ' ' << p.g << ' ' << p.b << '\n';
    return 0;
}

// An 8x16 PC Screen Font, gzipped, as Debian ships console fonts: glyphs for
// the printable ASCII characters, found through the font's Unicode table.
std::array<std::array<std::uint8_t, 16>, 128> read_font(const std::string& path) {
    // zlib also reads a file that is not compressed through the same call, so an unpacked font
    // works too.
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) throw std::runtime_error("cannot read " + path);
    std::vector<unsigned char> data;
    unsigned char buffer[4096];
    int got = 0;
    // gzread gives 0 at the end and a negative number on an error, and either ends the loop. Data
    // that came out too short is noticed below, by the format tests or by at().
    while ((got = gzread(file, buffer, sizeof buffer)) > 0)
        data.insert(data.end(), buffer, buffer + got);
    gzclose(file);
    auto le32 = [&](std::size_t at) {
        return std::uint32_t{data.at(at)} | std::uint32_t{data.at(at + 1)} << 8 |
               std::uint32_t{data.at(at + 2)} << 16 | std::uint32_t{data.at(at + 3)} << 24;
    };
    std::size_t glyph_offset = 0;
    std::size_t glyph_count = 0;
    // -1 marks a character for which the font's table has named no glyph.
    std::vector<int> glyph_of(128, -1);
    // The older PSF format: two magic bytes, a mode byte and the glyph height, with a fixed width
    // of 8. Bit 0 of the mode doubles the glyphs to 512 and bit 1 says that a Unicode table
    // follows them.
    if (data.size() >= 4 && data[0] == 0x36 && data[1] == 0x04 && data[3] == 16) {
        glyph_offset = 4;
        glyph_count = (data[2] & 1) ? 512 : 256;
        std::size_t at = glyph_offset + glyph_count * 16;
        for (std::size_t glyph = 0; (data[2] & 2) && glyph < glyph_count; ++glyph) {
            bool sequence = false;
            // Each glyph has a list of 16-bit values, low byte first, that ends with 0xFFFF. After
            // 0xFFFE come sequences of several characters, which do not stand for one character
            // alone and are skipped. If two glyphs claim a character, the first keeps it.
            for (; at + 1 < data.size(); at += 2) {
                const unsigned value = data[at] | data[at + 1] << 8;
                if (value == 0xFFFF) break;
                if (value == 0xFFFE) sequence = true;
                if (!sequence && value < 128 && glyph_of[value] < 0)
                    glyph_of[value] = static_cast<int>(glyph);
            }
            // Steps over the end mark, so that the next glyph's list starts at its first value.
            at += 2;
        }
    } else if (data.size() >= 32 && le32(0) == 0x864ab572u && le32(24) == 16 && le32(28) == 8) {
        // The newer PSF format keeps its sizes in the header: the glyphs start where the header
        // ends. No table is read for it, so each character's own code serves as its glyph number
        // below.
        glyph_offset = le32(8);
        glyph_count = le32(16);
    } else {
        throw std::runtime_error(path + " is not an 8x16 PSF font");
    }
    std::array<std::array<std::uint8_t, 16>, 128> glyphs{};
    for (std::size_t c = 32; c < 127; ++c) {
        // The code itself is the fallback: without a table entry, 'A' is taken from glyph 65.
        const std::size_t glyph = glyph_of[c] >= 0 ? static_cast<std::size_t>(glyph_of[c]) : c;
        for (std::size_t row = 0; row < 16; ++row)
            glyphs[c][row] = data.at(glyph_offset + glyph * 16 + row);
    }
    return glyphs;
}

int text(const std::vector<std::string>& args) {
    const Picture picture = read_ppm(args.at(0));
    const auto glyphs = read_font(args.at(1));
    const int row = std::stoi(args.at(2));
    const int column = std::stoi(args.at(3));
    const int length = std::stoi(args.at(4));
    std::string line;
    for (int i = 0; i < length; ++i) {
        // Rows and columns count from 1, so row 30, column 3 has its top left pixel at 16,464.
        const int left = (column - 1 + i) * 8;
        const int top = (row - 1) * 16;
        char found = '?';
        // The search stops at the first glyph that fits, beginning with the space. A real question
        // mark leaves the result at '?', so the loop runs on, but the answer is the same.
        for (int c = 32; c < 127 && found == '?'; ++c) {
            bool same = true;
            for (int y = 0; y < 16 && same; ++y) {
                for (int x = 0; x < 8 && same; ++x) {
                    // Bit 0x80 is the leftmost pixel of a glyph's row. Anything that is not black
                    // counts as ink, so the colour of the text does not matter, but its background
                    // has to be black.
                    const bool inked =
                        (glyphs.at(static_cast<std::size_t>(c))[y] & (0x80 >> x)) != 0;
                    same = inked == !black(picture.at(left + x, top + y));
                }
            }
            if (same) found = static_cast<char>(c);
        }
        line += found;
    }
    std::cout << line << '\n';
    return 0;
}

int bbox(const std::vector<std::string>& args) {
    const Picture picture = read_ppm(args.at(0));
    const int x1 = std::stoi(args.at(1));
    const int y1 = std::stoi(args.at(2));
    const int x2 = std::stoi(args.at(3));
    const int y2 = std::stoi(args.at(4));
    // The box starts inside out, each edge just beyond the opposite side of the area. The first
    // lit pixel therefore sets all four, and if none is found, right stays below left.
    int left = x2 + 1, top = y2 + 1, right = x1 - 1, bottom = y1 - 1;
    for (int y = y1; y <= y2; ++y) {
        for (int x = x1; x <= x2; ++x) {
            if (black(picture.at(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left) {
        std::cout << "none\n";
    } else {
        std::cout << left << ' ' << top << ' ' << right << ' ' << bottom << '\n';
    }
    return 0;
}

int count(const std::vector<std::string>& args) {
    const Picture picture = read_ppm(args.at(0));
    const Rgb wanted{std::stoi(args.at(5)), std::stoi(args.at(6)), std::stoi(args.at(7))};
    int found = 0;
    // Both corners belong to the area, so the same X and Y given twice examine one pixel.
    for (int y = std::stoi(args.at(2)); y <= std::stoi(args.at(4)); ++y) {
        for (int x = std::stoi(args.at(1)); x <= std::stoi(args.at(3)); ++x) {
            const Rgb& p = picture.at(x, y);
            // Each channel may be off by one level, which leaves room for rounding when colours
            // are widened to 8 bits.
            if (std::abs(p.r - wanted.r) <= 1 && std::abs(p.g - wanted.g) <= 1 &&
                std::abs(p.b - wanted.b) <= 1) {
                ++found;
            }
        }
    }
    std::cout << found << '\n';
    return 0;
}

int compare(const std::vector<std::string>& args) {
    const Picture a = read_ppm(args.at(0));
    const Picture b = read_ppm(args.at(1));
    const int tolerance = std::stoi(args.at(2));
    // Pictures of different sizes count as different, with status 1; 2 is kept for input that
    // cannot be read.
    if (a.width != b.width || a.height != b.height) {
        std::cout << "sizes differ\n";
        return 1;
    }
    int differing = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i) {
        const Rgb& p = a.pixels[i];
        const Rgb& q = b.pixels[i];
        // A pixel counts once, however many of its channels are off. A difference equal to the
        // tolerance still passes: with 2, the levels 10 and 12 are the same.
        if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
            std::abs(p.b - q.b) > tolerance) {
            ++differing;
        }
    }
    std::cout << differing << '\n';
    return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: xwd_probe logical|pixel|text|bbox|count|compare ...\n";
        return 2;
    }
    const std::string command = argv[1];
    // Leaves out the program's name and the command, so that args.at(0) is the command's first
    // operand. The check on argc above keeps argv + 2 within the array.
    const std::vector<std::string> args(argv + 2, argv + argc);
    // The commands fetch their operands with at() and std::stoi, which throw when one is missing
    // or is not a number. Such calls end here with a message and status 2, like an unreadable
    // file.
    try {
        if (command == "logical") return logical(args);
        if (command == "pixel") return pixel(args);
        if (command == "text") return text(args);
        if (command == "bbox") return bbox(args);
        if (command == "count") return count(args);
        if (command == "compare") return compare(args);
        std::cerr << "xwd_probe: unknown command '" << command << "'\n";
    } catch (const std::exception& problem) {
        std::cerr << "xwd_probe: " << problem.what() << '\n';
    }
    // Reached after an unknown command or an exception; otherwise a command's own status has been
    // returned already.
    return 2;
}
