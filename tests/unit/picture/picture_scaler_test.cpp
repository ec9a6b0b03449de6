/*
 * Draws small indexed pictures into windows held in memory and checks the resulting words against
 * values worked out by hand or against a whole redraw by a fresh scaler. Source supplies the
 * indices and palette, Window the padded rows, and draw_whole joins the two through a scaler with
 * no past. The tests of partial redraws instead keep one scaler and one window over several calls,
 * because the scaler carries state from draw to draw; there a full draw has to come first, and
 * each later call names the source pixels that changed since.
 */
#include "picture/picture_scaler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace driftbox::platform {
namespace {

// Also serves as the opaque alpha byte: expected colours are built by OR-ing their channels into
// it.
constexpr std::uint32_t kBlack = 0xff000000u;
constexpr std::uint32_t kWhite = 0xffffffffu;

struct Source {
    Source(int w, int h, std::uint8_t fill = 0)
        : width(w), height(h), indices(static_cast<std::size_t>(w * h), fill) {}
    // Coordinates are not checked here or in at(): x == width would land on the first pixel of the
    // next row.
    void set(int x, int y, std::uint8_t index) {
        indices[static_cast<std::size_t>(y * width + x)] = index;
    }
    std::uint8_t at(int x, int y) const { return indices[static_cast<std::size_t>(y * width + x)]; }
    // The result points into this object, so the Source must outlive the draw. The tests call it
    // anew for each draw, since assigning another Source may move the indices.
    SourcePicture picture() const { return {indices.data(), width, height, &palette}; }

    int width;
    int height;
    std::vector<std::uint8_t> indices;
    std::array<Rgb6, 256> palette = default_palette();
};

// Rows are padded past the window's width, as a surface's pitch may be; the
// padding must never be written.
struct Window {
    static constexpr int kPadding = 7;
    // Its top byte is 0x12 while picture words are opaque, 0xff, so a picture colour written into
    // the padding cannot pass for it.
    static constexpr std::uint32_t kUntouched = 0x12345678u;

    Window(int w, int h)
        : width(w), height(h), pixels(static_cast<std::size_t>((w + kPadding) * h), kUntouched) {}
    // The last value is the distance between rows in pixels, not bytes: 1287 for a window 1280
    // wide.
    PixelTarget target() { return {pixels.data(), width, height, width + kPadding}; }
    std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y * (width + kPadding) + x)];
    }
    // Covers top up to but not including bottom, and stops at the width, so padding_untouched()
    // still holds after a fill.
    void fill_rows(int top, int bottom, std::uint32_t value) {
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<std::size_t>(y * (width + kPadding) + x)] = value;
            }
        }
    }
    bool padding_untouched() const {
        for (int y = 0; y < height; ++y) {
            for (int x = width; x < width + kPadding; ++x) {
                if (pixels[static_cast<std::size_t>(y * (width + kPadding) + x)] != kUntouched) {
                    return false;
                }
            }
        }
        return true;
    }
    // Compares the visible pixels only. The other window must have at least this one's size, as
    // at() does not check its range.
    bool same_picture(const Window& other) const {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) != other.at(x, y)) return false;
            }
        }
        return true;
    }

    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

// The reference the other tests compare with: a new scaler has nothing cached, so its picture
// depends on the source and the window size alone.
Window draw_whole(const Source& source, int width, int height) {
    Window window(width, height);
    PictureScaler scaler;
    scaler.draw(source.picture(), {0, 0, source.width, source.height}, window.target());
    return window;
}

// The sixteen standard colours use only the 6-bit levels 0, 21, 42 and 63.
std::uint32_t standard_colour(const Rgb6& c) {
    // Dividing first is exact for these four levels, 42 / 21 * 85 = 170, but not for others: 20
    // would give 0. Use it only with the standard colours.
    auto level = [](int v) -> std::uint32_t { return static_cast<std::uint32_t>(v / 21 * 85); };
    return kBlack | level(c.red) << 16 | level(c.green) << 8 | level(c.blue);
}

// One step right adds 7 and one step down adds 13, neither a multiple of 16, so direct neighbours
// always have different indices and each seam shows. Indices stay within 0 to 15, the colours
// standard_colour() can convert.
Source patterned(int width, int height) {
    Source source(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            source.set(x, y, static_cast<std::uint8_t>((x * 7 + y * 13) % 16));
    }
    return source;
}

