// The floor for the window at rest: a bare SDL window with a renderer of the game's kind,
// drawn and presented once, then waiting on events until it is closed. VESK_FIRST_PRESENT=FILE
// takes down the wall time of that present, as the game's window does.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, 1080, 1920, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!r) return 1;
  SDL_SetRenderDrawColor(r, 20, 27, 36, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  if (const char* file = std::getenv("VESK_FIRST_PRESENT"); file && *file)
    if (std::FILE* f = std::fopen(file, "w")) {
      std::fprintf(f, "%lld\n",
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count()));
      std::fclose(f);
    }
  SDL_Event ev;
  while (SDL_WaitEvent(&ev))
    if (ev.type == SDL_QUIT) break;
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
