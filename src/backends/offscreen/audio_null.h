// Audio that makes no sound, for the offscreen runner: the same handles and trace events as
// the real one, and a missing clip is still reported.
#pragma once
#include <memory>
#include <string>

#include "engine/services/audio.h"

namespace vesk {

std::unique_ptr<Audio> make_silent_audio(std::string content_folder);

}  // namespace vesk