TEST(PictureScaler, PaletteComponentsWidenAsVTimes255Over63) {
    struct Case {
        std::uint8_t six_bit;
        std::uint32_t eight_bit;
    };
    // 32 * 255 / 63 is 129.5 and 36 gives 145.7, so a division that cuts off instead of rounding
    // would be caught here.
    const Case cases[] = {{0, 0},    {1, 4},    {21, 85},  {27, 109},
                          {32, 130}, {36, 146}, {42, 170}, {63, 255}};
    // The same size as the window, so that one source pixel is one window pixel and no blending
    // disturbs the values.
    Source source(640, 480);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::uint8_t v = cases[i].six_bit;
        source.palette[i + 1] = {v, static_cast<std::uint8_t>(63 - v), v};
        source.set(static_cast<int>(i), 0, static_cast<std::uint8_t>(i + 1));
    }
    const Window window = draw_whole(source, 640, 480);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::uint32_t v = cases[i].eight_bit;
        // Exact because 255 * v / 63 reduces to 85 * v / 21, which can never end in a half: v and
        // its inverse round in opposite directions and still add up to 255.
        const std::uint32_t inverse = 255 - v;  // 63 - v widens to 255 - the widened v
        EXPECT_EQ(window.at(static_cast<int>(i), 0), kBlack | v << 16 | inverse << 8 | v)
            << int{cases[i].six_bit};
    }
}

TEST(PictureScaler, PictureIsTheLargestCentred4By3Area) {
    struct Case {
        int window_width, window_height;
        int x, y, width, height;
    };
    // At 1920x1080 the height decides: 1080 * 4 / 3 = 1440, and the 480 columns left over make two
    // bars of 240. When the rest is odd the smaller half comes first: 100x100 leaves 25 rows, 12
    // of them above, and 641x480 leaves its one spare column on the right.
    const Case cases[] = {
        {1280, 960, 0, 0, 1280, 960},     {640, 480, 0, 0, 640, 480},
        {1920, 1080, 240, 0, 1440, 1080}, {1600, 960, 160, 0, 1280, 960},
        {1280, 1200, 0, 120, 1280, 960},  {100, 100, 0, 12, 100, 75},
        {641, 480, 0, 0, 640, 480},
    };
    for (const Case& c : cases) {
        const PictureArea area = picture_area(c.window_width, c.window_height);
        EXPECT_EQ(area.x, c.x) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(area.y, c.y) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(area.width, c.width) << c.window_width << "x" << c.window_height;
        EXPECT_EQ(area.height, c.height) << c.window_width << "x" << c.window_height;
    }
}

TEST(PictureScaler, InsideALogicalPixelEveryWindowPixelIsExactlyItsColour) {
    struct Case {
        int source_width, source_height, window_width, window_height;
    };
    const Case cases[] = {
        {320, 200, 1280, 960},  {640, 480, 1280, 960}, {320, 200, 1920, 1080},
        {640, 480, 1920, 1080}, {320, 200, 1000, 700}, {640, 480, 800, 600},
        {640, 400, 1280, 960},
    };
    for (const Case& c : cases) {
        const Source source = patterned(c.source_width, c.source_height);
        const Window window = draw_whole(source, c.window_width, c.window_height);
        const PictureArea area = picture_area(c.window_width, c.window_height);
        // A window pixel lies inside logical pixel s when both its edges do.
        auto inside = [](int pixel, int source_size, int area_size, int& logical) {
            // Cross-multiplied to stay in whole numbers. With 640 columns on 800, pixel 0 is
            // inside (640 <= 800), pixel 1 is not (1280 > 800) as it straddles columns 0 and 1,
            // and pixel 4 is inside column 3 (3200 <= 3200).
            logical = pixel * source_size / area_size;
            return (pixel + 1) * source_size <= (logical + 1) * area_size;
        };
        int checked = 0;
        int wrong = 0;
        for (int y = 0; y < area.height; ++y) {
            int sy = 0;
            // Pixels across a seam hold a mix of colours, which ASeamMixesEveryChannelByOneWeight
            // checks.
            if (!inside(y, source.height, area.height, sy)) continue;
            for (int x = 0; x < area.width; ++x) {
                int sx = 0;
                if (!inside(x, source.width, area.width, sx)) continue;
                ++checked;
                const Rgb6 colour = source.palette[source.at(sx, sy)];
                // Counted rather than asserted one by one, so a broken scaler gives one message a
                // case and not a million.
                if (window.at(area.x + x, area.y + y) != standard_colour(colour)) ++wrong;
            }
        }
        const std::string name =
            std::to_string(c.source_width) + "x" + std::to_string(c.source_height) + " in " +
            std::to_string(c.window_width) + "x" + std::to_string(c.window_height);
        EXPECT_EQ(wrong, 0) << name;
        // Not vacuous: even at 1.25 window pixels a logical one, 2 of 5 rows
        // and columns lie inside.
        EXPECT_GT(checked, area.width * area.height / 8) << name;
        EXPECT_TRUE(window.padding_untouched()) << name;
    }
}

