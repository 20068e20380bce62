// Rasters kept on disk between runs, in a folder of the device's cache: rasterizing a room view
// costs some 70-90 ms of CPU, reading it back a few. An entry is keyed by a hash of the SVG's
// bytes and the size it was rasterized at, so changed content misses and is rasterized again;
// it holds the raster in horizontal bands, each deflated on its own, so bands are read and
// written side by side as they are rasterized. The folder is bounded in bytes, the least
// recently used entries going first. An entry that does not read back whole (cut short, bytes
// changed, another format) is refused and the picture rasterized again, never drawn from it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vesk {

class RasterStore {
 public:
  // `folder` is made (mode 0700) where missing; one that is a link, not a directory, or another
  // user's is refused and nothing is kept (usable() false); one of this user's that others may
  // enter is closed to them first. `max_bytes` bounds every entry together.
  RasterStore(std::string folder, size_t max_bytes);
  bool usable() const { return usable_; }
  const std::string& folder() const { return folder_; }

  // The key of an SVG's text rasterized `width` pixels wide from natural_w x natural_h units in
  // `bands` bands: anything that changes the pixels changes it.
  static uint64_t key(std::string_view svg, int natural_w, int natural_h, int width, int bands);

  // Where each band of an entry lies in its file, once its head has been read.
  struct Entry {
    uint64_t key = 0;
    int w = 0, h = 0, bands = 0, band_rows = 0;
    std::vector<uint64_t> offset, size;
  };
  // The entry for `key` made of `bands` bands of `band_rows` rows; false when there is none or
  // its head does not hold together (its bands are checked as they are read). Marks it used.
  bool find(uint64_t key, int bands, int band_rows, Entry& out) const;
  // Band `band` of `e` into `dst` (e.w pixels a row, its rows), its deflated bytes into `packed`
  // for writing the entry again; false when it does not read back whole.
  bool read_band(const Entry& e, int band, uint32_t* dst, std::vector<uint8_t>& packed) const;
  // A band's rows deflated, as read_band takes them back.
  static std::vector<uint8_t> pack(const uint32_t* rows, int w, int n_rows);
  // Writes the whole entry under a temporary name in the folder and renames it into place, so a
  // reader sees the old entry or the new one, never part of one; then lets the least recently
  // used entries go until the folder is within its bound. False when it could not be written.
  bool write(uint64_t key, int w, int h, int band_rows,
             std::span<const std::vector<uint8_t>> bands);

  // The bytes of the entries in the folder now (for tests; it reads the folder).
  size_t stored_bytes() const;
  std::string path_of(uint64_t key) const;

 private:
  void trim(size_t incoming);

  std::string folder_;
  size_t max_bytes_;
  bool usable_ = false;
  mutable std::mutex mutex_;  // the running total and trims
  size_t total_ = 0;
  bool counted_ = false;  // total_ read from the folder
};

}  // namespace vesk
