/*
 * Draws the changed parts of a VgaDisplay into a canvas and passes the touched rectangles on to
 * the window system. The canvas is the window's surface where that takes the scaler's pixels, and
 * otherwise a staging surface that is blitted across or put through Xlib. Two flags gather
 * requests between presents: redraw_all_ makes the scaler start afresh, put_whole_ only repeats
 * the put, and present clears both at its end.
 */
#include "hosts/sdl/window_presenter.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

#include "hosts/sdl/system/picture_hand_over.h"

namespace driftbox::platform {

namespace {

// The two formats differ only in whether the top byte is alpha or ignored, so the same 32-bit
// words can be written to either.
bool takes_our_pixels(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

WindowPresenter::~WindowPresenter() {
    if (staging_ != nullptr) SDL_FreeSurface(staging_);
}

void WindowPresenter::make_surface(bool black_first) {
    // With Xlib output the window's SDL surface is never asked for, so there is nothing to make.
    if (through_x_) return;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) {
        const std::string problem = *SDL_GetError() != '\0' ? SDL_GetError() : "no window surface";
        throw std::runtime_error("cannot show a picture on this display (SDL: " + problem + ")");
    }
    if (!black_first) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
    let_the_picture_go();
}

void WindowPresenter::set_window_size(int width, int height) {
    if (width == window_width_ && height == window_height_) return;
    window_width_ = width;
    window_height_ = height;
    redraw_all_ = true;
}

bool WindowPresenter::needs_present(const VgaDisplay& display) const {
    return !presented_any_ || display.version() != presented_version_ || redraw_all_ || put_whole_;
}

// Hands back the same surface while the size stays the same, which lets rows drawn earlier be
// kept. A new one holds no picture, hence redraw_all_. Null for an empty size or when SDL cannot
// make the surface.
SDL_Surface* WindowPresenter::staging_for(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (staging_ == nullptr || staging_->w != width || staging_->h != height) {
        if (staging_ != nullptr) SDL_FreeSurface(staging_);
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
        redraw_all_ = true;
    }
    return staging_;
}

SDL_Surface* WindowPresenter::canvas_for(SDL_Surface* surface) {
    if (takes_our_pixels(surface)) return surface;
    return staging_for(surface->w, surface->h);
}

void WindowPresenter::present(VgaDisplay& display) {
    // A resized window hands out a new surface; the old one's pixels are gone.
    SDL_Surface* surface = nullptr;
    SDL_Surface* canvas = nullptr;
    if (through_x_) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window_, &width, &height);
        canvas = staging_for(width, height);
    } else {
        surface = SDL_GetWindowSurface(window_);
        if (surface == nullptr) return;
        // The size is compared as well as the pointer, since a new surface may be given the old
        // one's address.
        if (surface != last_surface_ || surface->w != last_width_ || surface->h != last_height_) {
            last_surface_ = surface;
            last_width_ = surface->w;
            last_height_ = surface->h;
            redraw_all_ = true;
        }
        canvas = canvas_for(surface);
    }
    if (canvas == nullptr) return;
    // This has to follow the choice of canvas, because both branches above can still set
    // redraw_all_.
    if (redraw_all_) scaler_.invalidate();

    const DisplayChanges changes = display.take_changes();
    presented_version_ = display.version();
    presented_any_ = true;

    if (SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) != 0) {
        scaler_.invalidate();
        return;
    }
    // The smaller of the two sizes keeps the drawing inside the canvas: a 640x400 window on a
    // 1920x1080 surface gets a 640x400 picture, and with no window size set the canvas decides.
    const int width = window_width_ > 0 ? std::min(window_width_, canvas->w) : canvas->w;
    const int height = window_height_ > 0 ? std::min(window_height_, canvas->h) : canvas->h;
    // SDL gives the pitch in bytes; the target counts it in 4-byte pixels.
    const PixelTarget target{static_cast<std::uint32_t*>(canvas->pixels), width, height,
                             canvas->pitch / 4};
    const SourcePicture source{display.pixels(), display.width(), display.height(),
                               &display.palette()};
    const PixelRect whole{0, 0, width, height};
    std::array<SDL_Rect, ChangedArea::kMaxRects> rects{};
    std::size_t count = 0;
    // Nothing but the palette changed: the scaler redraws everything for that.
    const PixelRect nothing{};
    const PixelRect* first = changes.area.empty() ? &nothing : changes.area.begin();
    const PixelRect* last = changes.area.empty() ? &nothing + 1 : changes.area.end();
    for (const PixelRect* changed = first; changed != last; ++changed) {
        const PixelRect written = scaler_.draw(source, *changed, target);
        if (written.empty()) continue;
        // One rectangle that covers the target makes the earlier ones redundant, so a single put
        // replaces them.
        if (written == whole) {
            rects[0] = {0, 0, width, height};
            count = 1;
            break;
        }
        rects[count++] = {written.left, written.top, written.right - written.left,
                          written.bottom - written.top};
    }
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);

    // Only what was drawn needs blitting, but the whole window is put. After a mere exposure count
    // may be 0 here: nothing is blitted, and count becomes 1 for the full rectangle.
    if (redraw_all_ || put_whole_) {
        // The surface (or the staging canvas) still holds the rest.
        if (surface != nullptr && canvas != surface) {
            for (std::size_t i = 0; i < count; ++i)
                SDL_BlitSurface(canvas, &rects[i], surface, &rects[i]);
        }
        count = 1;
        rects[0] = {0, 0, width, height};
    } else if (surface != nullptr && canvas != surface) {
        for (std::size_t i = 0; i < count; ++i)
            SDL_BlitSurface(canvas, &rects[i], surface, &rects[i]);
    }
    if (count > 0) {
        if (through_x_) {
            through_x_->put(static_cast<const std::uint32_t*>(canvas->pixels), canvas->pitch / 4,
                            rects.data(), count);
        } else {
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(count));
            let_the_picture_go();
        }
    }
    // Counts what was put, not what was drawn. Two rectangles of 640x2 and 640x4 add 1 present, 2
    // rects, 3840 pixels, 1280 to the widths and 6 to the heights.
    if (count > 0) ++counts_.presents;
    for (std::size_t i = 0; i < count; ++i) {
        const auto across = static_cast<std::uint64_t>(rects[i].w);
        const auto down = static_cast<std::uint64_t>(rects[i].h);
        ++counts_.rects;
        counts_.pixels += across * down;
        counts_.rect_widths += across;
        counts_.rect_heights += down;
    }
    redraw_all_ = false;
    put_whole_ = false;
}

}  // namespace driftbox::platform
