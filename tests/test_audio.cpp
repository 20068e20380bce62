#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backends/offscreen/audio_null.h"
#include "backends/sdl/audio_sdl.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using test::LogRecorder;
using test::ScopedEnv;
using test::TempFolder;
using test::TraceRecorder;

// A mono 16-bit PCM WAV file of `samples` silent samples at 8 kHz.
void write_wav(const std::string& path, uint32_t samples) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&out](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
  };
  auto u16 = [&out](uint16_t v) {
    out.put(static_cast<char>(v));
    out.put(static_cast<char>(v >> 8));
  };
  const uint32_t data = samples * 2;
  out << "RIFF";
  u32(36 + data);
  out << "WAVEfmt ";
  u32(16);
  u16(1);         // PCM
  u16(1);         // mono
  u32(8000);      // samples per second
  u32(8000 * 2);  // bytes per second
  u16(2);         // bytes per frame
  u16(16);        // bits per sample
  out << "data";
  u32(data);
  for (uint32_t i = 0; i < samples; ++i) u16(0);
}

class SilentAudioTest : public ::testing::Test {
 protected:
  SilentAudioTest() {
    write_wav(content.file("se/click.wav"), 16);
    write_wav(content.file("se/door.wav"), 16);
    write_wav(content.file("bgm/room.wav"), 16);
    audio = make_silent_audio(content.path());
  }
  TempFolder content;
  std::unique_ptr<Audio> audio;
  TraceRecorder trace;
};

// The scene that names a missing clip still loads; the clip plays as silence.
TEST_F(SilentAudioTest, MissingClipPlaysAsSilenceWithOneErrorNamingIt) {
  fs::create_directories(content.file("se/folder.wav"));
  LogRecorder errors;
  const Clip missing = audio->load_clip("se/missing.wav");
  EXPECT_TRUE(missing);
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("se/missing.wav"), std::string::npos) << errors.lines[0];
  EXPECT_TRUE(audio->load_clip("se/folder.wav"));
  EXPECT_EQ(errors.lines.size(), 2u);
  int p = audio->make_music_player("room");
  audio->music_set_clip(p, missing);
  audio->music_play(p);
  EXPECT_FALSE(audio->music_playing(p));
}

TEST_F(SilentAudioTest, ClipsAreCachedByPath) {
  LogRecorder errors;
  Clip click = audio->load_clip("se/click.wav");
  Clip door = audio->load_clip("se/door.wav");
  ASSERT_TRUE(click);
  ASSERT_TRUE(door);
  EXPECT_NE(click, door);
  EXPECT_EQ(audio->load_clip("se/click.wav"), click);
  EXPECT_TRUE(errors.lines.empty());
}

TEST_F(SilentAudioTest, EffectsAreTracedWithTheirNumberInOrder) {
  Clip click = audio->load_clip("se/click.wav");
  Clip door = audio->load_clip("se/door.wav");
  // Two in the same frame both count: effects overlap rather than replace each other.
  audio->play_effect(door, 7);
  audio->play_effect(click, 26);
  audio->play_effect(click, 0);
  audio->play_effect(door, 7);
  EXPECT_EQ(trace.lines,
            (std::vector<std::string>{"sound n=7", "sound n=26", "sound n=0", "sound n=7"}));
}

TEST_F(SilentAudioTest, MusicPlayersAreIndependent) {
  Clip room = audio->load_clip("bgm/room.wav");
  int a = audio->make_music_player("room");
  int b = audio->make_music_player("ending");
  ASSERT_NE(a, b);
  audio->music_set_clip(a, room);
  audio->music_set_clip(b, room);
  audio->music_set_loop(a, true);
  audio->music_play(a);
  audio->music_play(b);
  audio->music_set_volume(a, 0.25f);
  audio->music_stop(b);
  EXPECT_TRUE(audio->music_playing(a));
  EXPECT_FALSE(audio->music_playing(b));
  EXPECT_FLOAT_EQ(audio->music_volume(a), 0.25f);
  EXPECT_FLOAT_EQ(audio->music_volume(b), 1);
  EXPECT_EQ(trace.lines, (std::vector<std::string>{
                             "music player=room action=play volume=1",
                             "music player=ending action=play volume=1",
                             "music player=room action=volume volume=0.25",
                             "music player=ending action=stop volume=1",
                         }));
}

TEST_F(SilentAudioTest, MusicVolumeIsClampedToZeroOne) {
  int p = audio->make_music_player("room");
  audio->music_set_volume(p, 1.5f);
  EXPECT_FLOAT_EQ(audio->music_volume(p), 1);
  audio->music_set_volume(p, -0.5f);
  EXPECT_FLOAT_EQ(audio->music_volume(p), 0);
}

