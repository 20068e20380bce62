// Rasters kept on disk: keys that change with anything that changes the pixels, entries read
// back exactly or refused whole, a folder that stays within its bound and private, writes that
// leave no part of an entry where a reader could find it, and the rasterizer drawing the same
// pixels from an entry, from a damaged one and from none.
#include "backends/sdl/raster_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "backends/sdl/svg_raster.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;

class RasterStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("vesk_raster_store_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string folder() const { return (dir_ / "rasters").string(); }

  fs::path dir_;
};

// Rows of w pixels that differ from row to row and pixel to pixel, as a view's gradient does.
std::vector<uint32_t> pixels(int w, int rows, uint32_t seed) {
  std::vector<uint32_t> p(static_cast<size_t>(w) * rows);
  for (size_t i = 0; i < p.size(); ++i)
    p[i] = 0xFF000000u | static_cast<uint32_t>((i * 2654435761u + seed) & 0xFFFFFFu);
  return p;
}

// An entry of `bands` bands of 4 rows, w x h, and the pixels it holds.
struct Written {
  uint64_t key;
  int w, h, bands;
  std::vector<uint32_t> argb;
};

Written write_entry(RasterStore& store, uint64_t key, int w = 16, int h = 10, int bands = 3) {
  Written out{key, w, h, bands, pixels(w, h, static_cast<uint32_t>(key))};
  std::vector<std::vector<uint8_t>> packed;
  for (int b = 0; b < bands; ++b) {
    const int row0 = b * 4, rows = bands == 1 ? h : std::min(4, h - row0);
    packed.push_back(RasterStore::pack(out.argb.data() + static_cast<size_t>(row0) * w, w, rows));
  }
  EXPECT_TRUE(store.write(key, w, h, 4, packed));
  return out;
}

// Every band of the entry for `w` read back; false if any is refused.
bool read_all(const RasterStore& store, const Written& w, std::vector<uint32_t>& out) {
  RasterStore::Entry e;
  if (!store.find(w.key, w.bands, 4, e) || e.w != w.w || e.h != w.h) return false;
  out.assign(static_cast<size_t>(w.w) * w.h, 0);
  std::vector<uint8_t> packed;
  for (int b = 0; b < w.bands; ++b)
    if (!store.read_band(e, b, out.data() + static_cast<size_t>(b) * 4 * w.w, packed)) return false;
  return true;
}

TEST(RasterStoreKey, ChangesWithAnythingThatChangesThePixels) {
  const std::string svg = "<svg width=\"10\" height=\"10\"><rect width=\"10\"/></svg>";
  const uint64_t base = RasterStore::key(svg, 10, 10, 100, 1);
  struct Case {
    const char* what;
    uint64_t key;
  };
  const Case cases[] = {
      {"one byte of the picture",
       RasterStore::key(svg.substr(0, svg.size() - 1) + "X", 10, 10, 100, 1)},
      {"the picture one byte longer", RasterStore::key(svg + " ", 10, 10, 100, 1)},
      {"the width drawn", RasterStore::key(svg, 10, 10, 101, 1)},
      {"the natural width", RasterStore::key(svg, 11, 10, 100, 1)},
      {"the natural height", RasterStore::key(svg, 10, 11, 100, 1)},
      {"the bands", RasterStore::key(svg, 10, 10, 100, 2)},
  };
  for (const Case& c : cases) EXPECT_NE(c.key, base) << c.what;
  EXPECT_EQ(RasterStore::key(std::string(svg), 10, 10, 100, 1), base) << "the same again";
}

