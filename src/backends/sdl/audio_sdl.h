// Audio through SDL_mixer. Without a sound device it warns once and stays silent, handles and
// trace events unchanged.
#pragma once
#include <memory>
#include <string>

#include "engine/services/audio.h"

namespace vesk {

std::unique_ptr<Audio> make_sdl_audio(std::string content_folder);

}  // namespace vesk
