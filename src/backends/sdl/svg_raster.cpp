#include "backends/sdl/svg_raster.h"

#include "backends/sdl/picture_limits.h"
#include "backends/sdl/raster_store.h"
#include "backends/sdl/sdl_own.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace vesk {
namespace {

// Rows per band: a room view (1120 rows) makes nine, each a small multiple of the cost of
// reading the file, which every band pays again.
constexpr int kBandRows = 160;
constexpr int kWorkerNice = 5;

struct Attribute {
  std::string_view name, value;
  size_t begin = 0, end = 0;  // the whole `name="value"`, as offsets in the tag
};

// The attributes of a start tag, as written ("<svg a="1" b='2'>").
std::vector<Attribute> attributes(std::string_view tag) {
  std::vector<Attribute> out;
  size_t i = tag.find_first_of(" \t\r\n");
  while (i != std::string_view::npos && i < tag.size()) {
    i = tag.find_first_not_of(" \t\r\n", i);
    if (i == std::string_view::npos || tag[i] == '>' || tag[i] == '/') break;
    size_t name_end = tag.find_first_of("= \t\r\n>", i);
    if (name_end == std::string_view::npos) break;
    size_t eq = tag.find_first_not_of(" \t\r\n", name_end);
    if (eq == std::string_view::npos || tag[eq] != '=') break;
    size_t q = tag.find_first_not_of(" \t\r\n", eq + 1);
    if (q == std::string_view::npos || (tag[q] != '"' && tag[q] != '\'')) break;
    size_t close = tag.find(tag[q], q + 1);
    if (close == std::string_view::npos) break;
    out.push_back({tag.substr(i, name_end - i), tag.substr(q + 1, close - q - 1), i, close + 1});
    i = close + 1;
  }
  return out;
}

bool parse_number(std::string_view s, float& out) {
  while (!s.empty() && (s.front() == ' ' || s.front() == ',')) s.remove_prefix(1);
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc()) return false;
  std::string_view unit(end, s.data() + s.size() - end);
  return unit.empty() || unit == "px";
}

// A length written plainly for the rasterizer, whatever the locale.
std::string number(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : "0";
}

// Percentages that mean the same in a band as in the whole picture: gradient geometry in the
// shape's own box, and stop offsets. Any other one is measured against the viewport, which a
// band changes.
bool band_safe_percentages(std::string_view svg) {
  for (size_t at = svg.find('%'); at != std::string_view::npos; at = svg.find('%', at + 1)) {
    size_t quote = svg.find_last_of("\"'", at);
    if (quote == std::string_view::npos || quote < 2 || svg[quote - 1] != '=') return false;
    size_t name_end = quote - 1;
    size_t name_begin = svg.find_last_of(" \t\r\n", name_end - 1);
    if (name_begin == std::string_view::npos) return false;
    std::string_view name = svg.substr(name_begin + 1, name_end - name_begin - 1);
    static constexpr std::string_view kSafe[] = {"x1", "y1", "x2", "y2", "cx",
                                                 "cy", "r",  "fx", "fy", "offset"};
    if (std::find(std::begin(kSafe), std::end(kSafe), name) == std::end(kSafe)) return false;
  }
  return true;
}

// One attribute of an SVG's root tag, as written.
std::optional<std::string_view> svg_attribute(std::string_view tag, std::string_view name) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
    size_t end = tag.find(tag[i], i + 1);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(i + 1, end - i - 1);
  }
  return std::nullopt;
}

// A length in pixels at 96 per inch, the way the rasterizer reads it; percentages do not count.
std::optional<float> svg_length(std::string_view v) {
  std::string s(v);
  char* end = nullptr;
  float n = std::strtof(s.c_str(), &end);
  if (end == s.c_str() || n <= 0) return std::nullopt;
  std::string_view unit(end);
  while (!unit.empty() && std::isspace(static_cast<unsigned char>(unit.front())))
    unit.remove_prefix(1);
  if (unit.empty() || unit.starts_with("px")) return n;
  if (unit.starts_with("pt")) return n * 96 / 72;
  if (unit.starts_with("pc")) return n * 16;
  if (unit.starts_with("mm")) return n * 96 / 25.4f;
  if (unit.starts_with("cm")) return n * 96 / 2.54f;
  if (unit.starts_with("in")) return n * 96;
  return std::nullopt;
}

}  // namespace