TEST(PictureScaler, At1280By960LowResolutionPixelsAre4WideAnd4Point8High) {
    // 640x480 pixels are 2x2 squares, 320x200 ones are whole columns of 4.
    {
        const Source source = patterned(640, 480);
        const Window window = draw_whole(source, 1280, 960);
        // 479 * 2 + 1 is 959, the last window row; with x = 1279 it reaches the far corner.
        for (int y : {0, 1, 479 * 2 + 1}) {
            for (int x : {0, 1, 2, 3, 1279}) {
                const Rgb6 colour = source.palette[source.at(x / 2, y / 2)];
                EXPECT_EQ(window.at(x, y), standard_colour(colour)) << x << "," << y;
            }
        }
    }
    // Each row of the 320x200 picture is lit alone: it must cover 4.8 window
    // rows, and every fifth row the same rows shifted by 24, so no row looks
    // thicker than another.
    Source source(320, 200);
    // Gives, for each window row, the share of it that the lit row covers. White on black makes a
    // blended byte proportional to its weight, so one channel is enough; the row is lit over its
    // full width, so any column would serve as well as 641.
    auto profile = [&](int lit_row) {
        std::fill(source.indices.begin(), source.indices.end(), 0);
        for (int x = 0; x < 320; ++x) source.set(x, lit_row, 15);
        const Window window = draw_whole(source, 1280, 960);
        std::vector<double> coverage(960);
        for (int y = 0; y < 960; ++y)
            coverage[static_cast<std::size_t>(y)] = (window.at(641, y) & 0xff) / 255.0;
        return coverage;
    };
    std::vector<std::vector<double>> profiles;
    // Rows 0 to 9 are two periods of five for the shift check below; the three further rows only
    // have their total checked.
    for (int row = 0; row < 10; ++row) profiles.push_back(profile(row));
    for (int row : {100, 198, 199}) profiles.push_back(profile(row));
    for (const std::vector<double>& coverage : profiles) {
        double total = 0;
        for (double c : coverage) total += c;
        // Partly covered rows hold rounded bytes, so the sum comes near 4.8 and not exactly to it.
        EXPECT_NEAR(total, 4.8, 0.05);
    }
    // Five source rows fill exactly 5 * 4.8 = 24 window rows, so the seams fall at the same
    // fractions again and the values must be equal, not merely close.
    for (std::size_t row = 0; row < 5; ++row) {
        for (std::size_t y = 0; y + 24 < 960; ++y) {
            ASSERT_EQ(profiles[row][y], profiles[row + 5][y + 24]) << row << " " << y;
        }
    }
}

