// The bookkeeping both audio backends share: the clip cache, the music players and the trace.
// A backend overrides the hooks to make actual sound; the defaults are silence.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/audio.h"

namespace vesk {

class AudioBase : public Audio {
 public:
  explicit AudioBase(std::string content_folder);

  // A file that is missing or cannot be decoded gives a clip that plays as silence, with one
  // error line, so the scene that names it still loads.
  Clip load_clip(std::string_view path) final;
  void play_effect(Clip clip, int number) final;
  int make_music_player(std::string_view name) final;
  void music_set_clip(int player, Clip clip) final;
  void music_play(int player) final;
  void music_stop(int player) final;
  bool music_playing(int player) const final;
  void music_set_volume(int player, float volume) final;
  float music_volume(int player) const final;
  void music_set_loop(int player, bool loop) final;
  void release_music_player(int player) final;

 protected:
  struct Player {
    std::string name;
    Clip clip;
    float volume = 1;
    bool loop = false;
    bool playing = false;  // asked to play and not stopped since
    bool live = false;
  };

  // Takes a clip file that passed the checks into slot `id`, decoding it now or when it first
  // plays; false (with an error line) if it cannot. One that fails to decode later says so
  // once and is silence from then on.
  virtual bool open_clip(int32_t /*id*/, const std::string& /*file*/) { return true; }
  virtual void start_effect(Clip /*clip*/) {}
  // A player's number is also its slot, so a backend can keep one channel per player.
  virtual void start_music(int /*player*/, const Player& /*p*/) {}
  virtual void stop_music(int /*player*/) {}
  virtual void apply_volume(int /*player*/, float /*volume*/) {}
  // False once a track that does not loop has run out.
  virtual bool music_sounding(int /*player*/) const { return true; }

 private:
  bool audible(Clip clip) const;
  Player* find(int player);
  const Player* find(int player) const;
  void trace_music(const Player& p, std::string_view action) const;

  std::string content_folder_;
  std::map<std::string, Clip, std::less<>> clips_;
  int32_t clip_count_ = 0;
  std::vector<bool> silent_;     // by clip id: the file was missing or damaged
  std::vector<Player> players_;  // released slots are handed out again
};

}  // namespace vesk
