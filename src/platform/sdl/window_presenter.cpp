/*
 * Scales the display's picture into the window's surface and sends the rows that were written to
 * the screen. present() picks a canvas, either the surface itself or a staging copy in a format
 * the scaler's 32-bit pixels fit, draws there, blits if needed and then updates the window. Two
 * flags widen that work: redraw_all_ has the picture drawn anew, while put_whole_ just sends the
 * whole surface again.
 */
#include "platform/sdl/window_presenter.h"

namespace driftbox::platform {

namespace {

bool takes_our_pixels(const SDL_Surface* surface) {
    const Uint32 format = surface->format->format;
    // The two formats keep red, green and blue in the same bits and differ in the top byte alone.
    return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

WindowPresenter::~WindowPresenter() {
    if (staging_ != nullptr) SDL_FreeSurface(staging_);
}

void WindowPresenter::clear_window() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_UpdateWindowSurface(window_);
}

bool WindowPresenter::needs_present(const VgaDisplay& display) const {
    return !presented_any_ || display.version() != presented_version_ || redraw_all_ || put_whole_;
}

SDL_Surface* WindowPresenter::canvas_for(SDL_Surface* surface) {
    if (takes_our_pixels(surface)) return surface;
    if (staging_ == nullptr || staging_->w != surface->w || staging_->h != surface->h) {
        if (staging_ != nullptr) SDL_FreeSurface(staging_);
        staging_ =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_RGB888);
        // A new staging surface holds no picture yet, so drawing just the changed rows would leave
        // the rest blank.
        redraw_all_ = true;
    }
    return staging_;
}

void WindowPresenter::present(VgaDisplay& display) {
    // A resized window hands out a new surface; the old one's pixels are gone.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    if (surface != last_surface_ || surface->w != last_width_ || surface->h != last_height_) {
        last_surface_ = surface;
        last_width_ = surface->w;
        last_height_ = surface->h;
        redraw_all_ = true;
    }
    SDL_Surface* canvas = canvas_for(surface);
    if (canvas == nullptr) return;
    // Comes after canvas_for, which may itself set redraw_all_.
    if (redraw_all_) scaler_.invalidate();

    const DisplayChanges changes = display.take_changes();
    presented_version_ = display.version();
    presented_any_ = true;
    const RowSpan changed = changes.any ? RowSpan{changes.top, changes.bottom} : RowSpan{};

    if (SDL_MUSTLOCK(canvas) && SDL_LockSurface(canvas) != 0) {
        // The display's changes were already taken above and did not reach the canvas, so the
        // scaler must not count on what it drew before.
        scaler_.invalidate();
        return;
    }
    // SDL gives the pitch in bytes; the target counts it in 4-byte pixels.
    const PixelTarget target{static_cast<std::uint32_t*>(canvas->pixels), canvas->w, canvas->h,
                             canvas->pitch / 4};
    const SourcePicture source{display.pixels(), display.width(), display.height(),
                               &display.palette()};
    const RowSpan written = scaler_.draw(source, changed, target);
    if (SDL_MUSTLOCK(canvas)) SDL_UnlockSurface(canvas);

    // The canvas has the surface's size, so one rectangle serves as source and destination.
    SDL_Rect rows{0, written.top, surface->w, written.bottom - written.top};
    if (canvas != surface && !written.empty()) SDL_BlitSurface(canvas, &rows, surface, &rows);
    if (redraw_all_ || put_whole_) {
        SDL_UpdateWindowSurface(window_);
    } else if (!written.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, &rows, 1);
    }
    redraw_all_ = false;
    put_whole_ = false;
}

}  // namespace driftbox::platform