TEST_F(RasterStoreTest, AnEntryReadsBackPixelForPixel) {
  RasterStore store(folder(), 1 << 20);
  ASSERT_TRUE(store.usable());
  struct Case {
    int w, h, bands;
  };
  for (Case c : {Case{16, 10, 3}, Case{7, 12, 3}, Case{33, 5, 1}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    Written w = write_entry(store, 100u + static_cast<uint64_t>(c.w), c.w, c.h, c.bands);
    std::vector<uint32_t> back;
    ASSERT_TRUE(read_all(store, w, back));
    EXPECT_EQ(back, w.argb);
  }
  // Asked with another band layout, the entry is none of its business.
  RasterStore::Entry e;
  EXPECT_FALSE(store.find(116, 2, 4, e));
  EXPECT_FALSE(store.find(116, 3, 8, e));
  EXPECT_FALSE(store.find(999, 3, 4, e));
}

// Each damage done to a whole entry's file, and whether only reading its bands finds it.
TEST_F(RasterStoreTest, ADamagedEntryIsRefusedNeverTrusted) {
  using Damage = std::function<void(std::string & bytes)>;
  struct Case {
    const char* what;
    Damage damage;
  };
  const Case cases[] = {
      {"cut off in its head", [](std::string& b) { b.resize(20); }},
      {"cut off in its last band", [](std::string& b) { b.resize(b.size() - 3); }},
      {"cut to nothing", [](std::string& b) { b.clear(); }},
      {"a byte of a band changed", [](std::string& b) { b[b.size() - 10] ^= 0x40; }},
      {"a band's bytes all changed",
       [](std::string& b) {
         for (size_t i = b.size() - 12; i < b.size() - 4; ++i) b[i] = 0;
       }},
      {"a byte of its size changed", [](std::string& b) { b[16] ^= 1; }},
      {"another format", [](std::string& b) { b[0] = 'X'; }},
      {"another version", [](std::string& b) { b[4] ^= 2; }},
      {"bytes added after it", [](std::string& b) { b += "more"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RasterStore store(folder(), 1 << 20);
    Written w = write_entry(store, 7);
    std::string bytes;
    {
      std::ifstream in(store.path_of(7), std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    c.damage(bytes);
    std::ofstream(store.path_of(7), std::ios::binary | std::ios::trunc) << bytes;
    std::vector<uint32_t> back;
    EXPECT_FALSE(read_all(store, w, back));
    // Written again, it reads back whole.
    write_entry(store, 7);
    ASSERT_TRUE(read_all(store, w, back));
    EXPECT_EQ(back, w.argb);
  }
}

TEST_F(RasterStoreTest, TheFolderStaysWithinItsBoundLeastRecentlyUsedFirst) {
  // Each entry of 64 x 64 pseudo-random pixels deflates to some 16 kB: room for about four.
  RasterStore probe(folder(), 1 << 30);
  write_entry(probe, 1, 64, 64, 16);
  const size_t one = probe.stored_bytes();
  fs::remove_all(folder());
  const size_t bound = one * 4 + one / 2;
  RasterStore store(folder(), bound);
  std::vector<Written> kept;
  for (uint64_t k = 1; k <= 4; ++k) {
    kept.push_back(write_entry(store, k, 64, 64, 16));
    // Distinct use times, however coarse the file system's clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  std::vector<uint32_t> back;
  ASSERT_TRUE(read_all(store, kept[0], back));  // the first written, used again
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  for (uint64_t k = 5; k <= 6; ++k) {
    write_entry(store, k, 64, 64, 16);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_LE(store.stored_bytes(), bound);
  }
  EXPECT_TRUE(fs::exists(store.path_of(1))) << "used last but two";
  EXPECT_FALSE(fs::exists(store.path_of(2)));
  EXPECT_FALSE(fs::exists(store.path_of(3)));
  EXPECT_TRUE(fs::exists(store.path_of(6)));
  // An entry larger than the whole bound is not written at all.
  RasterStore tiny(folder(), one / 2);
  std::vector<std::vector<uint8_t>> big{RasterStore::pack(kept[0].argb.data(), 64, 64)};
  EXPECT_FALSE(tiny.write(77, 64, 64, 64, big));
  EXPECT_FALSE(fs::exists(tiny.path_of(77)));
}

TEST_F(RasterStoreTest, WritesGoUnderATemporaryNameAndReplaceWhatIsAtTheirs) {
  RasterStore store(folder(), 1 << 20);
  // A link planted at an entry's name is replaced, never written through.
  const fs::path outside = dir_ / "outside.txt";
  std::ofstream(outside) << "keep";
  fs::create_symlink(outside, store.path_of(5));
  Written w = write_entry(store, 5);
  EXPECT_FALSE(fs::is_symlink(store.path_of(5)));
  EXPECT_EQ(fs::file_size(outside), 4u);
  std::vector<uint32_t> back;
  ASSERT_TRUE(read_all(store, w, back));
  // Nothing but entries is left in the folder; a temporary file left by a run that stopped
  // while writing goes once it is old.
  const fs::path stale = fs::path(folder()) / ".tmp-00000000deadbeef";
  std::ofstream(stale) << "half an entry";
  const fs::file_time_type old = fs::last_write_time(stale) - std::chrono::hours(1);
  fs::last_write_time(stale, old);
  const fs::path fresh = fs::path(folder()) / ".tmp-00000000cafef00d";
  std::ofstream(fresh) << "being written";
  RasterStore again(folder(), 1 << 20);
  write_entry(again, 6);
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh)) << "another run may be writing it";
  fs::remove(fresh);
  for (const auto& e : fs::directory_iterator(folder()))
    EXPECT_EQ(e.path().extension(), ".vr") << e.path();
}

TEST_F(RasterStoreTest, TheFolderIsThePlayersAlone) {
  struct Case {
    const char* what;
    std::function<void(const std::string&)> make;
    bool usable;
    mode_t mode;
  };
  const Case cases[] = {
      {"made by the store", [](const std::string&) {}, true, 0700},
      {"found open to others",
       [](const std::string& f) {
         fs::create_directories(f);
         chmod(f.c_str(), 0755);
       },
       true, 0700},
      {"a link to another folder",
       [this](const std::string& f) {
         fs::create_directories(dir_ / "elsewhere");
         fs::create_symlink(dir_ / "elsewhere", f);
       },
       false, 0},
      {"a file", [](const std::string& f) { std::ofstream(f) << "x"; }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder());
    fs::remove_all(dir_ / "elsewhere");
    c.make(folder());
    RasterStore store(folder(), 1 << 20);
    EXPECT_EQ(store.usable(), c.usable);
    std::vector<std::vector<uint8_t>> one{RasterStore::pack(pixels(4, 4, 1).data(), 4, 4)};
    EXPECT_EQ(store.write(1, 4, 4, 4, one), c.usable);
    if (c.usable) {
      struct stat st {};
      ASSERT_EQ(lstat(folder().c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.mode);
    } else {
      EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / fs::path(store.path_of(1)).filename()));
    }
  }
}

// A 300 x 700 drawing in several bands, and a small one the rasterizer draws in one piece.
std::string banded_svg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300\" height=\"700\" "
         "viewBox=\"0 0 300 700\"><rect width=\"300\" height=\"700\" fill=\"#203040\"/>"
         "<circle cx=\"150\" cy=\"250\" r=\"110\" fill=\"#4b79c9\"/>"
         "<path d=\"M20 380 L280 520 L40 640 Z\" fill=\"#f0c23b\"/></svg>";
}
std::string small_svg() {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"20\">"
         "<circle cx=\"15\" cy=\"10\" r=\"8\" fill=\"#f0c23b\"/></svg>";
}

TEST_F(RasterStoreTest, TheRasterizerDrawsTheSamePixelsFromAnEntryADamagedOneAndNone) {
  struct Case {
    const char* what;
    std::string svg;
    int natural_w, natural_h, width;
  };
  const Case cases[] = {{"in bands", banded_svg(), 300, 700, 600},
                        {"in one piece", small_svg(), 30, 20, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder());
    Raster plain;
    {
      SvgRasterizer r(2);
      plain = r.finish(r.start(c.svg, c.natural_w, c.natural_h, c.width));
    }
    ASSERT_GT(plain.w, 0);
    auto store = std::make_shared<RasterStore>(folder(), 16 << 20);
    auto through_store = [&] {
      SvgRasterizer r(2);
      r.set_store(store);
      return r.finish(r.start(c.svg, c.natural_w, c.natural_h, c.width));
    };
    auto same = [&](const Raster& got) {
      EXPECT_EQ(got.w, plain.w);
      EXPECT_EQ(got.h, plain.h);
      EXPECT_EQ(got.argb, plain.argb);
      EXPECT_EQ(got.opaque, plain.opaque);
      EXPECT_EQ(got.box_x, plain.box_x);
      EXPECT_EQ(got.box_y, plain.box_y);
      EXPECT_EQ(got.box_w, plain.box_w);
      EXPECT_EQ(got.box_h, plain.box_h);
    };
    same(through_store());  // rasterized, and written
    ASSERT_GT(store->stored_bytes(), 0u);
    // Read back: the entry's file is the only way these pixels come now, so spoiling one of its
    // bands after reading shows whether they came from it.
    same(through_store());
    std::string file;
    for (const auto& e : fs::directory_iterator(folder())) file = e.path().string();
    std::string bytes;
    {
      std::ifstream in(file, std::ios::binary);
      bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    const std::string whole = bytes;
    bytes[bytes.size() - 6] ^= 0x55;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
    same(through_store());  // the damaged band rasterized again, the entry written whole again
    std::string rewritten;
    {
      std::ifstream in(file, std::ios::binary);
      rewritten.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_EQ(rewritten, whole);
    // A picture changed misses its old entry.
    const std::string changed = c.svg.substr(0, c.svg.size() - 6) + "<!----></svg>";
    SvgRasterizer r(2);
    r.set_store(store);
    Raster other = r.finish(r.start(changed, c.natural_w, c.natural_h, c.width));
    EXPECT_EQ(other.argb, plain.argb);
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder())) ++entries;
    EXPECT_EQ(entries, 2u);
  }
}

}  // namespace
}  // namespace vesk
