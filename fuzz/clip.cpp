// Clips as the game loads them with real sound: the file check, then SDL_mixer's decode
// (the WAV header first) on a dummy output device.
#include <cstdint>
#include <cstdlib>

#include <SDL.h>
#include <SDL_mixer.h>

#include "backends/sdl/audio_sdl.h"
#include "engine/services/audio.h"
#include "fuzz_common.h"

using namespace vesk;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quiet_log();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  // Held open for the whole run, so each backend below only counts itself in: opening the
  // device costs more than a decode.
  SDL_InitSubSystem(SDL_INIT_AUDIO);
  Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::put_file("clip.wav", data, size);
  // A fresh backend each time: its clip cache keys on the path.
  static std::unique_ptr<Audio> audio;
  audio = make_sdl_audio(fuzz::scratch());
  Clip clip = audio->load_clip("clip.wav");
  audio->play_effect(clip, 1);
  int player = audio->make_music_player("fuzz");
  audio->music_set_clip(player, clip);
  audio->music_play(player);
  audio->music_stop(player);
  audio.reset();
  return 0;
}