TEST(PictureScaler, BarsBesideAndAboveThePictureAreBlack) {
    struct Case {
        int window_width, window_height;
    };
    // One colour all over: blending white with white stays white, so even the outermost picture
    // pixels must be exactly kWhite and an edge off by one is seen.
    const Source source(320, 200, 15);
    for (const Case& c : {Case{1600, 960}, Case{1280, 1200}}) {
        Window window(c.window_width, c.window_height);
        // Neither black nor white, so a bar or picture pixel that is left out counts as wrong.
        window.fill_rows(0, c.window_height, 0xff336699u);  // whatever was there before
        PictureScaler scaler;
        scaler.draw(source.picture(), {0, 0, 320, 200}, window.target());
        const PictureArea area = picture_area(c.window_width, c.window_height);
        int wrong = 0;
        for (int y = 0; y < c.window_height; ++y) {
            for (int x = 0; x < c.window_width; ++x) {
                const bool in_picture = x >= area.x && x < area.x + area.width && y >= area.y &&
                                        y < area.y + area.height;
                if (window.at(x, y) != (in_picture ? kWhite : kBlack)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.window_width << "x" << c.window_height;
        EXPECT_TRUE(window.padding_untouched());
    }
}

TEST(PictureScaler, AChangeRedrawsOnlyTheWindowPixelsItReaches) {
    struct Case {
        PixelRect changed;  // source pixels
        PixelRect reached;  // window pixels, the blended seams around included
    };
    // 320x200 in 1280x960: a column is 4 window pixels, a row 4.8 (rows 51..53
    // cover window rows 244.8 to 259.2).
    const Case cases[] = {
        {{0, 51, 320, 54}, {0, 244, 1280, 260}},
        {{100, 51, 114, 54}, {400, 244, 456, 260}},
        {{0, 0, 1, 1}, {0, 0, 4, 5}},
        {{319, 199, 320, 200}, {1276, 955, 1280, 960}},
    };
    for (const Case& c : cases) {
        Source source = patterned(320, 200);
        Window window(1280, 960);
        PictureScaler scaler;
        // Needed before a partial draw: a new scaler has drawn nothing yet and has to fill the
        // whole window.
        EXPECT_EQ(scaler.draw(source.picture(), {0, 0, 320, 200}, window.target()),
                  (PixelRect{0, 0, 1280, 960}));
        for (int y = c.changed.top; y < c.changed.bottom; ++y) {
            for (int x = c.changed.left; x < c.changed.right; ++x) source.set(x, y, 9);
        }
        constexpr std::uint32_t kPoison = 0xffabcdefu;
        // Painted without telling the scaler, which goes on taking the window for its own last
        // picture. What it leaves alone therefore stays poison.
        window.fill_rows(0, 960, kPoison);
        const PixelRect written = scaler.draw(source.picture(), c.changed, window.target());
        EXPECT_EQ(written, c.reached) << c.changed.left << "," << c.changed.top;

        // Inside, the picture is the one a whole redraw gives; outside nothing
        // was touched.
        const Window expected = draw_whole(source, 1280, 960);
        int wrong = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 1280; ++x) {
                const bool inside = x >= c.reached.left && x < c.reached.right &&
                                    y >= c.reached.top && y < c.reached.bottom;
                if (window.at(x, y) != (inside ? expected.at(x, y) : kPoison)) ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << c.changed.left << "," << c.changed.top;
        EXPECT_TRUE(window.padding_untouched());
        // With the same palette and sizes and nothing reported as changed, there is nothing to
        // write.
        EXPECT_TRUE(scaler.draw(source.picture(), {}, window.target()).empty());
    }
}

TEST(PictureScaler, ChangesDrawnOneAfterAnotherAddUpToTheWholePicture) {
    // A cached row scaled across must keep the columns that did not change.
    Source source = patterned(320, 200);
    Window window(1000, 700);
    PictureScaler scaler;
    scaler.draw(source.picture(), {0, 0, 320, 200}, window.target());
    // The second rectangle overlaps the first in columns 30 to 39 and rows 25 to 29, so those rows
    // are scaled twice over different column spans and the later colour must win. The third ends
    // in the picture's last corner.
    const PixelRect changes[] = {{10, 20, 40, 30}, {30, 25, 90, 60}, {300, 190, 320, 200}};
    std::uint8_t colour = 1;
    for (const PixelRect& changed : changes) {
        for (int y = changed.top; y < changed.bottom; ++y) {
            for (int x = changed.left; x < changed.right; ++x) source.set(x, y, colour);
        }
        ++colour;
        // Only the newest change is named; the earlier ones must survive in what the scaler and
        // the window already hold.
        scaler.draw(source.picture(), changed, window.target());
    }
    EXPECT_TRUE(window.same_picture(draw_whole(source, 1000, 700)));
}

TEST(PictureScaler, NewPaletteSizeOrLostTargetRedrawsEverything) {
    enum class Change { kPalette, kSourceSize, kWindowSize, kInvalidated };
    for (Change change :
         {Change::kPalette, Change::kSourceSize, Change::kWindowSize, Change::kInvalidated}) {
        Source source = patterned(320, 200);
        Window window(1280, 960);
        PictureScaler scaler;
        scaler.draw(source.picture(), {0, 0, 320, 200}, window.target());
        switch (change) {
            case Change::kPalette:
                // Changed in place: the indices and the palette's address stay the same, so the
                // change shows only in the palette's contents.
                source.palette[3] = {63, 0, 0};
                break;
            case Change::kSourceSize:
                source = patterned(640, 480);
                break;
            case Change::kWindowSize:
                // The new size is wider than 4:3, so the rectangle expected below takes in the
                // side bars as well as the picture.
                window = Window(1600, 900);
                break;
            case Change::kInvalidated:
                // Neither source nor window size differs in this case, so this call is the
                // scaler's only sign that the target's pixels are gone.
                scaler.invalidate();
                break;
        }
        window.fill_rows(0, window.height, 0xff00ff00u);
        // The empty rectangle says that no source pixel changed, so a full redraw can only come
        // from what the scaler noticed or was told before.
        const PixelRect written = scaler.draw(source.picture(), {}, window.target());
        EXPECT_EQ(written, (PixelRect{0, 0, window.width, window.height}))
            << static_cast<int>(change);
        EXPECT_TRUE(window.same_picture(draw_whole(source, window.width, window.height)))
            << static_cast<int>(change);
    }
}

// Between two rows of different colours a window row mixes them: every
// channel by the same weight, rounded to nearest, and still opaque.
TEST(PictureScaler, ASeamMixesEveryChannelByOneWeight) {
    Source source(320, 200);
    // From upper to lower, red falls by 58, green rises by 40 and blue falls by 18, so a weight
    // that fits one channel but not the others finds no match.
    const Rgb6 upper{63, 10, 40};
    const Rgb6 lower{5, 50, 22};
    source.palette[1] = upper;
    source.palette[2] = lower;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) source.set(x, y, y % 2 == 0 ? 1 : 2);
    }
    const Window window = draw_whole(source, 1280, 960);
    // Adding 31 before dividing by 63 rounds to nearest: 40 widens to 161.9 and becomes 162.
    auto wide = [](std::uint8_t six_bit) { return (six_bit * 255u + 31) / 63; };
    // The weight is b's share in 256ths: 0 gives exactly a and 256 exactly b. Adding 128 rounds to
    // nearest; 255 and 20 at weight 64 make 196.25, so 196.
    auto mix = [](std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
        return (a * (256 - weight) + b * weight + 128) >> 8;
    };
    std::set<std::uint32_t> blends_seen;
    for (int y = 0; y < 960; ++y) {
        const std::uint32_t pixel = window.at(641, y);
        ASSERT_EQ(pixel >> 24, 0xffu) << "row " << y;
        bool matched = false;
        for (const bool upper_first : {true, false}) {
            const Rgb6& a = upper_first ? upper : lower;
            const Rgb6& b = upper_first ? lower : upper;
            for (std::uint32_t weight = 0; weight <= 256 && !matched; ++weight) {
                const std::uint32_t expected = 0xff000000u |
                                               mix(wide(a.red), wide(b.red), weight) << 16 |
                                               mix(wide(a.green), wide(b.green), weight) << 8 |
                                               mix(wide(a.blue), wide(b.blue), weight);
                if (pixel == expected) {
                    matched = true;
                    // Expressed as the lower colour's share whichever order matched, so that one
                    // blend is not counted twice. 0 and 256 are unmixed rows and do not count.
                    const std::uint32_t of_lower = upper_first ? weight : 256 - weight;
                    if (of_lower != 0 && of_lower != 256) blends_seen.insert(of_lower);
                }
            }
        }
        EXPECT_TRUE(matched) << "row " << y << std::hex << ": " << pixel;
    }
    EXPECT_GE(blends_seen.size(), 3u);  // seams of several weights, not only whole rows
}

// A canvas takes its pixels as bytes R, G, B, A: the same picture, blends
// and all, with red and blue trading places in the word.
TEST(PictureScaler, CanvasWordsHoldTheSamePictureWithRedAndBlueSwapped) {
    Source source = patterned(320, 200);
    for (int i = 0; i < 16; ++i) {
        // Red climbs from 0 to 60 while blue drops from 63 to 18; they meet only at index 9, so a
        // word with its channels left unswapped is noticed.
        source.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 4),
                                                       static_cast<std::uint8_t>(20 + i),
                                                       static_cast<std::uint8_t>(63 - i * 3)};
    }
    // At 800x600 a source column is 2.5 window pixels wide, so every second column edge falls in
    // the middle of a pixel and is blended.
    const Window argb = draw_whole(source, 800, 600);
    Window abgr(800, 600);
    PictureScaler scaler(PixelWord::kAbgr);
    scaler.draw(source.picture(), {0, source.height}, abgr.target());
    auto swapped = [](std::uint32_t p) {
        // Alpha and green stay where they are and the outer two colour bytes change places:
        // 0xff112233 becomes 0xff332211.
        return (p & 0xff00ff00u) | (p & 0xffu) << 16 | (p >> 16 & 0xffu);
    };
    int blended = 0;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            ASSERT_EQ(abgr.at(x, y), swapped(argb.at(x, y))) << x << "," << y;
            // Each source column fills at least two whole window pixels here, so a pixel unlike
            // both its neighbours can only be a blend.
            if (x > 0 && x + 1 < 800 && argb.at(x, y) != argb.at(x - 1, y) &&
                argb.at(x, y) != argb.at(x + 1, y)) {
                ++blended;
            }
        }
    }
    EXPECT_GT(blended, 0);  // seams were blended, not only copied
}

}  // namespace
}  // namespace driftbox::platform
