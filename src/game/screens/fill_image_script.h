// An image that fills up by 0.003 a frame (frames, not seconds) and snaps to full at 0.95.
#pragma once
#include "engine/reflect.h"
#include "engine/ui.h"

namespace vesk {

class FillImageScript : public Component {
 public:
  VESK_COMPONENT(FillImageScript)
  Ref<UiImage> image;

  // Without an image it logs a line once and does nothing.
  void on_update() override;
  // Every frame until it is full.
  double next_update_due() const override;

 private:
  bool reported_ = false;
};

}  // namespace vesk
