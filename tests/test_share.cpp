// Sharing the screen: the menu slides away, a second later the drawn frame goes to the cache
// folder as an RGB PNG and on to the share sheet; and the desktop's share sheet itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backends/linux/share_desktop.h"
#include "backends/offscreen/ads_offscreen.h"
#include "backends/offscreen/device_offscreen.h"
#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/png.h"
#include "engine/scene_file.h"
#include "engine/services/gfx.h"
#include "engine/services/null_gfx.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/ads/share.h"
#include "game/settings/links.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using test::LogRecorder;
using test::ScopedEnv;
using test::TempFolder;

constexpr std::string_view kScene =
    "object Backdrop\n"
    "  size 1080 1920\n"
    "  component UiImage\n"
    "    color = \"#2050c0\"\n"
    "object Menuwindow\n"
    "  size 900 1400\n"
    "  component UiImage\n"
    "    color = \"#ff0000\"\n"
    "object ShareFailed inactive\n"
    "  size 900 120\n"
    "  component UiImage\n"
    "    color = \"#7a1f1f\"\n"
    "object Sharer\n"
    "  component Share\n"
    "    Menuwindow = @Menuwindow\n"
    "    ShareFailed = @ShareFailed\n";

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t{b[at]} << 24 | uint32_t{b[at + 1]} << 16 | uint32_t{b[at + 2]} << 8 | b[at + 3];
}

struct PngHeader {
  uint32_t w = 0, h = 0;
  int bit_depth = 0, colour_type = -1;
};

// The IHDR chunk, which a PNG must open with.
std::optional<PngHeader> png_header(const std::vector<uint8_t>& b) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (b.size() < 33 || !std::equal(kSignature, kSignature + 8, b.begin())) return {};
  if (std::string(b.begin() + 12, b.begin() + 16) != "IHDR") return {};
  return PngHeader{be32(b, 16), be32(b, 20), b[24], b[25]};
}

const uint8_t* pixel(const Image& img, int x, int y) {
  return &img.rgba[(static_cast<size_t>(y) * img.w + x) * 4];
}

// A phone's screen drawn in memory, the offscreen device and share sheet, and the scene.
struct ShareWorld {
  TempFolder folder;
  std::unique_ptr<Gfx> gfx = make_surface_gfx(1080, 2340, VESK_SOURCE_DIR "/content");
  std::unique_ptr<OffscreenDevice> device;
  OffscreenShareSheet sheet;
  std::unique_ptr<SceneLibrary> scenes;
  std::unique_ptr<World> world;
  FrameInput in;

  // `cache`: the cache folder option; none: a folder of the fixture's.
  explicit ShareWorld(std::optional<std::string> cache = {}) {
    in.dt = 0.05;  // drawing a phone's screen in software is slow; the timing needs few frames
    DeviceOptions d;
    d.cache_folder = cache ? *cache : folder.file("cache");
    device = make_offscreen_device(d);
    scenes = std::make_unique<SceneLibrary>(VESK_SOURCE_DIR "/content", gfx.get(), nullptr);
    world = std::make_unique<World>(
        Services{.gfx = gfx.get(), .device = device.get(), .share = &sheet});
    EXPECT_TRUE(scenes->load_text(kScene, "share.scene", *world));
    world->frame(in);
  }
  std::string file() const { return device->cache_folder() + "/shared img.png"; }
  // GoShare, then frames until the share sheet is asked; the seconds that took.
  std::optional<double> share() {
    size_t before = sheet.shared().size();
    double t0 = world->time();
    world->find<Share>()->GoShare();
    for (double t = t0; t < t0 + 1.5; t = world->time()) {
      world->frame(in);
      if (sheet.shared().size() > before) return t - t0;
    }
    return {};
  }
  void set_backdrop(Color c) { world->find_active("Backdrop")->get<UiImage>()->color = c; }
  bool notice_shown() const { return world->find_active("ShareFailed") != nullptr; }
  void run(double seconds) {
    for (double t0 = world->time(); world->time() < t0 + seconds - 1e-9;) world->frame(in);
  }
};