bool svg_size(std::string_view head, int& w, int& h) {
  size_t at = head.find("<svg");
  if (at == std::string_view::npos) return false;
  size_t end = head.find('>', at);
  if (end == std::string_view::npos) return false;
  std::string_view tag = head.substr(at, end - at);
  float vb[4] = {0, 0, 0, 0};
  bool have_vb = false;
  if (auto v = svg_attribute(tag, "viewBox")) {
    std::string s(*v);
    for (char& c : s)
      if (c == ',') c = ' ';
    have_vb = std::sscanf(s.c_str(), "%f %f %f %f", &vb[0], &vb[1], &vb[2], &vb[3]) == 4 &&
              vb[2] > 0 && vb[3] > 0;
  }
  std::optional<float> fw, fh;
  if (auto v = svg_attribute(tag, "width")) fw = svg_length(*v);
  if (auto v = svg_attribute(tag, "height")) fh = svg_length(*v);
  if (!fw && have_vb) fw = vb[2];
  if (!fh && have_vb) fh = vb[3];
  // A size past any screen is a broken file, and would not fit an int.
  constexpr float kMaxSide = 1 << 20;
  if (!fw || !fh || !(*fw <= kMaxSide) || !(*fh <= kMaxSide)) return false;
  w = static_cast<int>(std::ceil(*fw));
  h = static_cast<int>(std::ceil(*fh));
  return w > 0 && h > 0;
}

struct SvgRasterizer::Job {
  std::string svg;
  int width = 0;     // asked for, in pixels
  float scale = 1;   // pixels per unit, as the loader computes it
  int w = 0, h = 0;  // the raster
  int bands = 1;
  // With bands: the text around the root tag's width, height and viewBox.
  std::string head, tail;
  float natural_w = 0;

  Pixels argb;
  int next = 0;  // the next band nobody has taken; under the rasterizer's mutex

  // The raster kept on disk: read back where `stored`, else written once every band is done.
  std::shared_ptr<RasterStore> store;
  uint64_t key = 0;
  RasterStore::Entry entry;
  bool stored = false;
  std::vector<std::vector<uint8_t>> packed;  // each band's, deflated; by the band's thread
  bool rasterized = false;                   // some band was not read back

  mutable std::mutex m;
  std::condition_variable all_done;
  int finished = 0;
  bool failed = false;
  bool opaque = true;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;  // visible pixels, inclusive

  std::string band_text(int band) const;
  void run(int band);
};

std::string SvgRasterizer::Job::band_text(int band) const {
  if (bands == 1) return svg;
  int row0 = band * kBandRows;
  int rows = std::min(kBandRows, h - row0);
  // Half a row more than needed, so the loader's rounding up always gives `rows` whole rows.
  float y0 = static_cast<float>(row0) / scale;
  float bh = (static_cast<float>(rows) + 0.5f) / scale;
  std::string nw = number(natural_w);
  return head + " width=\"" + nw + "\" height=\"" + number(bh) + "\" viewBox=\"0 " + number(y0) +
         " " + nw + " " + number(bh) + "\"" + tail;
}

