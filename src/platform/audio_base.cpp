/*
 * Does the bookkeeping for sounds and leaves the sounding itself to calls such as open_clip,
 * start_effect and start_music. Clips are cached by path, and music players are slots in players_
 * addressed by index. A caller makes a player, gives it a clip and then plays it. The music calls
 * look their number up through find, so an unknown or released one logs an error and has no other
 * effect.
 */
#include "platform/audio_base.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/log.h"
#include "platform/trace.h"

namespace vesk {
namespace {

bool readable_file(const std::string& file) {
  std::error_code ec;
  // The error_code form returns false on failure instead of throwing. The check also turns away
  // directories, which fopen can open for reading on some systems.
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return false;
  std::fclose(f);
  return true;
}

}  // namespace

AudioBase::AudioBase(std::string content_folder) : content_folder_(std::move(content_folder)) {}

Clip AudioBase::load_clip(std::string_view path) {
  if (auto it = clips_.find(path); it != clips_.end()) return it->second;
  std::string file =
      content_folder_.empty() ? std::string(path) : content_folder_ + "/" + std::string(path);
  if (!readable_file(file)) {
    log_error("cannot read sound " + file);
    return {};
  }
  // The number is used up only once the open succeeds, so a failed file leaves no gap. Failures
  // are not cached either: the next request for that path tries again.
  if (!open_clip(clip_count_, file)) return {};
  Clip clip{clip_count_++};
  clips_.emplace(std::string(path), clip);
  return clip;
}

void AudioBase::play_effect(Clip clip, int number) {
  // Traced even without a clip: the game asked for the sound, and the missing file has already
  // been reported when it failed to load.
  trace_event("sound", {{"n", number}});
  if (clip) start_effect(clip);
}

int AudioBase::make_music_player(std::string_view name) {
  // Released slots are taken first. With players 0, 1 and 2 made and 1 released, the next call
  // returns 1, so a number kept after its release may come to name another player.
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
  // Setting the clip it already has leaves a playing track undisturbed.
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
  // Without a clip the request is still traced, but the player stays marked as not playing and
  // nothing starts.
  p->playing = static_cast<bool>(p->clip);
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
  // Nothing here clears the flag when a track runs out, so music_sounding has the last word.
  return p && p->playing && music_sounding(player);
}

void AudioBase::music_set_volume(int player, float volume) {
  Player* p = find(player);
  if (!p) return;
  // Clamped before it is traced and applied: 1.5 is stored, traced and applied as 1.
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
