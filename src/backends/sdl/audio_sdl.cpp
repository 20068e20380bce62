#include "backends/sdl/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <type_traits>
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

// SDL_mixer and the thirty-odd libraries it links (its decoders and theirs: FLAC, MP3, Opus,
// MIDI with glib, JACK and PulseAudio) load with the sound device rather than with the
// program: mapping and relocating them took 4 ms of every start before main() ran. The web
// build links them in.
// Each call the game makes, once: the field and the function it stands for.
#define VESK_MIXER_CALLS(X)                   \
  X(init, Mix_Init)                           \
  X(quit, Mix_Quit)                           \
  X(open_audio, Mix_OpenAudio)                \
  X(close_audio, Mix_CloseAudio)              \
  X(allocate_channels, Mix_AllocateChannels)  \
  X(reserve_channels, Mix_ReserveChannels)    \
  X(halt_channel, Mix_HaltChannel)            \
  X(play_channel_timed, Mix_PlayChannelTimed) \
  X(volume, Mix_Volume)                       \
  X(playing, Mix_Playing)                     \
  X(load_wav_rw, Mix_LoadWAV_RW)              \
  X(free_chunk, Mix_FreeChunk)                \
  X(query_spec, Mix_QuerySpec)

struct Mixer {
#define VESK_MIXER_FIELD(field, fn) decltype(&fn) field = nullptr;
  VESK_MIXER_CALLS(VESK_MIXER_FIELD)
#undef VESK_MIXER_FIELD
};