TEST(Share, ASecondAfterGoShareTheScreenWithoutTheMenuGoesOutAsAnRgbPng) {
  ShareWorld w;
  std::optional<double> after = w.share();
  ASSERT_TRUE(after);
  EXPECT_NEAR(*after, 1.0, 1e-6);
  Vec3 menu = w.world->find_active("Menuwindow")->position();
  EXPECT_EQ(menu, (Vec3{3000, 0, 0}));

  ASSERT_EQ(w.sheet.shared().size(), 1u);
  const OffscreenShareSheet::Shared& s = w.sheet.shared()[0];
  EXPECT_EQ(s.file, w.file());
  EXPECT_EQ(s.subject, "Share");
  EXPECT_EQ(s.text, kLinkStorePage);

  std::optional<PngHeader> header = png_header(read_bytes(w.file()));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->w, 1080u);
  EXPECT_EQ(header->h, 2340u);
  EXPECT_EQ(header->bit_depth, 8);
  EXPECT_EQ(header->colour_type, 2);  // RGB, no alpha

  Image shot;
  ASSERT_TRUE(read_png(w.file(), shot));
  const uint8_t* centre = pixel(shot, 540, 1170);  // where the menu was: the backdrop now
  EXPECT_NEAR(centre[0], 0x20, 2);
  EXPECT_NEAR(centre[1], 0x50, 2);
  EXPECT_NEAR(centre[2], 0xc0, 2);
}

TEST(Share, TwoSharesLeaveOneFileHoldingTheSecondPicture) {
  ShareWorld w;
  ASSERT_TRUE(w.share());
  w.set_backdrop(Color{0, 1, 0, 1});
  ASSERT_TRUE(w.share());
  ASSERT_EQ(w.sheet.shared().size(), 2u);
  EXPECT_EQ(w.sheet.shared()[1].file, w.file());
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(w.device->cache_folder()))
    names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"shared img.png"});
  Image shot;
  ASSERT_TRUE(read_png(w.file(), shot));
  const uint8_t* centre = pixel(shot, 540, 1170);
  EXPECT_EQ(centre[0], 0);
  EXPECT_EQ(centre[1], 255);
  EXPECT_EQ(centre[2], 0);
}

// An older picture, or none, must not go out as if it were this one; and the player is told.
TEST(Share, AFailedWriteSharesNothingAndShowsTheNoticeForAWhile) {
  LogRecorder log;
  ShareWorld w;
  fs::create_directories(w.file());  // nothing can replace a folder by that name
  EXPECT_FALSE(w.notice_shown());
  EXPECT_FALSE(w.share());
  EXPECT_TRUE(w.sheet.shared().empty());
  bool reported = false;
  for (const std::string& l : log.lines) reported = reported || l.find("cannot share") == 0;
  EXPECT_TRUE(reported);
  EXPECT_TRUE(w.notice_shown());
  w.run(Share::kNoticeSeconds - 0.6);  // share() ran half a second past the failure
  EXPECT_TRUE(w.notice_shown());
  w.run(0.2);
  EXPECT_FALSE(w.notice_shown());
  // The next share that works shows no notice.
  fs::remove(w.file());
  ASSERT_TRUE(w.share());
  EXPECT_FALSE(w.notice_shown());
}

