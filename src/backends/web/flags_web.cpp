/*
 * Wraps another renderer and hands out ids of its own for pictures whose files in the flag folder
 * are still empty. The calls that draw, prepare or decode a picture go through resolve(), which
 * starts the fetch on first use and yields no picture until the file has been loaded.
 * take_arrivals() polls the fetches between frames and makes the next reuse_scene() refuse once.
 * Retries are timed by the frame count that begin_frame() advances.
 */
#include "backends/web/flags_web.h"

#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/log.h"

namespace vesk {
namespace {

// A failed fetch (the network went away) is tried again this many frames later.
constexpr long kRetryFrames = 180;

// Fetches url into the file at path; Module.veskFlags remembers how it went.
// clang-format off
EM_JS(void, web_fetch_flag, (const char* url, const char* path), {
  Module.veskFlags.fetch(UTF8ToString(url), UTF8ToString(path));
});
// 0 under way, 1 arrived (the file holds it), 2 failed.
EM_JS(int, web_flag_state, (const char* path), {
  return Module.veskFlags.state(UTF8ToString(path));
});
// clang-format on

bool is_stand_in(const std::string& path) {
  std::error_code ec;
  return std::filesystem::file_size(path, ec) == 0 && !ec;
}

}  // namespace

OnDemandFlagsGfx::OnDemandFlagsGfx(std::unique_ptr<Gfx> inner, std::string url_folder)
    : inner_(std::move(inner)), url_folder_(std::move(url_folder)) {}

bool OnDemandFlagsGfx::make_stand_ins(const std::string& index_file) {
  std::ifstream in(index_file);
  if (!in) {
    log_error("no flag list at " + index_file);
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(std::string(kWebFlagFolder), ec);
  std::string name;
  while (std::getline(in, name)) {
    if (name.empty() || name.find('/') != std::string::npos) continue;
    std::string path = std::string(kWebFlagFolder) + name;
    // Opening with "wb" would empty a file already there, losing a flag that was fetched.
    if (std::filesystem::exists(path, ec)) continue;
    if (std::FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
  }
  return true;
}

int OnDemandFlagsGfx::flags_in_flight() const {
  int n = 0;
  for (const Flag& f : flags_)
    if (f.state == State::Fetching) ++n;
  return n;
}

Picture OnDemandFlagsGfx::load_picture(std::string_view path) {
  if (!path.starts_with(kWebFlagFolder)) return inner_->load_picture(path);
  std::string p(path);
  if (auto it = by_path_.find(p); it != by_path_.end()) return Picture{it->second};
  // A flag fetched before (the file holds it) is an ordinary picture.
  if (!is_stand_in(p)) return inner_->load_picture(path);
  Flag f;
  f.path = p;
  f.name = p.substr(kWebFlagFolder.size());
  // The id is the base plus the index in flags_, so the third flag gets (1 << 30) + 2. Entries
  // must never be removed or reordered, or ids already handed out would name other flags.
  int32_t id = kFirstFlagId + static_cast<int32_t>(flags_.size());
  flags_.push_back(std::move(f));
  by_path_.emplace(std::move(p), id);
  return Picture{id};
}

// Null means the id is not a flag's, and callers pass it on to the inner renderer. The pointer is
// into flags_, so a later load_picture() that adds a flag may invalidate it.
OnDemandFlagsGfx::Flag* OnDemandFlagsGfx::flag_of(Picture p) {
  if (p.id < kFirstFlagId) return nullptr;
  size_t i = static_cast<size_t>(p.id - kFirstFlagId);
  return i < flags_.size() ? &flags_[i] : nullptr;
}

Picture OnDemandFlagsGfx::resolve(Picture p) {
  Flag* f = flag_of(p);
  if (!f) return p;
  switch (f->state) {
    case State::Ready:
      return f->picture;
    case State::Failed:
      // A fetch that failed at frame 100 has retry_at 280: frames up to 279 draw nothing, and the
      // first use from 280 on fetches again.
      if (frame_ < f->retry_at) return {};
      [[fallthrough]];
    case State::Waiting:
      web_fetch_flag((url_folder_ + f->name).c_str(), f->path.c_str());
      f->state = State::Fetching;
      [[fallthrough]];
    case State::Fetching:
      settle(*f);
      return f->state == State::Ready ? f->picture : Picture{};
  }
  return {};
}

bool OnDemandFlagsGfx::settle(Flag& f) {
  if (f.state != State::Fetching) return false;
  switch (web_flag_state(f.path.c_str())) {
    case 1:
      f.picture = inner_->load_picture(f.path);
      // A file that arrived but does not load counts as a failure too, and is fetched again after
      // the same wait.
      f.state = f.picture ? State::Ready : State::Failed;
      f.retry_at = frame_ + kRetryFrames;
      return true;
    case 2:
      f.state = State::Failed;
      f.retry_at = frame_ + kRetryFrames;
      return true;
    default:
      return false;
  }
}

bool OnDemandFlagsGfx::take_arrivals() {
  bool any = false;
  // Each flag is settled, with no early exit, so several arrivals cost one redraw.
  for (Flag& f : flags_)
    if (settle(f)) any = true;
  if (any) arrived_since_kept_ = true;
  return any;
}

void OnDemandFlagsGfx::set_pixels(Picture p, const Image& pixels) {
  if (Picture r = resolve(p)) inner_->set_pixels(r, pixels);
}

Vec2 OnDemandFlagsGfx::picture_size(Picture p) {
  // Uses flag_of(), not resolve(), so asking for a size starts no fetch.
  Flag* f = flag_of(p);
  if (!f) return inner_->picture_size(p);
  if (f->state == State::Ready) return inner_->picture_size(f->picture);
  return kWebFlagSize;
}

void OnDemandFlagsGfx::begin_frame() {
  ++frame_;
  inner_->begin_frame();
}

void OnDemandFlagsGfx::draw_picture(Picture p, Rect dst, float rotation, Color tint, float fill) {
  if (Picture r = resolve(p)) inner_->draw_picture(r, dst, rotation, tint, fill);
}

void OnDemandFlagsGfx::draw_overlay(Picture p, Rect screen_px, Color tint) {
  if (Picture r = resolve(p)) inner_->draw_overlay(r, screen_px, tint);
}

void OnDemandFlagsGfx::prepare_picture(Picture p, Rect dst) {
  if (Picture r = resolve(p)) inner_->prepare_picture(r, dst);
}

}  // namespace vesk

namespace vesk {

bool OnDemandFlagsGfx::decode_ahead(std::span<const AheadPicture> pictures) {
  ahead_.clear();
  for (const AheadPicture& a : pictures)
    if (Picture r = resolve(a.picture)) ahead_.push_back({r, a.dst});
  return inner_->decode_ahead(ahead_);
}

bool OnDemandFlagsGfx::reuse_scene() {
  if (arrived_since_kept_) {
    arrived_since_kept_ = false;
    return false;
  }
  return inner_->reuse_scene();
}

}  // namespace vesk