// Loaded once and kept for the life of the program; null (said once) when it cannot be.
const Mixer* mixer() {
  static const Mixer* const loaded = []() -> const Mixer* {
    static Mixer m;
#if defined(__EMSCRIPTEN__)
#define VESK_MIXER_TAKE(field, fn) m.field = &fn;
    VESK_MIXER_CALLS(VESK_MIXER_TAKE)
#undef VESK_MIXER_TAKE
#else
    void* lib = SDL_LoadObject("libSDL2_mixer-2.0.so.0");
    if (!lib) {
      log_warning(std::string("no sound: cannot load SDL_mixer: ") + SDL_GetError());
      return nullptr;
    }
    bool all = true;
#define VESK_MIXER_LOAD(field, fn)                                       \
  m.field = reinterpret_cast<decltype(&fn)>(SDL_LoadFunction(lib, #fn)); \
  all = all && m.field;
    VESK_MIXER_CALLS(VESK_MIXER_LOAD)
#undef VESK_MIXER_LOAD
    if (!all) {
      log_warning(std::string("no sound: SDL_mixer lacks a function: ") + SDL_GetError());
      return nullptr;
    }
#endif
    return &m;
  }();
  return loaded;
}
#undef VESK_MIXER_CALLS

struct ChunkFree {
  void operator()(Mix_Chunk* c) const { mixer()->free_chunk(c); }
};
using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFree>;

int mixer_volume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

struct MixSpec {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  bool operator==(const MixSpec&) const = default;
};

class SdlAudio final : public AudioBase {
 public:
  SdlAudio(std::string content_folder, bool open_now) : AudioBase(std::move(content_folder)) {
    if (open_now) open_device();
  }

  // The device, tried once.
  bool open_device() {
    if (tried_) return open_;
    tried_ = true;
    mix_ = mixer();
    if (!mix_) {
      waiting_.clear();
      return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log_warning(std::string("no sound: ") + SDL_GetError());
      waiting_.clear();
      return false;
    }
    if ((mix_->init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
      log_warning(std::string("no OGG decoder, OGG clips will not load: ") + Mix_GetError());
    }
    if (mix_->open_audio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      log_warning(std::string("no sound: ") + Mix_GetError());
      mix_->quit();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      waiting_.clear();
      return false;
    }
    open_ = true;
    mix_->query_spec(&spec_.frequency, &spec_.format, &spec_.channels);
    channels_ = mix_->allocate_channels(kChannels);
    reserved_ = mix_->reserve_channels(kMusicChannels);
    for (auto& [player, p] : waiting_) start_music(player, p);
    waiting_.clear();
    return true;
  }

  // Closes the device once nothing has played for `after_ms` (checked by the window loop):
  // channels, players and decoded clips stay as they are.
  void rest_if_quiet(uint64_t after_ms) {
    if (!open_ || !waiting_.empty() || mix_->playing(-1) > 0) {
      quiet_since_ = 0;
      return;
    }
    const uint64_t now = SDL_GetTicks64();
    if (quiet_since_ == 0) quiet_since_ = now;
    if (now - quiet_since_ < after_ms) return;
    quiet_since_ = 0;
    mix_->close_audio();
    open_ = false;
    resting_ = true;
  }

  // Opens a rested device again, before the sound that needs it (the window calls it as a press
  // goes down, so the tap's sound at the release finds it open). False if it will not open:
  // from then on everything is silence.
  bool wake() {
    if (!resting_) return open_;
    resting_ = false;
    if (mix_->open_audio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
      log_warning(std::string("no sound: the sound device did not open again: ") + Mix_GetError());
      return false;
    }
    open_ = true;
    MixSpec now;
    mix_->query_spec(&now.frequency, &now.format, &now.channels);
    if (!(now == spec_)) {
      // Another device, or another format: what was decoded for the old one would play at the
      // wrong pitch or width, so clips decode again when next played.
      for (Decoded& d : clips_) d.chunk.reset();
      spec_ = now;
    }
    // The mixer forgets its channels on closing.
    channels_ = mix_->allocate_channels(std::max(channels_, kChannels));
    reserved_ = mix_->reserve_channels(std::max(reserved_, kMusicChannels));
    return true;
  }

  bool resting() const { return resting_; }

  ~SdlAudio() override {
    if (!open_ && !resting_) return;
    if (open_) mix_->halt_channel(-1);
    clips_.clear();
    if (open_) mix_->close_audio();
    mix_->quit();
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
    wake();
    Mix_Chunk* chunk = chunk_of(clip);
    if (!chunk) return;
    if (mix_->play_channel_timed(-1, chunk, 0, -1) >= 0) return;
    // Every channel is busy: a burst must not lose a sound, so make room.
    channels_ = mix_->allocate_channels(channels_ * 2);
    if (mix_->play_channel_timed(-1, chunk, 0, -1) < 0) {
      log_warning(std::string("sound dropped: ") + Mix_GetError());
    }
  }

  void start_music(int player, const Player& p) override {
    if (!tried_) {
      waiting_[player] = p;
      return;
    }
    wake();
    Mix_Chunk* chunk = chunk_of(p.clip);
    if (!chunk || !reserve_music_channel(player)) return;
    mix_->volume(player, mixer_volume(p.volume));
    mix_->play_channel_timed(player, chunk, p.loop ? -1 : 0, -1);
  }

  void stop_music(int player) override {
    waiting_.erase(player);
    if (open_ && player < reserved_) mix_->halt_channel(player);
  }

  void apply_volume(int player, float volume) override {
    if (auto w = waiting_.find(player); w != waiting_.end()) w->second.volume = volume;
    if (open_ && player < reserved_) mix_->volume(player, mixer_volume(volume));
  }

  bool music_sounding(int player) const override {
    if (resting_) return false;  // it rests only once nothing sounds
    if (!open_) return true;
    return player < reserved_ && mix_->playing(player) != 0;
  }

 private:
  Mix_Chunk* chunk_of(Clip clip) {
    if (!open_ || !clip || static_cast<size_t>(clip.id) >= clips_.size()) return nullptr;
    Decoded& d = clips_[clip.id];
    if (!d.chunk && !d.failed && !d.file.empty()) {
      // The file is closed here rather than by the decoder: some of its error paths leave it
      // open.
      SDL_RWops* rw = SDL_RWFromFile(d.file.c_str(), "rb");
      d.chunk.reset(rw ? mix_->load_wav_rw(rw, 0) : nullptr);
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
      channels_ = mix_->allocate_channels(want + kChannels - kMusicChannels);
    }
    reserved_ = mix_->reserve_channels(want);
    return player < reserved_;
  }

  const Mixer* mix_ = nullptr;  // set when the device is tried
  bool tried_ = false;          // the device was tried, and is open if open_
  bool open_ = false;
  bool resting_ = false;           // open once, closed while nothing sounds (rest_if_quiet)
  uint64_t quiet_since_ = 0;       // SDL ticks when the mixer was first seen silent; 0: it is not
  MixSpec spec_;                   // what the device gave when it opened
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

void rest_sdl_audio_if_quiet(Audio& audio, uint64_t after_ms) {
  if (auto* sdl = dynamic_cast<SdlAudio*>(&audio)) sdl->rest_if_quiet(after_ms);
}

void wake_sdl_audio(Audio& audio) {
  if (auto* sdl = dynamic_cast<SdlAudio*>(&audio)) sdl->wake();
}

bool sdl_audio_resting(const Audio& audio) {
  const auto* sdl = dynamic_cast<const SdlAudio*>(&audio);
  return sdl && sdl->resting();
}

}  // namespace vesk