TEST_F(SilentAudioTest, MusicPlaysOnlyWithAClipAndANewClipStopsIt) {
  int p = audio->make_music_player("room");
  audio->music_play(p);
  EXPECT_FALSE(audio->music_playing(p));
  audio->music_set_clip(p, audio->load_clip("bgm/room.wav"));
  audio->music_play(p);
  EXPECT_TRUE(audio->music_playing(p));
  audio->music_set_clip(p, audio->load_clip("se/door.wav"));
  EXPECT_FALSE(audio->music_playing(p));
}

TEST_F(SilentAudioTest, ReleasedPlayerStopsAndItsNumberStartsFresh) {
  int p = audio->make_music_player("room");
  audio->music_set_clip(p, audio->load_clip("bgm/room.wav"));
  audio->music_set_volume(p, 0.5f);
  audio->music_play(p);
  trace.lines.clear();
  audio->release_music_player(p);
  EXPECT_EQ(trace.lines, std::vector<std::string>{"music player=room action=stop volume=0.5"});
  int q = audio->make_music_player("ending");
  EXPECT_EQ(q, p);
  EXPECT_FALSE(audio->music_playing(q));
  EXPECT_FLOAT_EQ(audio->music_volume(q), 1);
}

TEST_F(SilentAudioTest, UnknownPlayerIsAnErrorNotACrash) {
  LogRecorder errors;
  audio->music_play(42);
  EXPECT_FALSE(audio->music_playing(-1));
  EXPECT_EQ(errors.lines.size(), 2u);
  EXPECT_TRUE(trace.lines.empty());
}

// The real mixer on SDL's dummy driver (no sound card needed).
class SdlAudioTest : public ::testing::Test {
 protected:
  SdlAudioTest() {
    write_wav(content.file("long.wav"), 8000);  // one second: a burst overlaps entirely
    std::ofstream(content.file("broken.wav")) << "RIFF but not really a wave file";
  }
  TempFolder content;
  TraceRecorder trace;
};

TEST_F(SdlAudioTest, BurstOfEffectsDropsNone) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogRecorder warnings(LogLevel::Warning);
  auto audio = make_sdl_audio(content.path());
  Clip clip = audio->load_clip("long.wav");
  ASSERT_TRUE(clip);
  // More than the channels allocated up front, all sounding at once.
  for (int i = 0; i < 150; ++i) audio->play_effect(clip, i % 30);
  EXPECT_EQ(trace.lines.size(), 150u);
  EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
}

TEST_F(SdlAudioTest, UndecodableClipIsAnErrorAndSilence) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogRecorder errors;
  auto audio = make_sdl_audio(content.path());
  EXPECT_TRUE(audio->load_clip("broken.wav"));
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_NE(errors.lines[0].find("broken.wav"), std::string::npos);
}

// Clips decode when first played, not as a scene loads them: a clip whose file went after it
// loaded is missed at its first play, and one that passes the file checks but will not decode
// says so once, there, and stays silence.
TEST_F(SdlAudioTest, ClipsDecodeAtFirstPlayAndAFailureIsOneErrorLine) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  write_wav(content.file("gone.wav"), 100);
  write_wav(content.file("odd.wav"), 100);
  {
    std::fstream f(content.file("odd.wav"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(20);
    f.put(static_cast<char>(0x77));  // a format tag no decoder knows
  }
  LogRecorder errors;
  auto audio = make_sdl_audio(content.path());
  Clip gone = audio->load_clip("gone.wav");
  Clip odd = audio->load_clip("odd.wav");
  Clip good = audio->load_clip("long.wav");
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
  fs::remove(content.file("gone.wav"));

  audio->play_effect(good, 1);
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
  for (Clip c : {gone, odd}) {
    const size_t before = errors.lines.size();
    audio->play_effect(c, 2);
    int p = audio->make_music_player("p");
    audio->music_set_clip(p, c);
    audio->music_play(p);
    EXPECT_FALSE(audio->music_playing(p));
    audio->play_effect(c, 3);
    ASSERT_EQ(errors.lines.size(), before + 1);
    EXPECT_NE(errors.lines.back().find(c == gone ? "gone.wav" : "odd.wav"), std::string::npos)
        << errors.lines.back();
  }
  EXPECT_EQ(trace.lines.size(), 5u + 2u) << "every sound asked for is traced";
}

TEST_F(SdlAudioTest, MusicPlayersBeyondTheReservedChannels) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  auto audio = make_sdl_audio(content.path());
  Clip clip = audio->load_clip("long.wav");
  std::vector<int> players;
  for (int i = 0; i < 12; ++i) {
    players.push_back(audio->make_music_player("p" + std::to_string(i)));
    audio->music_set_clip(players.back(), clip);
    audio->music_set_loop(players.back(), true);
    audio->music_play(players.back());
  }
  audio->play_effect(clip, 1);
  for (int p : players) EXPECT_TRUE(audio->music_playing(p)) << p;
  audio->music_stop(players[3]);
  EXPECT_FALSE(audio->music_playing(players[3]));
  EXPECT_TRUE(audio->music_playing(players[4]));
}