void SvgRasterizer::Job::run(int band) {
  bool ok = false, from_store = false;
  int rows = 0, cols = 0;
  uint32_t* dst = nullptr;
  const int row0 = bands == 1 ? 0 : band * kBandRows;
  if (stored) {
    // The whole picture's size is the entry's, as a raster in one piece takes the loader's.
    // (A picture in bands has the same size either way: the entry was found for it.)
    if (bands == 1) {
      w = entry.w;
      h = entry.h;
      argb.resize(static_cast<size_t>(w) * h);
    }
    rows = bands == 1 ? h : std::min(kBandRows, h - row0);
    cols = w;
    dst = argb.data() + static_cast<size_t>(row0) * w;
    from_store = rows > 0 && store->read_band(entry, band, dst, packed[band]);
    ok = from_store;
  }
  SDL_Surface* s = nullptr;
  if (!from_store) {
    std::string text = band_text(band);
    if (SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()))) {
      s = IMG_LoadSizedSVG_RW(rw, width, 0);
      SDL_RWclose(rw);
    }
    ok = s != nullptr;
  }
  bool band_opaque = true;
  int bx0 = INT_MAX, by0 = INT_MAX, bx1 = -1, by1 = -1;
  if (s && bands == 1) {
    // In one piece the loader's own size holds, even where it rounds the natural size apart.
    // A damaged entry read first may have said otherwise; the loader's size is the one kept.
    w = s->w;
    h = s->h;
    argb.resize(static_cast<size_t>(w) * h);
  }
  if (s) {
    int needed = bands == 1 ? h : std::min(kBandRows, h - row0);
    rows = std::min(needed, s->h);
    cols = std::min(w, s->w);
    dst = argb.data() + static_cast<size_t>(row0) * w;
    // A band smaller than asked (never seen) would leave pixels unwritten.
    ok = rows > 0 && rows == needed && cols == w &&
         SDL_ConvertPixels(cols, rows, s->format->format, s->pixels, s->pitch,
                           SDL_PIXELFORMAT_ARGB8888, dst, w * 4) == 0;
    if (ok && store) packed[band] = RasterStore::pack(dst, w, rows);
  }
  if (ok) {
    for (int y = 0; y < rows; ++y) {
      const uint32_t* row = dst + static_cast<size_t>(y) * w;
      uint32_t all = 0xFF000000u;
      int first = cols, last = -1;
      for (int x = 0; x < cols; ++x) {
        all &= row[x];
        if (row[x] >> 24) {
          first = std::min(first, x);
          last = x;
        }
      }
      band_opaque = band_opaque && (all & 0xFF000000u) == 0xFF000000u && cols == w;
      if (last >= 0) {
        bx0 = std::min(bx0, first);
        bx1 = std::max(bx1, last);
        by0 = std::min(by0, row0 + y);
        by1 = row0 + y;
      }
    }
  }
  if (s) SDL_FreeSurface(s);
  bool last = false;
  {
    std::lock_guard lock(m);
    failed = failed || !ok;
    rasterized = rasterized || !from_store;
    opaque = opaque && band_opaque;
    x0 = std::min(x0, bx0);
    y0 = std::min(y0, by0);
    x1 = std::max(x1, bx1);
    y1 = std::max(y1, by1);
    last = ++finished == bands;
  }
  // Written before the waiting thread hears of it, so nothing else touches the bands meanwhile;
  // the pixels are not needed, only the bands' deflated bytes.
  if (last && store && rasterized && !failed &&
      std::none_of(packed.begin(), packed.end(), [](const auto& p) { return p.empty(); }))
    store->write(key, w, h, kBandRows, packed);
  if (last) {
    std::lock_guard lock(m);
    all_done.notify_all();
  }
}

SvgRasterizer::SvgRasterizer(int threads) {
  learn_cpu_features();
  for (int i = 0; i < threads; ++i)
    workers_.emplace_back([this] {
      // Behind the frame loop: rasterizing ahead must not take a core a frame needs. A frame
      // that waits for a picture runs its bands itself.
      setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNice);
      work();
    });
}

SvgRasterizer::~SvgRasterizer() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  workers_.clear();  // joins; bands already taken finish first
}

// A spare buffer large enough when there is one: its pages are already mapped.
void SvgRasterizer::give_pixels(Job& job) {
  const size_t need = static_cast<size_t>(std::max(job.w, 0)) * std::max(job.h, 0);
  if (job.argb.size() == need) return;
  auto fits = std::find_if(spare_.begin(), spare_.end(),
                           [need](const Pixels& p) { return p.capacity() >= need; });
  if (fits != spare_.end()) {
    job.argb = std::move(*fits);
    spare_.erase(fits);
  }
  job.argb.resize(need);
}

