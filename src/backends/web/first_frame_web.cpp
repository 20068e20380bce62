#include "backends/web/first_frame_web.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/log.h"

namespace vesk {

FirstFrameGfx::FirstFrameGfx(std::unique_ptr<Gfx> inner) : inner_(std::move(inner)) {}

bool FirstFrameGfx::take_redraw() {
  bool r = redraw_;
  redraw_ = false;
  return r;
}

Picture FirstFrameGfx::load_picture(std::string_view path) {
  Picture p = inner_->load_picture(path);
  // Only what the first frame can draw needs one: the first scene's pictures.
  if (first_done_ || !p || !path.ends_with(".svg") || stand_ins_.count(p.id)) return p;
  std::string file = std::string(kWebStandInFolder) + std::string(path) + ".rgba";
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return p;
  Vec2 size = inner_->picture_size(p);
  Image img;
  img.w = static_cast<int>(size.x);
  img.h = static_cast<int>(size.y);
  // Four bytes a pixel, so 64x32 needs 8192. A negative side counts as 0 and leaves the buffer
  // empty, which fails the check below.
  img.rgba.resize(static_cast<size_t>(std::max(img.w, 0)) * std::max(img.h, 0) * 4);
  // Exactly the picture's natural size, or it is no stand-in for it.
  bool whole = !img.rgba.empty() &&
               std::fread(img.rgba.data(), 1, img.rgba.size(), f) == img.rgba.size() &&
               std::fgetc(f) == EOF;
  std::fclose(f);
  if (!whole) {
    log_error("the first frame's stand-in " + file + " is not " + std::to_string(img.w) + "x" +
              std::to_string(img.h) + " RGBA; the picture is rasterized instead");
    return p;
  }
  Picture s = inner_->make_picture(img.w, img.h);
  if (!s) return p;
  inner_->set_pixels(s, img);
  stand_ins_.emplace(p.id, s);
  made_.push_back(s);
  return p;
}

Picture FirstFrameGfx::drawn(Picture p) {
  if (first_done_) return p;
  auto it = stand_ins_.find(p.id);
  if (it == stand_ins_.end()) return p;
  used_ = true;
  return it->second;
}

void FirstFrameGfx::prepare_picture(Picture p, Rect dst) {
  if (!first_done_ && stand_ins_.count(p.id)) return;
  inner_->prepare_picture(p, dst);
}

void FirstFrameGfx::end_frame() {
  inner_->end_frame();
  if (first_done_) return;
  first_done_ = true;
  redraw_ = used_;
  stand_ins_.clear();
  // Nothing draws them again: what they hold goes, down to a pixel each.
  Image none;
  none.w = none.h = 1;
  none.rgba.assign(4, 0);
  for (Picture s : made_) inner_->set_pixels(s, none);
  made_.clear();
}

}  // namespace vesk
