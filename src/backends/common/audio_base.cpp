#include "backends/common/audio_base.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "engine/trace.h"

namespace vesk {
namespace {

uint32_t read_le32(const unsigned char* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// What is wrong with a clip file, or empty if nothing is. Clips are WAV or Ogg: the decoders of
// the other kinds the mixer would try are never needed, and some of them leak on bad files. In
// a WAV every chunk must lie within the file and the format must come before the data, since
// the decoder takes the sizes on trust and would ask for gigabytes; it also takes a file that
// starts at "WAVE" without the RIFF header.
std::string clip_file_problem(std::FILE* f, uint64_t file_size) {
  unsigned char head[12];
  const size_t n = std::fread(head, 1, sizeof head, f);
  uint64_t at = 0;
  if (n >= 4 && std::memcmp(head, "OggS", 4) == 0) {
    return {};
  } else if (n >= 4 && std::memcmp(head, "WAVE", 4) == 0) {
    at = 4;
  } else if (n >= 4 && std::memcmp(head, "RIFF", 4) == 0) {
    if (n < 12 || std::memcmp(head + 8, "WAVE", 4) != 0) return "a RIFF file that is not WAVE";
    at = 12;
  } else {
    return "neither a WAV nor an Ogg file";
  }
  bool format = false;
  for (int chunks = 0; chunks < 4096; ++chunks) {
    unsigned char chunk[8];
    if (at + sizeof chunk > file_size || std::fseek(f, static_cast<long>(at), SEEK_SET) != 0 ||
        std::fread(chunk, 1, sizeof chunk, f) != sizeof chunk)
      return "no data chunk";
    const std::string id(reinterpret_cast<const char*>(chunk), 4);
    const uint64_t length = read_le32(chunk + 4);
    if (at + sizeof chunk + length > file_size)
      return "chunk \"" + id + "\" of " + std::to_string(length) + " bytes runs past the end (" +
             std::to_string(file_size) + " bytes)";
    if (id == "fmt ") {
      if (length < 16) return "a format chunk of " + std::to_string(length) + " bytes";
      format = true;
    } else if (id == "data") {
      return format ? std::string() : "data before the format chunk";
    }
    at += sizeof chunk + length + (length & 1);  // chunks are padded to even sizes
  }
  return "too many chunks";
}

// Empty if the file can be handed to a decoder; otherwise why not.
std::string clip_problem(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return "missing, or not a file";
  const uint64_t size = std::filesystem::file_size(file, ec);
  if (ec) return "cannot tell its size";
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return "cannot open it";
  std::string problem = clip_file_problem(f, size);
  std::fclose(f);
  return problem;
}

}  // namespace

AudioBase::AudioBase(std::string content_folder) : content_folder_(std::move(content_folder)) {}

Clip AudioBase::load_clip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::string file =
      content_folder_.empty() ? std::string(path) : content_folder_ + "/" + std::string(path);
  // A missing or damaged file costs one error line and plays as silence: a sound is never
  // worth stopping the scene that asks for it.
  bool silent = false;
  if (std::string problem = clip_problem(file); !problem.empty()) {
    log_error("cannot read sound " + file + ": " + problem + "; it plays as silence");
    silent = true;
  } else if (!open_clip(clip_count_, file)) {
    silent = true;
  }
  Clip clip{clip_count_++};
  silent_.resize(static_cast<size_t>(clip_count_), false);
  silent_[static_cast<size_t>(clip.id)] = silent;
  clips_.emplace(std::string(path), clip);
  return clip;
}

bool AudioBase::audible(Clip clip) const {
  return clip && static_cast<size_t>(clip.id) < silent_.size() &&
         !silent_[static_cast<size_t>(clip.id)];
}

void AudioBase::play_effect(Clip clip, int number) {
  // Traced even without a clip: the game asked for the sound, and the missing file has already
  // been reported when it failed to load.
  trace_event("sound", {{"n", number}});
  if (audible(clip)) start_effect(clip);
}

int AudioBase::make_music_player(std::string_view name) {
  auto free =
      std::find_if(players_.begin(), players_.end(), [](const Player& p) { return !p.live; });
  if (free == players_.end()) free = players_.insert(players_.end(), Player{});
  *free = Player{};
  free->name = name;
  free->live = true;
  return static_cast<int>(free - players_.begin());
}

void AudioBase::music_set_clip(int player, Clip clip) {
  Player* p = find(player);
  if (!p || p->clip == clip) return;
  // A new track does not carry on the old one's playback.
  if (p->playing) stop_music(player);
  p->playing = false;
  p->clip = clip;
}

void AudioBase::music_play(int player) {
  Player* p = find(player);
  if (!p) return;
  trace_music(*p, "play");
  p->playing = audible(p->clip);
  if (p->playing) start_music(player, *p);
}

void AudioBase::music_stop(int player) {
  Player* p = find(player);
  if (!p) return;
  trace_music(*p, "stop");
  if (p->playing) stop_music(player);
  p->playing = false;
}

bool AudioBase::music_playing(int player) const {
  const Player* p = find(player);
  return p && p->playing && music_sounding(player);
}

void AudioBase::music_set_volume(int player, float volume) {
  Player* p = find(player);
  if (!p) return;
  p->volume = std::clamp(volume, 0.0f, 1.0f);
  trace_music(*p, "volume");
  apply_volume(player, p->volume);
}

float AudioBase::music_volume(int player) const {
  const Player* p = find(player);
  return p ? p->volume : 0;
}

// Takes effect at the next play: a playing track keeps the setting it started with.
void AudioBase::music_set_loop(int player, bool loop) {
  if (Player* p = find(player)) p->loop = loop;
}

void AudioBase::release_music_player(int player) {
  Player* p = find(player);
  if (!p) return;
  if (p->playing) {
    trace_music(*p, "stop");
    stop_music(player);
  }
  *p = Player{};
}

AudioBase::Player* AudioBase::find(int player) {
  return const_cast<Player*>(std::as_const(*this).find(player));
}

const AudioBase::Player* AudioBase::find(int player) const {
  if (player >= 0 && player < static_cast<int>(players_.size()) && players_[player].live) {
    return &players_[player];
  }
  log_error("no music player " + std::to_string(player));
  return nullptr;
}

void AudioBase::trace_music(const Player& p, std::string_view action) const {
  trace_event("music", {{"player", p.name}, {"action", action}, {"volume", p.volume}});
}

}  // namespace vesk
