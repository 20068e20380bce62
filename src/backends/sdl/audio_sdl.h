// Audio through SDL_mixer. Without a sound device it warns once and stays silent, handles and
// trace events unchanged.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/services/audio.h"

namespace vesk {

// `open_device` false: the sound device stays closed until open_sdl_audio_device (a browser
// page, where sound may start only once the player has touched it, and opening it early costs
// the first frame). Until then effects are dropped and music asked to play starts when it opens.
std::unique_ptr<Audio> make_sdl_audio(std::string content_folder, bool open_device = true);
// Opens the device of audio made with open_device false, once; true when it is open. False for
// audio that is not SDL's.
bool open_sdl_audio_device(Audio& audio);
// The device closes once nothing has sounded for a few seconds (an open device wakes the
// process for every buffer, silent or not) and opens again for the next sound, or at once on
// wake_sdl_audio (a press going down, ahead of the tap's sound). The window loop calls
// rest_sdl_audio_if_quiet once a step. Music keeps the device open while it plays.
// An open sound device keeps a thread of SDL's waking the process for every buffer (some 47
// times a second) even when it mixes silence: it closes once nothing has sounded for this long.
inline constexpr uint64_t kSdlAudioRestAfterMs = 3000;
void rest_sdl_audio_if_quiet(Audio& audio, uint64_t after_ms = kSdlAudioRestAfterMs);
void wake_sdl_audio(Audio& audio);
bool sdl_audio_resting(const Audio& audio);

}  // namespace vesk
