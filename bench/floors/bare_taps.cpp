// The floor for a frame after a tap in the window: a bare SDL window with a renderer of the
// game's kind that, on every click, draws one full frame (a clear and a full-window picture
// from a texture made at the start) and presents it. VESK_TAP_FRAMES=FILE takes down each such
// frame's milliseconds, from reading the click to the present, as the game's window does.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1080, 1920, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!r) return 1;
  int pw = 0, ph = 0;
  SDL_GetRendererOutputSize(r, &pw, &ph);
  // A picture with something in every pixel, so the copy cannot be skipped or made a fill.
  std::vector<Uint32> pixels(static_cast<size_t>(pw) * ph);
  for (int y = 0; y < ph; ++y)
    for (int x = 0; x < pw; ++x)
      pixels[static_cast<size_t>(y) * pw + x] = 0xFF000000u |
                                                (static_cast<Uint32>(x & 0xFF) << 16) |
                                                (static_cast<Uint32>(y & 0xFF) << 8);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, pw, ph);
  SDL_UpdateTexture(t, nullptr, pixels.data(), pw * 4);
  std::FILE* out = nullptr;
  if (const char* file = std::getenv("VESK_TAP_FRAMES"); file && *file) out = std::fopen(file, "a");
  auto frame = [&] {
    SDL_SetRenderDrawColor(r, 20, 27, 36, 255);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
  };
  frame();
  SDL_Event ev;
  while (SDL_WaitEvent(&ev)) {
    if (ev.type == SDL_QUIT) break;
    if (ev.type != SDL_MOUSEBUTTONUP) continue;
    const Uint64 t0 = SDL_GetPerformanceCounter();
    frame();
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1e3 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    if (out) {
      std::fprintf(out, "%.3f\n", ms);
      std::fflush(out);
    }
  }
  if (out) std::fclose(out);
  SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
