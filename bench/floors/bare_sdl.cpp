// The floor for start-up: a bare SDL program that initialises video and audio, draws one
// frame on a 1080x2340 surface and exits.
#include <SDL.h>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0) return 1;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1080, 2340, 32, SDL_PIXELFORMAT_RGBA32);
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