void SvgRasterizer::drop_unheld() {
  std::lock_guard lock(mutex_);
  std::erase_if(queue_, [](const std::shared_ptr<Job>& j) { return j.use_count() == 1; });
}

size_t SvgRasterizer::queued_bytes() const {
  std::lock_guard lock(mutex_);
  size_t bytes = 0;
  for (const auto& job : queue_) bytes += job->argb.capacity() * sizeof(uint32_t);
  return bytes;
}

void SvgRasterizer::recycle(Pixels pixels) {
  constexpr size_t kSpareBuffers = 2;
  if (pixels.capacity() == 0) return;
  pixels.clear();
  if (spare_.size() >= kSpareBuffers) spare_.erase(spare_.begin());
  spare_.push_back(std::move(pixels));
}

size_t SvgRasterizer::spare_bytes() const {
  size_t bytes = 0;
  for (const Pixels& p : spare_) bytes += p.capacity() * sizeof(uint32_t);
  return bytes;
}

int SvgRasterizer::default_threads() {
  int cores = static_cast<int>(std::thread::hardware_concurrency());
  return std::clamp(cores - 1, 0, 7);
}

std::shared_ptr<SvgRasterizer::Job> SvgRasterizer::start(std::string svg, int natural_w,
                                                         int natural_h, int width) {
  auto job = std::make_shared<Job>();
  job->width = std::max(width, 1);
  job->natural_w = static_cast<float>(natural_w);
  job->scale = static_cast<float>(job->width) / static_cast<float>(std::max(natural_w, 1));
  job->w = static_cast<int>(std::ceil(static_cast<float>(natural_w) * job->scale));
  job->h = static_cast<int>(std::ceil(static_cast<float>(natural_h) * job->scale));

  // Bands only for a plain root tag: width and height in pixels and a viewBox from the origin
  // of the same size (or none), where a band is the same drawing moved up.
  std::string_view text(svg);
  size_t at = text.find("<svg");
  size_t close = at == std::string_view::npos ? at : text.find('>', at);
  if (close != std::string_view::npos && job->h >= 2 * kBandRows &&
      text.find("userSpaceOnUse") == std::string_view::npos && band_safe_percentages(text)) {
    std::string_view tag = text.substr(at, close - at);
    float fw = 0, fh = 0, vb[4] = {0, 0, 0, 0};
    bool have_w = false, have_h = false, have_vb = false, plain = true;
    std::string rest;  // the tag without the three attributes
    size_t kept = 0;
    for (const Attribute& a : attributes(tag)) {
      if (a.name == "width")
        have_w = parse_number(a.value, fw);
      else if (a.name == "height")
        have_h = parse_number(a.value, fh);
      else if (a.name == "viewBox") {
        std::string_view v = a.value;
        have_vb = true;
        for (float& n : vb) {
          while (!v.empty() && (v.front() == ' ' || v.front() == ',')) v.remove_prefix(1);
          auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
          if (ec != std::errc()) plain = false;
          v.remove_prefix(static_cast<size_t>(end - v.data()));
        }
      } else if (a.name == "preserveAspectRatio" || a.name == "x" || a.name == "y") {
        plain = false;
      } else {
        continue;
      }
      rest.append(tag.substr(kept, a.begin - kept));
      kept = a.end;
    }
    rest.append(tag.substr(kept));
    plain = plain && have_w && have_h && fw == static_cast<float>(natural_w) &&
            fh == static_cast<float>(natural_h) &&
            (!have_vb || (vb[0] == 0 && vb[1] == 0 && vb[2] == fw && vb[3] == fh));
    if (plain) {
      while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\n')) rest.pop_back();
      job->head = std::string(text.substr(0, at)) + rest;
      job->tail = std::string(text.substr(close));
      job->bands = (job->h + kBandRows - 1) / kBandRows;
    }
  }
  // Text without a whole <svg> element is no picture, and SDL_image loses memory on it. A raster
  // past the largest side drawn (a long thin picture at its drawn width) is not made either.
  if (text.find("<svg") == std::string_view::npos ||
      text.find("</svg>") == std::string_view::npos || job->w > kMaxPictureSide ||
      job->h > kMaxPictureSide) {
    job->failed = true;
    job->finished = job->bands;
    return job;
  }
  if (store_ && store_->usable()) {
    job->store = store_;
    job->key = RasterStore::key(text, natural_w, natural_h, job->width, job->bands);
    job->stored = store_->find(job->key, job->bands, kBandRows, job->entry) &&
                  (job->bands == 1 || (job->entry.w == job->w && job->entry.h == job->h));
    job->packed.resize(static_cast<size_t>(job->bands));
  }
  job->svg = std::move(svg);
  // Without workers nothing runs before finish(), which may never come (a raster started
  // ahead for a size the screen leaves): the pixels are taken there, not held in the queue.
  if (!workers_.empty()) give_pixels(*job);
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  wake_.notify_all();
  return job;
}

