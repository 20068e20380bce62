#include "backends/sdl/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "backends/common/audio_base.h"
#include "engine/log.h"

namespace vesk {
namespace {

// Channels 0 .. reserved-1 belong to the music players, one each (SDL_mixer streams only one
// Mix_Music, so music plays as chunks); effects take any free channel above them.
constexpr int kChannels = 64;
constexpr int kMusicChannels = 8;
constexpr int kMinEffectChannels = 32;

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

int mixer_volume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

class SdlAudio final : public AudioBase {
 public:
  SdlAudio(std::string content_folder, bool open_now) : AudioBase(std::move(content_folder)) {
    if (open_now) open_device();
  }

  // The device, tried once.
  bool open_device() {
    if (tried_) return open_;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log_warning(std::string("no sound: ") + SDL_GetError());
      return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
      log_warning(std::string("no OGG decoder, OGG clips will not load: ") + Mix_GetError());
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      log_warning(std::string("no sound: ") + Mix_GetError());
      Mix_Quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      waiting_.clear();
      return false;
    }
    open_ = true;
    channels_ = Mix_AllocateChannels(kChannels);
    reserved_ = Mix_ReserveChannels(kMusicChannels);
    for (auto& [player, p] : waiting_) start_music(player, p);
    waiting_.clear();
    return true;
  }

  ~SdlAudio() override {
    if (!open_) return;
    Mix_HaltChannel(-1);
    clips_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 protected:
  // Decoded when first played: a scene names all its clips as it loads, and decoding the
  // room's thirty would hold back its first frame for sounds that may never play.
  bool open_clip(int32_t id, const std::string& file) override {
    if (!open_ && tried_) return true;
    if (static_cast<size_t>(id) >= clips_.size()) clips_.resize(id + 1);
    clips_[id].file = file;
    return true;
  }

  void start_effect(Clip clip) override {
    Mix_Chunk* chunk = chunk_of(clip);
    if (!chunk) return;
    if (Mix_PlayChannel(-1, chunk, 0) >= 0) return;
    // Every channel is busy: a burst must not lose a sound, so make room.
    channels_ = Mix_AllocateChannels(channels_ * 2);
    if (Mix_PlayChannel(-1, chunk, 0) < 0) {
      log_warning(std::string("sound dropped: ") + Mix_GetError());
    }
  }

  void start_music(int player, const Player& p) override {
    if (!tried_) {
      waiting_[player] = p;
      return;
    }
    Mix_Chunk* chunk = chunk_of(p.clip);
    if (!chunk || !reserve_music_channel(player)) return;
    Mix_Volume(player, mixer_volume(p.volume));
    Mix_PlayChannel(player, chunk, p.loop ? -1 : 0);
  }

  void stop_music(int player) override {
    waiting_.erase(player);
    if (open_ && player < reserved_) Mix_HaltChannel(player);
  }

  void apply_volume(int player, float volume) override {
    if (auto w = waiting_.find(player); w != waiting_.end()) w->second.volume = volume;
    if (open_ && player < reserved_) Mix_Volume(player, mixer_volume(volume));
  }

  bool music_sounding(int player) const override {
    if (!open_) return true;
    return player < reserved_ && Mix_Playing(player) != 0;
  }

 private:
  Mix_Chunk* chunk_of(Clip clip) {
    if (!open_ || !clip || static_cast<size_t>(clip.id) >= clips_.size()) return nullptr;
    Decoded& d = clips_[clip.id];
    if (!d.chunk && !d.failed && !d.file.empty()) {
      // The file is closed here rather than by the decoder: some of its error paths leave it
      // open.
      SDL_RWops* rw = SDL_RWFromFile(d.file.c_str(), "rb");
      d.chunk.reset(rw ? Mix_LoadWAV_RW(rw, 0) : nullptr);
      if (rw) SDL_RWclose(rw);
      if (!d.chunk) {
        // Once: from then on it is silence, like a clip missing at load.
        log_error("cannot decode sound " + d.file + ": " + Mix_GetError() +
                  "; it plays as silence");
        d.failed = true;
      }
    }
    return d.chunk.get();
  }

  // More players than reserved channels: reserve more, keeping enough for effects. An effect
  // still ringing on a newly reserved channel is cut when that player starts.
  bool reserve_music_channel(int player) {
    if (player < reserved_) return true;
    int want = std::max(player + 1, reserved_ * 2);
    if (channels_ - want < kMinEffectChannels) {
      channels_ = Mix_AllocateChannels(want + kChannels - kMusicChannels);
    }
    reserved_ = Mix_ReserveChannels(want);
    return player < reserved_;
  }

  bool tried_ = false;  // the device was tried, and is open if open_
  bool open_ = false;
  std::map<int, Player> waiting_;  // by player: music asked to play before the device was tried
  int channels_ = 0;
  int reserved_ = 0;
  struct Decoded {
    std::string file;
    ChunkPtr chunk;  // null until first played
    bool failed = false;
  };
  std::vector<Decoded> clips_;  // by clip id
};

}  // namespace

std::unique_ptr<Audio> make_sdl_audio(std::string content_folder, bool open_device) {
  return std::make_unique<SdlAudio>(std::move(content_folder), open_device);
}

bool open_sdl_audio_device(Audio& audio) {
  auto* sdl = dynamic_cast<SdlAudio*>(&audio);
  return sdl && sdl->open_device();
}

}  // namespace vesk
