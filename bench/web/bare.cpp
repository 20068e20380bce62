// The floor for the page's first frame: an SDL program built by the same toolchain that only
// clears its canvas and presents one frame. The browser test loads this page and the game's in
// the same run and compares the moments each marks.
#include <SDL.h>
#include <emscripten.h>

// clang-format off
EM_JS(void, bare_first_frame, (), {
  performance.mark("vesk-first-frame");
  Module.veskFirstFrame = performance.now();
});
// clang-format on

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        412, 915, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, 0);
  if (!renderer) return 1;
  SDL_SetRenderDrawColor(renderer, 16, 20, 28, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  bare_first_frame();
  return 0;
}