// Another local user who can write the cache folder plants links where the game writes: at the
// picture's own name and at every name a temporary file beside it could be given. None is
// followed; the picture replaces the link at its name, and the files they point at stay as
// they were.
TEST(Share, LinksPlantedInTheCacheFolderAreNeverFollowed) {
  LogRecorder log;
  ShareWorld w;
  const std::string victim = w.folder.file("victim"), folder = w.device->cache_folder();
  std::ofstream(victim) << "the player's file";
  ASSERT_EQ(symlink(victim.c_str(), w.file().c_str()), 0);
  for (int pid = getpid() - 50; pid < getpid() + 50; ++pid)
    ASSERT_EQ(symlink(victim.c_str(), (w.file() + ".tmp" + std::to_string(pid)).c_str()), 0);
  ASSERT_TRUE(w.share());
  std::ifstream in(victim);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "the player's file");
  struct stat st {};
  ASSERT_EQ(lstat(w.file().c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link at the picture's name is replaced";
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the picture is the player's alone";
  EXPECT_TRUE(png_header(read_bytes(w.file())));
  int left = 0;  // the planted links, and nothing else beside the picture
  for (const fs::directory_entry& e : fs::directory_iterator(folder))
    left += e.is_symlink() ? 1 : e.path().filename() == "shared img.png" ? 0 : 1000;
  EXPECT_EQ(left, 100);
}

// With neither XDG_CACHE_HOME nor HOME the cache folder is a folder of this user's in the
// temporary folder, used only when it is the player's own; otherwise sharing is refused with a
// clear line, and the player sees the notice.
struct FallbackCase {
  const char* name;
  // Prepares what is found at the fallback folder's path; false: cannot be set up here.
  std::function<bool(const std::string& path, const std::string& tmp)> plant;
  bool used;
  const char* why;  // part of the refusal line
};

const FallbackCase kFallbackCases[] = {
    {"Absent", [](const std::string&, const std::string&) { return true; }, true, ""},
    {"OursAndPrivate",
     [](const std::string& p, const std::string&) { return mkdir(p.c_str(), 0700) == 0; }, true,
     ""},
    {"OpenToOthers",
     [](const std::string& p, const std::string&) {
       return mkdir(p.c_str(), 0700) == 0 && chmod(p.c_str(), 0777) == 0;
     },
     false, "(mode 777)"},
    {"ALinkToAFolder",
     [](const std::string& p, const std::string& tmp) {
       return mkdir((tmp + "/elsewhere").c_str(), 0700) == 0 &&
              symlink((tmp + "/elsewhere").c_str(), p.c_str()) == 0;
     },
     false, "not a directory"},
    {"AFile",
     [](const std::string& p, const std::string&) {
       std::ofstream(p) << "x";
       return true;
     },
     false, "not a directory"},
    {"AnotherUsers",
     [](const std::string& p, const std::string&) {
       // Only root can give a folder away; elsewhere this case cannot be made.
       return geteuid() == 0 && mkdir(p.c_str(), 0700) == 0 && chown(p.c_str(), 65534, 65534) == 0;
     },
     false, "belongs to user 65534"},
};

void PrintTo(const FallbackCase& c, std::ostream* out) { *out << c.name; }

class FallbackCacheFolder : public ::testing::TestWithParam<FallbackCase> {};
INSTANTIATE_TEST_SUITE_P(Cases, FallbackCacheFolder, ::testing::ValuesIn(kFallbackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The same holds wherever the folder comes from: XDG_CACHE_HOME or HOME may name a shared folder
// (a 1777 one) where another user made `vesk` first.
TEST_P(FallbackCacheFolder, IsUsedOnlyWhenItIsThePlayersOwn) {
  const FallbackCase& c = GetParam();
  for (const char* from : {"fallback", "XDG_CACHE_HOME", "HOME"}) {
    SCOPED_TRACE(from);
    TempFolder tmp;
    const std::string from_s = from;
    const std::string path = from_s == "fallback"
                                 ? tmp.path() + "/vesk-cache-" + std::to_string(geteuid())
                             : from_s == "XDG_CACHE_HOME" ? tmp.path() + "/vesk"
                                                          : tmp.path() + "/.cache/vesk";
    fs::create_directories(fs::path(path).parent_path());
    if (!c.plant(path, tmp.path())) GTEST_SKIP() << "cannot set this case up here";
    ScopedEnv xdg("XDG_CACHE_HOME", from_s == "XDG_CACHE_HOME" ? tmp.path().c_str() : nullptr),
        home("HOME", from_s == "HOME" ? tmp.path().c_str() : nullptr),
        temp("TMPDIR", tmp.path().c_str());
    LogRecorder log;
    ShareWorld w{std::string()};
    if (c.used) {
      EXPECT_EQ(w.device->cache_folder(), path);
      struct stat st {};
      ASSERT_EQ(lstat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0700u);
      EXPECT_TRUE(w.share());
      EXPECT_FALSE(w.notice_shown());
      EXPECT_TRUE(log.lines.empty());
      continue;
    }
    EXPECT_EQ(w.device->cache_folder(), "");
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines[0].find("refusing cache folder " + path), std::string::npos)
        << log.lines[0];
    EXPECT_NE(log.lines[0].find(c.why), std::string::npos) << log.lines[0];
    EXPECT_FALSE(w.share());
    EXPECT_TRUE(w.sheet.shared().empty());
    EXPECT_TRUE(w.notice_shown());
    EXPECT_FALSE(fs::exists(tmp.path() + "/elsewhere/shared img.png"));
  }
}

// Reads encoded bytes back through the game's own PNG reader, by way of a file.
bool read_back(const std::vector<uint8_t>& bytes, Image& out) {
  TempFolder folder;
  std::ofstream(folder.file("p.png"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return read_png(folder.file("p.png"), out);
}

TEST(PngEncode, FastRgbKeepsTheColoursAndDropsAlpha) {
  Image img;
  img.w = 37;
  img.h = 11;
  img.rgba.resize(static_cast<size_t>(img.w) * img.h * 4);
  for (size_t i = 0; i < img.rgba.size(); ++i) img.rgba[i] = static_cast<uint8_t>(i * 7 + i / 5);
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(encode_png(img, kPngFastRgb, bytes));
  std::optional<PngHeader> header = png_header(bytes);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->colour_type, 2);
  Image back;
  ASSERT_TRUE(read_back(bytes, back));
  ASSERT_EQ(back.w, img.w);
  ASSERT_EQ(back.h, img.h);
  for (size_t p = 0; p < img.rgba.size(); p += 4) {
    ASSERT_EQ(back.rgba[p], img.rgba[p]) << p;
    ASSERT_EQ(back.rgba[p + 1], img.rgba[p + 1]) << p;
    ASSERT_EQ(back.rgba[p + 2], img.rgba[p + 2]) << p;
    ASSERT_EQ(back.rgba[p + 3], 255) << p;
  }
  std::vector<uint8_t> with_alpha;
  ASSERT_TRUE(encode_png(img, PngOptions{}, with_alpha));
  EXPECT_EQ(png_header(with_alpha)->colour_type, 6);
}

// Every form read back by libpng gives the picture again, on sizes that end mid-band, fill
// exactly one band, or hold many bands (the banded encoder joins them into one stream).
struct EncodeCase {
  const char* name;
  int w, h;
  PngOptions options;
};
constexpr EncodeCase kEncodeCases[] = {
    {"OnePixel", 1, 1, kPngFastRgb},
    {"OneBandExactly", 13, 256, kPngFastRgb},
    {"ThreeBandsLastShort", 19, 600, kPngFastRgb},
    {"SubFilterRgb", 23, 530, {false, 1, PngFilter::Sub}},
    {"SubFilterRgba", 23, 530, {true, 6, PngFilter::Sub}},
    {"StoredBlocks", 9, 300, {false, 0, PngFilter::None}},
    {"SmallestLevel", 9, 300, {true, 9, PngFilter::None}},
    {"AdaptiveThroughLibpng", 17, 40, {}},
};
class PngEncodeForms : public ::testing::TestWithParam<EncodeCase> {};
INSTANTIATE_TEST_SUITE_P(Cases, PngEncodeForms, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// libpng's, and the renderer interface's own (uncompressed, for a port without a deflate
// library).
struct Encoder {
  const char* name;
  std::function<bool(const Image&, const PngOptions&, std::vector<uint8_t>&)> encode;
};
std::vector<Encoder> encoders() {
  return {{"libpng", [](const Image& img, const PngOptions& o,
                        std::vector<uint8_t>& out) { return encode_png(img, o, out); }},
          {"stored", [](const Image& img, const PngOptions& o, std::vector<uint8_t>& out) {
             NullGfx alone;
             return alone.encode_png(img, o, out);
           }}};
}

TEST_P(PngEncodeForms, ReadBackGivesThePicture) {
  const EncodeCase& c = GetParam();
  Image img;
  img.w = c.w;
  img.h = c.h;
  img.rgba.resize(static_cast<size_t>(img.w) * img.h * 4);
  // Noise with flat runs in it, so both literals and matches reach the stream.
  uint32_t seed = 12345;
  for (size_t i = 0; i < img.rgba.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    img.rgba[i] =
        (i / 64) % 3 == 0 ? static_cast<uint8_t>(i / 400) : static_cast<uint8_t>(seed >> 24);
  }
  for (const Encoder& e : encoders()) {
    SCOPED_TRACE(e.name);
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(e.encode(img, c.options, bytes));
    EXPECT_EQ(png_header(bytes)->colour_type, c.options.alpha ? 6 : 2);
    Image back;
    ASSERT_TRUE(read_back(bytes, back));
    ASSERT_EQ(back.w, img.w);
    ASSERT_EQ(back.h, img.h);
    for (size_t p = 0; p < img.rgba.size(); ++p)
      ASSERT_EQ(back.rgba[p], p % 4 == 3 && !c.options.alpha ? 255 : img.rgba[p]) << p;
  }
}

TEST(PngEncode, RefusesAPictureWhoseBytesDoNotMatchItsSize) {
  Image img;
  img.w = 4;
  img.h = 4;
  img.rgba.resize(10);
  for (const Encoder& e : encoders()) {
    std::vector<uint8_t> bytes{1, 2, 3};
    EXPECT_FALSE(e.encode(img, kPngFastRgb, bytes)) << e.name;
    EXPECT_TRUE(bytes.empty()) << e.name;
  }
}

// The viewer gets the path as one argument, spaces and all: no shell splits it.
TEST(DesktopShareSheet, OpensTheFileThroughAnArgumentVector) {
  LogRecorder quiet(LogLevel::Error);  // no display here: the clipboard step only warns
  TempFolder folder;
  const std::string opener = folder.file("open-viewer");
  std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$0.args\"\n";
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  const std::string picture = folder.file("shared img.png; rm -rf x");
  DesktopShareSheet sheet(opener);
  sheet.share_file(picture, "Share", "https://example.com/store");
  sheet.wait_for_openers();
  std::ifstream args(opener + ".args");
  std::string count, first;
  std::getline(args, count);
  std::getline(args, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, picture);
  EXPECT_TRUE(quiet.lines.empty());
}

TEST(DesktopShareSheet, AMissingViewerIsAnErrorLine) {
  LogRecorder log(LogLevel::Error);
  DesktopShareSheet sheet("vesk-no-such-viewer");
  sheet.share_file("/tmp/shared img.png", "Share", "https://example.com/store");
  sheet.wait_for_openers();
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("vesk-no-such-viewer"), std::string::npos) << log.lines[0];
}

}  // namespace
}  // namespace vesk
