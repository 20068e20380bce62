/*
 * Each update adds a fixed step to the image's fill, and frames are requested only while the fill
 * is below 1.
 */
#include "game/screens/fill_image_script.h"

#include "engine/world.h"

#include "engine/log.h"

namespace vesk {

VESK_TYPE(FillImageScript, VESK_FIELD(image))

namespace {
constexpr float kStep = 0.003f;
constexpr double kSnapAt = 0.95;  // compared with the float fill widened, not rounded to float
}  // namespace

double FillImageScript::next_update_due() const {
  const UiImage* img = image.get();
  return img && img->fillAmount < 1 ? 0 : World::kNever;
}

void FillImageScript::on_update() {
  UiImage* img = image.get();
  if (!img) {
    if (!reported_) log_error("FillImageScript on " + object().name() + ": no image");
    reported_ = true;
    return;
  }
  img->set_fill(img->fillAmount + kStep);
  // From an empty image, the 317th step reaches about 0.951 and becomes 1, which ends the
  // requests.
  if (static_cast<double>(img->fillAmount) >= kSnapAt) img->set_fill(1);
}

}  // namespace vesk
