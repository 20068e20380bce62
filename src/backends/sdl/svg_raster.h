// SVG pictures rasterized in horizontal bands on a few worker threads. A room view takes the
// rasterizer about 100 ms in one piece; cut into bands that run side by side it takes a
// fraction of that, and one can be rasterized ahead while frames go on. The bands are the
// same whatever the number of threads, so the pixels are too.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace vesk {

class RasterStore;

// Leaves new elements uninitialised: every pixel of a raster is written by its bands, and
// clearing a view's 5 MB first would cost the thread that starts it a few milliseconds.
template <class T>
struct NoInitAllocator : std::allocator<T> {
  template <class U>
  struct rebind {
    using other = NoInitAllocator<U>;
  };
  NoInitAllocator() = default;
  template <class U>
  NoInitAllocator(const NoInitAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... A>
  void construct(U* p, A&&... a) {
    ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
  }
};
using Pixels = std::vector<uint32_t, NoInitAllocator<uint32_t>>;

// A rasterized picture, ARGB8888, rows top to bottom; w == 0 when it failed.
struct Raster {
  int w = 0, h = 0;
  Pixels argb;
  bool opaque = false;  // every pixel has full alpha
  // When set, only the top-left logical_w x logical_h of the w x h pixels count.
  int logical_w = 0, logical_h = 0;
  // The smallest rectangle holding every pixel that is not fully transparent; empty (w == 0)
  // when none is.
  int box_x = 0, box_y = 0, box_w = 0, box_h = 0;
};

// Sets `opaque` and the visible box from the pixels.
void measure_raster(Raster& r);

// An SVG's natural size from the root tag in `head` (the file's first few kilobytes): width
// and height in absolute units, else the viewBox; false when neither tells it.
bool svg_size(std::string_view head, int& w, int& h);

class SvgRasterizer {
 public:
  struct Job;
  // `threads` workers besides the callers of finish(); 0 rasterizes everything in finish().
  explicit SvgRasterizer(int threads);
  ~SvgRasterizer();
  SvgRasterizer(const SvgRasterizer&) = delete;
  SvgRasterizer& operator=(const SvgRasterizer&) = delete;

  // Starts rasterizing an SVG file's text, natural_w x natural_h units, at `width` pixels wide.
  std::shared_ptr<Job> start(std::string svg, int natural_w, int natural_h, int width);
  // True once every band of the job is done.
  static bool done(const Job& job);
  // The raster: runs the bands no worker has taken yet, then waits for the others.
  Raster finish(const std::shared_ptr<Job>& job);
  // Jobs with bands nobody has taken yet.
  size_t queued() const;
  // The pixel buffers those jobs hold.
  size_t queued_bytes() const;
  // Takes the jobs nobody holds any more out of the queue now. Workers do so as they go; with
  // none, only finish() would, and a page at rest finishes nothing for a long while.
  void drop_unheld();
  // Workers for this machine: one core is the frame loop's.
  static int default_threads();
  // Rasters read from and written to `store` from now on (null: none). A job whose entry is
  // there reads its bands back instead of rasterizing them; one rasterized writes its entry
  // once all its bands are done, on the thread that finished the last.
  void set_store(std::shared_ptr<RasterStore> store) { store_ = std::move(store); }
  // Hands a raster's pixels back for the next job: the memory is already mapped, so filling
  // it costs no page faults.
  void recycle(Pixels pixels);
  // The buffers kept for reuse, and letting them go.
  size_t spare_bytes() const;
  void drop_spares() { spare_.clear(); }

 private:
  void work();
  bool claim(std::shared_ptr<Job>& job, int& band, const Job* only);
  void give_pixels(Job& job);

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<Job>> queue_;  // jobs with bands nobody has taken
  bool stop_ = false;
  std::vector<Pixels> spare_;  // main thread only
  std::shared_ptr<RasterStore> store_;
  std::vector<std::jthread> workers_;
};

}  // namespace vesk
