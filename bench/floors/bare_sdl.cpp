// The floor for start-up and for memory: a bare SDL program that initialises video and audio,
// draws one frame on a surface of the screen's size (1080x2340 unless `bare_sdl W H`) and exits.
#include <SDL.h>

#include <cstdlib>

int main(int argc, char** argv) {
  const int w = argc > 2 ? std::atoi(argv[1]) : 1080, h = argc > 2 ? std::atoi(argv[2]) : 2340;
  if (w <= 0 || h <= 0) return 2;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  SDL_SetRenderDrawColor(r, 20, 27, 36, 255);
  SDL_RenderClear(r);
  SDL_FRect box{240, 900, 600, 600};
  SDL_SetRenderDrawColor(r, 244, 201, 93, 255);
  SDL_RenderFillRectF(r, &box);
  SDL_RenderPresent(r);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  SDL_Quit();
  return 0;
}