// A page opens the device at the player's first touch: what a scene asked for before then is
// kept, the music that was asked to play (and not stopped) starts when it opens, at the volume
// set meanwhile, and clips loaded before it decode once it is open.
TEST_F(SdlAudioTest, DeviceOpenedLaterStartsTheMusicAskedForMeanwhile) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogRecorder warnings(LogLevel::Warning);
  auto audio = make_sdl_audio(content.path(), false);
  Clip clip = audio->load_clip("long.wav");
  ASSERT_TRUE(clip);
  int room = audio->make_music_player("room");
  int hall = audio->make_music_player("hall");
  for (int p : {room, hall}) {
    audio->music_set_clip(p, clip);
    audio->music_set_loop(p, true);
    audio->music_play(p);
  }
  audio->music_set_volume(room, 0.25f);
  audio->music_stop(hall);
  audio->play_effect(clip, 1);  // before the device: dropped, still traced
  EXPECT_TRUE(audio->music_playing(room));

  ASSERT_TRUE(open_sdl_audio_device(*audio));
  EXPECT_TRUE(audio->music_playing(room));
  EXPECT_FALSE(audio->music_playing(hall));
  EXPECT_FLOAT_EQ(audio->music_volume(room), 0.25f);
  audio->play_effect(clip, 2);
  EXPECT_TRUE(open_sdl_audio_device(*audio)) << "a second call finds it open";
  EXPECT_EQ(trace.lines.size(), 6u) << "every sound asked for is traced";
  EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
}

TEST_F(SdlAudioTest, WithoutADeviceItWarnsOnceAndStaysSilent) {
  ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  LogRecorder warnings(LogLevel::Warning);
  auto audio = make_sdl_audio(content.path());
  EXPECT_EQ(warnings.lines.size(), 1u);
  Clip clip = audio->load_clip("long.wav");
  EXPECT_TRUE(clip);
  EXPECT_TRUE(audio->load_clip("missing.wav"));  // silence, like every clip here
  audio->play_effect(clip, 3);
  int p = audio->make_music_player("room");
  audio->music_set_clip(p, clip);
  audio->music_play(p);
  EXPECT_TRUE(audio->music_playing(p));
  EXPECT_EQ(trace.lines.front(), "sound n=3");
  EXPECT_EQ(warnings.lines.size(), 2u);  // the missing clip's error, and nothing else
}

// Nothing sounding and no music: the device rests (an open one wakes the process for every
// buffer) and the next sound, music or a press going down opens it again, the sound playing.
TEST_F(SdlAudioTest, TheDeviceRestsWhileNothingSoundsAndOpensForTheNextSound) {
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  LogRecorder warnings(LogLevel::Warning);
  auto audio = make_sdl_audio(content.path());
  Clip clip = audio->load_clip("long.wav");
  ASSERT_TRUE(clip);
  // Quiet since the first look, and for no time at all: the second look rests it.
  auto rest = [&] {
    rest_sdl_audio_if_quiet(*audio, 0);
    rest_sdl_audio_if_quiet(*audio, 0);
    return sdl_audio_resting(*audio);
  };
  int music = audio->make_music_player("music");
  audio->music_set_clip(music, clip);
  audio->music_set_loop(music, true);
  audio->music_play(music);
  EXPECT_FALSE(rest()) << "music plays";
  audio->music_stop(music);
  EXPECT_TRUE(rest());
  EXPECT_FALSE(audio->music_playing(music));

  audio->music_play(music);
  EXPECT_FALSE(sdl_audio_resting(*audio));
  EXPECT_TRUE(audio->music_playing(music));
  audio->music_stop(music);
  ASSERT_TRUE(rest());

  // A press opens it ahead of the tap's sound.
  wake_sdl_audio(*audio);
  EXPECT_FALSE(sdl_audio_resting(*audio));
  ASSERT_TRUE(rest());

  audio->play_effect(clip, 1);
  EXPECT_FALSE(sdl_audio_resting(*audio));
  EXPECT_FALSE(rest()) << "the effect still sounds";
  EXPECT_TRUE(warnings.lines.empty()) << warnings.lines.front();
}

}  // namespace
}  // namespace vesk
