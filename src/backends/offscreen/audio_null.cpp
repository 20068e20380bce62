#include "backends/offscreen/audio_null.h"

#include "backends/common/audio_base.h"

namespace vesk {
namespace {

// Every hook of the base is already silent.
class SilentAudio final : public AudioBase {
 public:
  using AudioBase::AudioBase;
};

}  // namespace

std::unique_ptr<Audio> make_silent_audio(std::string content_folder) {
  return std::make_unique<SilentAudio>(std::move(content_folder));
}

}  // namespace vesk
