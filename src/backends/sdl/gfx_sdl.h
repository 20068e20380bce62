// Drawing with SDL: a window's renderer, or a software renderer in memory for offscreen runs.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/services/gfx.h"

struct SDL_Window;

namespace vesk {

class PictureCache;

// The first scene's pictures, rasterized on worker threads while the window's renderer is
// made: a GL driver takes the main thread tens of milliseconds to start (60 of a window's
// first 140 under a software one), and the first frame would otherwise wait on its pictures
// after that. The pictures and their sizes come from the scene read into a scratch world at
// the window's present size; a picture drawn at another size is rasterized again, as before.
struct FirstPictures {
  ~FirstPictures();
  std::unique_ptr<PictureCache> cache;  // set by the worker
  std::jthread worker;                  // joined before the cache is read
};
std::unique_ptr<FirstPictures> start_first_pictures(SDL_Window* window, std::string content_folder,
                                                    std::string_view scene);

// Draws into `window`: accelerated when available, vsync, in the pixels of a high-DPI window.
// Null (and an error line) when no renderer can be made.
std::unique_ptr<Gfx> make_window_gfx(SDL_Window* window, std::string content_folder,
                                     std::unique_ptr<FirstPictures> first = nullptr);
// Draws into memory, w x h pixels: needs no display and no SDL_Init.
std::unique_ptr<Gfx> make_surface_gfx(int w, int h, std::string content_folder);

// A new screen size from the next frame on (offscreen only; a window follows its own size).
void gfx_set_screen_size(Gfx& gfx, int w, int h);
// How many textures the frames have been drawn into so far: a window's only grows, and few
// sizes of it are ever made, whatever sizes the window takes.
int gfx_frame_textures_made(const Gfx& gfx);
// Draws so far that covered (nearly) all of the frame, the window's clear and copy included: the
// passes a present costs over every pixel.
long gfx_full_passes(const Gfx& gfx);
// What a window shows now, as its renderer keeps it after a present (the software renderer,
// for tests; an OpenGL window's pixels after a present are undefined).
bool gfx_read_window(Gfx& gfx, Image& out);
// Bytes of decoded picture files held now; they stay under the limit (48 MB unless set).
size_t gfx_cached_bytes(const Gfx& gfx);
void gfx_set_cache_limit(Gfx& gfx, size_t bytes);
// Rasters of SVG pictures kept in `folder` (made private to this user) between runs, at most
// `max_bytes` of them, so a picture seen in an earlier run is read back instead of rasterized.
// False (and nothing kept) where the folder cannot be used.
bool gfx_keep_rasters(Gfx& gfx, const std::string& folder, size_t max_bytes);
// Whether to keep rasters: VESK_RASTER_CACHE=on or off, else `by_default`.
bool raster_cache_wanted(bool by_default);
// The bound of the kept rasters: a play at one screen size, about 400 pictures deflated.
inline constexpr size_t kKeptRasterBytes = size_t{256} << 20;
// Font files for text, before any is laid out. A missing file falls back to the other one,
// then to any font under `fallback_folder`.
void gfx_set_fonts(Gfx& gfx, std::string latin, std::string cjk, std::string fallback_folder);

}  // namespace vesk