size_t SvgRasterizer::queued() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

bool SvgRasterizer::done(const Job& job) {
  std::lock_guard lock(job.m);
  return job.finished == job.bands;
}

bool SvgRasterizer::claim(std::shared_ptr<Job>& job, int& band, const Job* only) {
  std::unique_lock lock(mutex_);
  for (;;) {
    // A job only the queue still holds was let go (a raster for a scale the screen left, one
    // started ahead at a size no longer wanted): nobody can read it, so its bands are not run.
    // Left in, a resize drag queued a view's raster a frame and the memory they held with them.
    std::erase_if(queue_, [](const std::shared_ptr<Job>& j) { return j.use_count() == 1; });
    if (only || stop_ || !queue_.empty()) break;
    wake_.wait(lock);
  }
  if (stop_ && !only) return false;
  auto it = only ? std::find_if(queue_.begin(), queue_.end(),
                                [only](const auto& j) { return j.get() == only; })
                 : queue_.begin();
  if (it == queue_.end()) return false;
  job = *it;
  band = job->next++;
  if (job->next >= job->bands) queue_.erase(it);
  return true;
}

void SvgRasterizer::work() {
  std::shared_ptr<Job> job;
  int band = 0;
  while (claim(job, band, nullptr)) {
    job->run(band);
    job.reset();
  }
}

Raster SvgRasterizer::finish(const std::shared_ptr<Job>& job) {
  Raster r;
  if (!job) return r;
  {
    // A raster someone waits for goes before those started ahead, so the workers help with
    // it: behind them, the waiting thread would do its bands alone (a view, 100 ms).
    std::lock_guard lock(mutex_);
    auto it = std::find_if(queue_.begin(), queue_.end(),
                           [&](const auto& j) { return j.get() == job.get(); });
    if (it != queue_.end()) std::rotate(queue_.begin(), it, it + 1);
  }
  // No worker can have taken a band yet.
  if (workers_.empty() && !job->failed) give_pixels(*job);
  std::shared_ptr<Job> mine;
  int band = 0;
  while (claim(mine, band, job.get())) mine->run(band);
  std::unique_lock lock(job->m);
  job->all_done.wait(lock, [&] { return job->finished == job->bands; });
  if (job->failed || job->w <= 0 || job->h <= 0) return r;
  r.w = job->w;
  r.h = job->h;
  r.argb = std::move(job->argb);
  r.opaque = job->opaque;
  if (job->x1 >= 0) {
    r.box_x = job->x0;
    r.box_y = job->y0;
    r.box_w = job->x1 - job->x0 + 1;
    r.box_h = job->y1 - job->y0 + 1;
  }
  return r;
}

void measure_raster(Raster& r) {
  r.opaque = r.w > 0;
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  for (int y = 0; y < r.h; ++y) {
    const uint32_t* row = r.argb.data() + static_cast<size_t>(y) * r.w;
    for (int x = 0; x < r.w; ++x) {
      if (row[x] >> 24 != 0xFF) r.opaque = false;
      if (row[x] >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = y;
      }
    }
  }
  r.box_x = r.box_y = r.box_w = r.box_h = 0;
  if (x1 >= 0) r.box_x = x0, r.box_y = y0, r.box_w = x1 - x0 + 1, r.box_h = y1 - y0 + 1;
}

}  // namespace vesk
