// Owning handles for SDL objects, so each one is released in exactly one place.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>

namespace vesk {

struct SdlRelease {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

using TexturePtr = std::unique_ptr<SDL_Texture, SdlRelease>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlRelease>;
using SurfacePtr = std::unique_ptr<SDL_Surface, SdlRelease>;
using FontPtr = std::unique_ptr<TTF_Font, SdlRelease>;

// SDL works out the CPU's features on first use, without a lock: threads asking at once (the
// picture workers' first conversions) can leave it believing there is no SSE2 for the rest of
// the run, and then it never chooses its audio converters, so the room music failed to decode
// ("No conversion from source format to float available") in about 1 start in 20. Asked here,
// on the thread that starts the workers, before any of them runs.
inline void learn_cpu_features() { static_cast<void>(SDL_HasSSE2()); }

}  // namespace vesk
