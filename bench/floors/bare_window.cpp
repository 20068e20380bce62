// The floors for the window: the smallest SDL programs that put such pixels on screen, with a
// renderer of the game's kind, on a 1080 x 1920 window, until it is closed.
//
//   bare_window          drawn and presented once, then waiting on events
//   bare_window audio    the same with a sound device open, playing silence
//   bare_window blink    a kept frame in a texture; once a second a 96 x 96 marker in it is
//                        drawn or taken away under a clip, and the frame copied to the window
//   bare_window fade     a kept scene in a texture, copied to the window with a black fill over
//                        it whose opacity moves every refresh
//
// VESK_FIRST_PRESENT=FILE takes down the wall time of the first present, as the game's window
// does; VESK_FRAME_STATS=FILE the frames, presents and whole-window passes so far, once a
// second (the game's form).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kW = 1080, kH = 1920;

void silence(void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<size_t>(len)); }

// A picture as large as the window: bands of colour, opaque.
SDL_Texture* backdrop(SDL_Renderer* r) {
  std::vector<Uint32> px(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x)
      px[static_cast<size_t>(y) * kW + x] = 0xff000000u | static_cast<Uint32>((y / 8) % 256) << 16 |
                                            static_cast<Uint32>((x / 4) % 256) << 8 |
                                            static_cast<Uint32>((x + y) % 256);
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
  if (t) SDL_UpdateTexture(t, nullptr, px.data(), kW * 4);
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  const char* mode = argc > 1 ? argv[1] : "";
  const bool audio = std::strcmp(mode, "audio") == 0;
  const bool blink = std::strcmp(mode, "blink") == 0;
  const bool fade = std::strcmp(mode, "fade") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | (audio ? SDL_INIT_AUDIO : 0)) != 0) return 1;
  SDL_Window* w = SDL_CreateWindow("bare", 0, 0, kW, kH, SDL_WINDOW_RESIZABLE);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!r) return 1;
  if (audio) {
    SDL_AudioSpec want{};
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = silence;
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (dev == 0) return 1;
    SDL_PauseAudioDevice(dev, 0);
  }
  long frames = 0, presents = 0, passes = 0;
  const char* stats = std::getenv("VESK_FRAME_STATS");
  auto write_stats = [&] {
    if (stats && *stats)
      if (std::FILE* f = std::fopen(stats, "w")) {
        std::fprintf(f, "%ld %ld %ld\n", frames, presents, passes);
        std::fclose(f);
      }
  };
  SDL_Texture* kept = nullptr;
  if (blink || fade) {
    SDL_Texture* picture = backdrop(r);
    kept = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    if (!picture || !kept) return 1;
    SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
    SDL_SetRenderTarget(r, kept);
    SDL_RenderCopy(r, picture, nullptr, nullptr);
    SDL_SetRenderTarget(r, nullptr);
    SDL_DestroyTexture(picture);
    SDL_RenderCopy(r, kept, nullptr, nullptr);
    ++passes;
  } else {
    SDL_SetRenderDrawColor(r, 20, 27, 36, 255);
    SDL_RenderClear(r);
  }
  SDL_RenderPresent(r);
  ++frames;
  ++presents;
  if (const char* file = std::getenv("VESK_FIRST_PRESENT"); file && *file)
    if (std::FILE* f = std::fopen(file, "w")) {
      std::fprintf(f, "%lld\n",
                   static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count()));
      std::fclose(f);
    }
  write_stats();
  SDL_Event ev;
  if (!blink && !fade) {
    while (SDL_WaitEvent(&ev))
      if (ev.type == SDL_QUIT) break;
  } else {
    const SDL_Rect marker{700, 1000, 96, 96};
    bool on = false;
    Uint64 next = SDL_GetTicks64() + 1000;
    for (bool running = true; running;) {
      while (SDL_PollEvent(&ev))
        if (ev.type == SDL_QUIT) running = false;
      if (blink) {
        const Uint64 now = SDL_GetTicks64();
        if (now < next) {
          SDL_WaitEventTimeout(nullptr, static_cast<int>(next - now));
          continue;
        }
        next += 1000;
        on = !on;
        // The marker's rectangle alone, in the kept frame: the backdrop's part of it put back
        // by a fill of one colour standing in for it, the marker blended over when shown.
        SDL_SetRenderTarget(r, kept);
        SDL_RenderSetClipRect(r, &marker);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 40, 60, 80, 255);
        SDL_RenderFillRect(r, &marker);
        if (on) {
          SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(r, 230, 80, 40, 200);
          const SDL_Rect dot{marker.x + 16, marker.y + 16, 64, 64};
          SDL_RenderFillRect(r, &dot);
        }
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderCopy(r, kept, nullptr, nullptr);
        ++passes;
      } else {
        // The kept scene and a fill over it, both over the whole window.
        SDL_RenderCopy(r, kept, nullptr, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 0, 0, 0, static_cast<Uint8>(frames % 256));
        SDL_RenderFillRect(r, nullptr);
        passes += 2;
      }
      SDL_RenderPresent(r);
      ++frames;
      ++presents;
      static Uint64 last_stats = 0;
      if (SDL_GetTicks64() - last_stats >= 1000) {
        last_stats = SDL_GetTicks64();
        write_stats();
      }
    }
  }
  if (kept) SDL_DestroyTexture(kept);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_Quit();
  return 0;
}
