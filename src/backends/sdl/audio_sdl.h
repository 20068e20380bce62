// Audio through SDL_mixer. Without a sound device it warns once and stays silent, handles and
// trace events unchanged.
#pragma once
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

}  // namespace vesk
