// Bad files met while the game runs: pictures and clips that are missing or broken, and stored
// values outside the written 0 and 1. Each costs one error line; pictures show as a plain
// rectangle in their element's colour, clips stay silent, and the game goes on.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "backends/offscreen/audio_null.h"
#include "backends/sdl/audio_sdl.h"
#include "backends/sdl/gfx_sdl.h"
#include "backends/sdl/png.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/scene_file.h"
#include "engine/services/audio.h"
#include "engine/services/gfx.h"
#include "engine/services/store.h"
#include "engine/ui.h"
#include "engine/world.h"
#include "game/core/flags.h"
#include "game/core/vesk_flag_manager.h"
#include "tools/runner.h"
#include "trace_recorder.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vesk {
namespace {

namespace fs = std::filesystem;
using test::LogRecorder;
using test::ScopedEnv;
using test::TempFolder;
using test::TraceRecorder;

// Binary mode writes every byte unchanged, and an existing file is replaced. The stream is a
// temporary, so it is flushed and closed by the end of the statement and the caller can open the
// file straight away.
void write_bytes(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed makes the damage the same on every run. Each call starts the generator again, so
// random_bytes(200) is the first 200 bytes of random_bytes(3000).
std::string random_bytes(size_t n) {
  std::mt19937 rng(7);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

// A real 8x8 PNG, to cut short.
std::string png_bytes() {
  Image img;
  img.w = img.h = 8;
  // Four channels for 64 pixels give 256 bytes, all 0x80, alpha included.
  img.rgba.assign(8 * 8 * 4, 0x80);
  std::vector<uint8_t> out;
  EXPECT_TRUE(encode_png(img, out));
  return {out.begin(), out.end()};
}

// A small PNG whose header claims w x h: a real header (its checksum right) over a few bytes
// of image data, as a forged or damaged file would be.
std::string png_claiming(uint32_t w, uint32_t h) {
  auto crc = [](std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return c ^ 0xFFFFFFFFu;
  };
  auto be32 = [](uint32_t v) {
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
  };
  auto chunk = [&](std::string_view type, const std::string& data) {
    const std::string body = std::string(type) + data;
    return be32(static_cast<uint32_t>(data.size())) + body + be32(crc(body));
  };
  std::string ihdr = be32(w) + be32(h) + std::string{8, 6, 0, 0, 0};
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) +
         chunk("IDAT", random_bytes(400)) + chunk("IEND", "");
}

// One damaged picture per row. The bytes are built by a function, so nothing is encoded or read
// until the test for that row runs.
struct BadPicture {
  const char* name;
  std::function<std::string()> bytes;  // nullptr: no file at all
  // Set for the rows whose decoding needs leak checking paused; huge_size.svg runs with it on, in
  // spite of its extension.
  bool svg = false;
};

// SDL_image's SVG rasterizer loses a few bytes on some malformed documents. That is not the
// game's leak, and it happens once per file: a picture that failed is never decoded again.
class RasterizerLeaks {
 public:
  explicit RasterizerLeaks(bool svg) : on_(svg) {
#if defined(__SANITIZE_ADDRESS__)
    // Allocations made by this thread from here until the matching enable are left out of the leak
    // report; other memory errors are still caught.
    if (on_) __lsan_disable();
#endif
  }
  ~RasterizerLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    if (on_) __lsan_enable();
#endif
  }
  // A copy would call __lsan_enable a second time from its destructor, and LeakSanitizer ends the
  // program on an enable without its disable.
  RasterizerLeaks(const RasterizerLeaks&) = delete;
  RasterizerLeaks& operator=(const RasterizerLeaks&) = delete;

 private:
  bool on_;
};

const BadPicture kBadPictures[] = {
    {"missing.png", nullptr},
    {"empty.png", [] { return std::string(); }},
    {"header_only.png", [] { return png_bytes().substr(0, 33); }},
    {"cut_in_half.png", [] { return png_bytes().substr(0, png_bytes().size() / 2); }},
    {"random.png", [] { return random_bytes(3000); }},
    // A damaged file found by the fuzzer on which SDL_image's PNG reader never returns.
    {"looping.png",
     [] {
       std::ifstream in(VESK_SOURCE_DIR "/tests/data/reliability/looping.png", std::ios::binary);
       return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
     }},
    {"sizeless.svg", [] { return std::string("<svg"); }, true},
    {"not_xml.svg", [] { return random_bytes(500); }, true},
    {"huge_size.svg",
     [] { return std::string("<svg width=\"1e30\" height=\"1e30\"><rect width=\"1\"/></svg>"); }},
    // Headers claiming more than any picture drawn: refused before a buffer is sized from them.
    {"forged_header.png", [] { return png_claiming(65000, 49192); }},
    {"wraps_at_4g.png", [] { return png_claiming(65536, 16384); }},
    {"past_any_screen.svg",
     [] {
       return std::string("<svg width=\"100000\" height=\"90000\"><rect width=\"1\"/></svg>");
     }},
};

// GoogleTest finds this by argument lookup and prints the name in its messages instead of a dump
// of the struct's bytes.
void PrintTo(const BadPicture& p, std::ostream* out) { *out << p.name; }

class BadPictureTest : public ::testing::TestWithParam<BadPicture> {};

INSTANTIATE_TEST_SUITE_P(Files, BadPictureTest, ::testing::ValuesIn(kBadPictures),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in parameter
                           // names, so missing.png has to become missing_png.
                           std::string n = info.param.name;
                           for (char& c : n)
                             if (c == '.') c = '_';
                           return n;
                         });

// libpng's reader itself refuses such a header before sizing a buffer from it, whoever calls it.
TEST(BadPictureHeader, ReadPngRefusesASizePastAnyDrawnBeforeAllocating) {
  TempFolder dir;
  for (const auto& [w, h] : {std::pair{65000u, 49192u}, {60000u, 60000u}, {4097u, 16u}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    const std::string path = dir.file("forged.png");
    write_bytes(path, png_claiming(w, h));
    LogRecorder errors;
    Image img;
    EXPECT_FALSE(read_png(path, img));
    EXPECT_TRUE(img.rgba.empty());
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("larger than any picture"), std::string::npos)
        << errors.lines[0];
  }
}

TEST_P(BadPictureTest, ShowsItsElementsColourWithOneErrorLine) {
  TempFolder content;
  const BadPicture& bad = GetParam();
  // An empty std::function tests false, so missing.png is never written and the folder stays
  // without it, while empty.png exists with zero bytes.
  if (bad.bytes) write_bytes(content.file(bad.name), bad.bytes());
  auto gfx = make_surface_gfx(108, 192, content.path());
  Services services;
  services.gfx = gfx.get();
  World world(services);
  // Recording begins before load_picture, so a line logged at loading and a line logged at drawing
  // both count towards the single one allowed.
  LogRecorder errors;

  Object& o = world.create_object("Picture");
  // The element is ten times the surface in both directions, 1080x1920 against 108x192, and is
  // meant to cover the centre pixel read below.
  o.set_size({1080, 1920});
  UiImage& image = o.add<UiImage>();
  image.picture = gfx->load_picture(bad.name);
  image.color = {1, 0, 0, 1};
  {
    // The guard covers just the three frames. load_picture above runs with leak checking on, so a
    // decoder moved into it would have its leaks reported.
    RasterizerLeaks outside(bad.svg);
    for (int i = 0; i < 3; ++i) world.frame({});
  }

  EXPECT_EQ(errors.lines.size(), 1u) << "once, however often it is drawn";
  // The count above is an EXPECT, which lets the test go on after a failure; without this check an
  // empty list would be indexed.
  if (!errors.lines.empty()) {
    EXPECT_NE(errors.lines[0].find(bad.name), std::string::npos) << errors.lines[0];
  }
  Image screen;
  ASSERT_TRUE(gfx->read_screen(screen));
  // Four bytes per pixel, row by row: at width 108, pixel (54, 96) starts at byte (96 * 108 + 54)
  // * 4 = 41688.
  const uint8_t* centre = &screen.rgba[(static_cast<size_t>(96) * screen.w + 54) * 4];
  EXPECT_EQ(centre[0], 255) << "the placeholder is the element's colour";
  EXPECT_EQ(centre[1], 0);
  EXPECT_EQ(centre[2], 0);
}

// A WAV header whose chunks claim more than the file holds.
std::string wav(uint32_t data_bytes, size_t actual, bool riff = true) {
  std::string s;
  // WAV numbers are little-endian, so the lowest byte goes first: 0xffff0024 is written as 24 00
  // ff ff.
  auto u32 = [&s](uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  };
  auto u16 = [&s](uint16_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
  };
  // Without the RIFF part the file starts directly at "WAVEfmt ", the form that bare_wave.wav
  // uses.
  if (riff) {
    s += "RIFF";
    // The RIFF size counts what follows it: 4 bytes for "WAVE", 24 for the fmt chunk and 8 for the
    // data chunk's header make 36, plus the samples. With a claim of 0xffff0000 the sum is
    // 0xffff0024 and still fits in 32 bits.
    u32(36 + data_bytes);
  }
  s += "WAVEfmt ";
  u32(16);
  // The fmt fields agree with each other, so only the chunk sizes can be at fault: PCM, one
  // channel, 8000 samples a second, 8000 * 2 = 16000 bytes a second, 2 bytes a frame, 16 bits a
  // sample.
  u16(1);
  u16(1);
  u32(8000);
  u32(16000);
  u16(2);
  u16(16);
  s += "data";
  u32(data_bytes);
  // The samples really present are independent of the size claimed above: the oversized rows
  // announce 0xffff0000 bytes and hold 64.
  s += std::string(actual, '\0');
  return s;
}

// One damaged clip per row. As with the pictures, a null function means that no file is written.
struct BadClip {
  const char* name;
  std::function<std::string()> bytes;
  const char* why;  // part of the error line
};

// Literals holding zero bytes are given with their length, since a std::string built from the
// pointer alone would stop at the first zero. The 36 bytes kept in no_data.wav are the 12 byte
// RIFF header and the 24 byte fmt chunk, so the file ends just before "data".
const BadClip kBadClips[] = {
    {"missing.wav", nullptr, "missing"},
    {"data_past_the_end.wav", [] { return wav(0xffff0000u, 64); }, "runs past the end"},
    {"bare_wave.wav", [] { return wav(0xffff0000u, 64, false); }, "runs past the end"},
    {"riff_but_not_wave.wav", [] { return std::string("RIFF\x10\0\0\0AVI LIST", 16); }, "not WAVE"},
    {"no_data.wav", [] { return wav(0, 0).substr(0, 36); }, "no data chunk"},
    {"flac_named_wav.wav", [] { return std::string("fLaC\0\0\0\x22", 8) + random_bytes(200); },
     "neither a WAV nor an Ogg file"},
    {"empty.wav", [] { return std::string(); }, "neither a WAV nor an Ogg file"},
    {"data_first.wav", [] { return std::string("RIFF\x0c\0\0\0WAVEdata\0\0\0\0", 20); },
     "before the format"},
};

void PrintTo(const BadClip& c, std::ostream* out) { *out << c.name; }

class BadClipTest : public ::testing::TestWithParam<BadClip> {};

INSTANTIATE_TEST_SUITE_P(Files, BadClipTest, ::testing::ValuesIn(kBadClips), [](const auto& info) {
  std::string n = info.param.name;
  for (char& c : n)
    if (c == '.') c = '_';
  return n;
});

// Both backends check the file before any decoder sees it: the offscreen runner's silence and
// real sound on a dummy device. The clip still exists, as silence, so the scene naming it loads.
TEST_P(BadClipTest, GivesASilentClipAndOneErrorLine) {
  // Set before make_sdl_audio runs, so that SDL opens its dummy device and the test needs no sound
  // hardware.
  ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  TempFolder content;
  const BadClip& bad = GetParam();
  if (bad.bytes) write_bytes(content.file(bad.name), bad.bytes());
  for (bool real : {false, true}) {
    SCOPED_TRACE(real ? "sdl" : "silent");
    std::unique_ptr<Audio> audio =
        real ? make_sdl_audio(content.path()) : make_silent_audio(content.path());
    // Both recorders are new in each round, so each backend has to log its own line; one from the
    // first round cannot satisfy the second.
    LogRecorder errors;
    TraceRecorder trace;
    const Clip clip = audio->load_clip(bad.name);
    EXPECT_TRUE(clip);
    EXPECT_EQ(audio->load_clip(bad.name), clip) << "asked again: the same clip, no new line";
    // This is checked before anything is played, so the line has to come from loading. It is an
    // ASSERT because the next checks index the list.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(bad.name), std::string::npos) << errors.lines[0];
    EXPECT_NE(errors.lines[0].find(bad.why), std::string::npos) << errors.lines[0];
    audio->play_effect(clip, 4);
    const int player = audio->make_music_player("room");
    audio->music_set_clip(player, clip);
    audio->music_play(player);
    // A player given a silent clip does not count as playing, even straight after music_play.
    EXPECT_FALSE(audio->music_playing(player));
    EXPECT_EQ(trace.lines.front(), "sound n=4") << "the game asked, and hears silence";
    // Playing the clip as an effect and as music has added no further line to the one from
    // loading.
    EXPECT_EQ(errors.lines.size(), 1u);
  }
}

// Another program (or a hand edit) wrote integers the game never writes; the game reads any of
// them other than 0 as true and writes 1 back at its next save.
TEST(BadStoredValues, AnyNonZeroIntegerReadsTrueFromTheFile) {
  TempFolder dir;
  const std::string path = dir.file("store.sqlite");
  // The returned store is a temporary and is destroyed at the end of this statement, so it no
  // longer has the file open when sqlite3 writes to it below.
  open_store(path);  // a real, empty store file
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The values cover a small positive number, a negative one, the largest 32-bit and the largest
  // 64-bit integer. The stored 0 is the control that must still read as false.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO kv VALUES('veskflag012', 7), ('veskflag013', -1), "
                         "('veskflag014', 2147483647), ('veskflag015', 9223372036854775807), "
                         "('veskflag016', 0)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK)
      << sqlite3_errmsg(db);
  // The raw connection is closed before the game's store opens the same file.
  sqlite3_close(db);

  LogRecorder errors;
  std::unique_ptr<Store> store = open_store(path);
  Services services;
  services.store = store.get();
  World world(services);
  // The manager has to exist before load_progress, as its flags are where the loaded values are
  // looked up.
  world.create_object("FlagStore").add<veskFlagManager>();
  load_progress(world);
  veskFlagManager* progress = veskFlagManager::Instance(world);
  ASSERT_NE(progress, nullptr);
  for (int i : {12, 13, 14, 15}) EXPECT_TRUE(progress->flags[i]) << i;
  EXPECT_FALSE(progress->flags[16]);
  // Flag 17 has no row at all, and an absent key reads as false without an error line.
  EXPECT_FALSE(progress->flags[17]);

  save_progress(world);
  ASSERT_TRUE(store->commit());
  // The comparison is with exactly 1, so a store that merely kept the 7 or the -1 would fail here.
  for (int i : {12, 13, 14, 15}) EXPECT_EQ(store->get(progress_key(i)), 1) << i;
  EXPECT_TRUE(errors.lines.empty());
}

// ---- damaged content: the player sees what is wrong, and the save is never touched ----

void edit_file(const std::string& path, const std::function<std::string(std::string)>& change) {
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first argument keep this from being parsed as the declaration
  // of a function named text.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file is closed before write_bytes opens the same path and empties it. A path that could
  // not be read reaches the change as an empty string.
  in.close();
  write_bytes(path, change(std::move(text)));
}

// Every row of the store, in key order.
std::string store_rows(const std::string& path) {
  sqlite3* db = nullptr;
  std::ostringstream out;
  // Read-only, so taking the snapshot can neither create the file nor alter it. Any failure gives
  // an empty or short string, which is why the test asserts that its first snapshot is not empty.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT * FROM kv ORDER BY 1", -1, &q, nullptr) == SQLITE_OK)
      while (sqlite3_step(q) == SQLITE_ROW)
        out << sqlite3_column_text(q, 0) << "=" << sqlite3_column_int64(q, 1) << "\n";
    sqlite3_finalize(q);
  }
  // Outside the if, because sqlite3_open_v2 usually hands back a handle even when it fails, and
  // that handle must be closed too; closing a null one does nothing.
  sqlite3_close(db);
  return out.str();
}

// One way of damaging a copy of the content, with the script that leads the game to it and the
// outcome expected there.
struct DamagedContent {
  const char* name;
  std::function<void(const std::string& content)> damage;
  const char* scene;   // the first scene
  const char* script;  // reaches the damaged part
  // Parts of the error screen's file line; empty: no error screen, the game goes on into
  // `goes_on_to`.
  std::vector<std::string> names;
  // The scene the game must have reached; it is compared only when names is empty.
  const char* goes_on_to = "";
  // True where the damage is in the opening scene itself, so that start() is expected to return
  // false.
  bool first_scene_breaks = false;
};

const DamagedContent kDamagedContent[] = {
    {"MissingTitlePicture",
     [](const std::string& c) { fs::remove(c + "/art/ui/title_bg.svg"); },
     "splash",
     "wait 6\n",
     {"scenes/vesktitle.scene:", "art/ui/title_bg.svg"}},
    {"ZeroByteSvg",
     [](const std::string& c) { write_bytes(c + "/art/ui/title_bg.svg", ""); },
     "splash",
     "wait 6\n",
     {"scenes/vesktitle.scene:", "art/ui/title_bg.svg"}},
    {"TitleSyntaxError",
     [](const std::string& c) {
       edit_file(c + "/scenes/vesktitle.scene",
                 [](std::string t) { return t + "object \"unterminated\n"; });
     },
     "splash",
     "wait 6\n",
     {"scenes/vesktitle.scene:", "unterminated string"}},
    {"RoomSyntaxErrorOnContinue",
     [](const std::string& c) {
       // The 14 is the length of "object TopBar\n", newline included. If the scene no longer has
       // that line, find returns npos and replace throws std::out_of_range, so the case fails
       // loudly instead of running on undamaged content.
       edit_file(c + "/scenes/room/windows.scene", [](std::string t) {
         return t.replace(t.find("object TopBar\n"), 14, "object TopBar\n  pos 0 [\n");
       });
     },
     "vesktitle",
     "frames 1\ncall MovesTitleVesk.LoadScene\nwait 3\n",
     {"scenes/room/windows.scene:", "unterminated list"}},
    {"BrokenFirstScene",
     [](const std::string& c) {
       edit_file(c + "/scenes/splash.scene",
                 [](std::string t) { return "  object Indented\n" + t; });
     },
     "splash",
     "frames 2\n",
     {"scenes/splash.scene:1"},
     "",
     true},
    // A 466-byte file whose header claims 65000x49192 pixels, and an SVG claiming as much.
    {"ForgedPictureHeader",
     [](const std::string& c) {
       write_bytes(c + "/art/ui/title_bg.svg", png_claiming(65000, 49192));
     },
     "splash",
     "wait 6\n",
     {"scenes/vesktitle.scene:", "art/ui/title_bg.svg", "larger than any picture the game draws"}},
    {"OversizedSvg",
     [](const std::string& c) {
       edit_file(c + "/art/ui/title_bg.svg", [](std::string t) {
         const std::string size = "width=\"1080\" height=\"1920\"";
         return t.replace(t.find(size), size.size(), "width=\"60000\" height=\"60000\"");
       });
     },
     "splash",
     "wait 6\n",
     {"scenes/vesktitle.scene:", "art/ui/title_bg.svg", "60000x60000 pixels"}},
    {"MissingSceneFile",
     [](const std::string& c) { fs::remove(c + "/scenes/vesktitle.scene"); },
     "splash",
     "wait 6\n",
     {"scenes/vesktitle.scene", "cannot read scene"}},
    // Sounds play as silence: nothing to stop the game for.
    {"MissingEffect",
     [](const std::string& c) { fs::remove(c + "/sound/se08.wav"); },
     "splash",
     "wait 6\n",
     {},
     "vesktitle"},
    {"MissingRoomMusic",
     [](const std::string& c) { fs::remove(c + "/sound/bgm_room.wav"); },
     "vesktitle",
     "frames 1\ncall MovesTitleVesk.LoadScene\nwait 3\n",
     {},
     "veskroom1"},
};

void PrintTo(const DamagedContent& c, std::ostream* out) { *out << c.name; }

class DamagedContentTest : public ::testing::TestWithParam<DamagedContent> {};
INSTANTIATE_TEST_SUITE_P(Cases, DamagedContentTest, ::testing::ValuesIn(kDamagedContent),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedContentTest, ThePlayerSeesWhatIsWrongAndTheSaveIsUntouched) {
  const DamagedContent& c = GetParam();
  TempFolder dir;
  const std::string content = dir.file("content"), store = dir.file("store.sqlite");
  // The damage is done to a copy, so the source tree stays whole and each case starts from
  // complete content.
  fs::copy(VESK_SOURCE_DIR "/content", content, fs::copy_options::recursive);
  c.damage(content);
  {
    // A returning player with consent given and progress saved.
    std::unique_ptr<Store> s = open_store(store);
    for (const char* key : {"gd000", "veskflag081", "veskflag012", "veskflag107"}) s->set(key, 1);
    ASSERT_TRUE(s->commit());
  }
  // Taken after the block above has destroyed its store, so it shows the file exactly as the game
  // will find it.
  const std::string before = store_rows(store);
  ASSERT_FALSE(before.empty());

  Options o;
  o.content = content;
  o.store = store;
  o.cache = dir.file("cache");
  o.scene = c.scene;
  o.screen = {216, 468};
  {
    ScriptRunner runner(o, content);
    const bool started = runner.start();
    // A failed start does not end the test: the runner still has to run the script and show the
    // error screen.
    EXPECT_EQ(started, !c.first_scene_breaks);
    ASSERT_EQ(runner.run(c.script, "damaged.vsk"), kScriptPassed) << runner.message();
    World& world = *runner.engine().world;
    Object* screen = world.find_active("ErrorScreen");
    if (c.names.empty()) {
      EXPECT_EQ(screen, nullptr);
      EXPECT_EQ(world.scene_name(), c.goes_on_to);
      EXPECT_EQ(runner.run("expect log \"plays as silence\"\n", "log.vsk"), kScriptPassed)
          << runner.message();
    } else {
      ASSERT_NE(screen, nullptr) << "a black screen that ignores taps";
      // The label's text must hold each expected part but not the temporary folder's path, so
      // files are named relative to the content folder, as in scenes/vesktitle.scene.
      const std::string line = world.find_active("ErrorFile")->get<UiLabel>()->text;
      for (const std::string& part : c.names) EXPECT_NE(line.find(part), std::string::npos) << line;
      EXPECT_EQ(line.find(content), std::string::npos) << "the player needs no install path";
      EXPECT_NE(world.find_active("ErrorSaved")->get<UiLabel>()->text.find("untouched"),
                std::string::npos);
      // A tap beside the button does nothing; the button closes the game.
      world.tap({540, 300});
      // This goes on in the same game. The error screen must still be active two frames after the
      // stray tap, and only then is the button tapped and a quit expected.
      ASSERT_EQ(runner.run("frames 2\nexpect active ErrorScreen 1\ntap ErrorClose\nframes 1\n"
                           "expect quit\n",
                           "close.vsk"),
                kScriptPassed)
          << runner.message();
    }
  }
  EXPECT_EQ(store_rows(store), before);
}

// Rows of a form the game never writes under its keys: a BLOB key spelled like veskflag081 next
// to the text one, and a text value. Only the game's own rows are read; the next save removes
// the others.
TEST(BadStoredValues, RowsOfAnotherTypeAreNotReadAndTheNextSaveRemovesThem) {
  TempFolder dir;
  const std::string path = dir.file("store.sqlite");
  open_store(path);  // a real, empty store file
  // Unlike in the test above, this connection stays open across the game's save, because count()
  // below reads the result through it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // SQLite never treats a BLOB and a text as equal, even with the same bytes, so both spellings of
  // veskflag081 can be separate rows. They hold 1 and 0, which shows which of them was read.
  ASSERT_EQ(
      sqlite3_exec(db,
                   "INSERT INTO kv VALUES('veskflag081', 1), (CAST('veskflag081' AS BLOB), 0), "
                   "(CAST('veskflag082' AS BLOB), 1), ('veskflag083', 'yes')",
                   nullptr, nullptr, nullptr),
      SQLITE_OK)
      << sqlite3_errmsg(db);

  LogRecorder errors;
  std::unique_ptr<Store> store = open_store(path);
  Services services;
  services.store = store.get();
  World world(services);
  world.create_object("FlagStore").add<veskFlagManager>();
  load_progress(world);
  veskFlagManager* progress = veskFlagManager::Instance(world);
  ASSERT_NE(progress, nullptr);
  EXPECT_TRUE(progress->flags[81]) << "the BLOB twin answered for the game's own row";
  EXPECT_FALSE(progress->flags[82]);
  EXPECT_FALSE(progress->flags[83]);

  // Flag 82 is present only as a BLOB key so far. Setting it makes the save write a proper text
  // row where a lookalike exists.
  progress->flags[82] = true;
  save_progress(world);
  ASSERT_TRUE(store->commit());
  auto count = [db](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    // A query that fails gives -1, which matches neither of the counts expected below, so an error
    // cannot pass for an empty result.
    const int64_t n = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : -1;
    sqlite3_finalize(stmt);
    return n;
  };
  EXPECT_EQ(count("SELECT count(*) FROM kv WHERE typeof(key) <> 'text' OR typeof(value) <> "
                  "'integer'"),
            0);
  // The save leaves one row for each progress flag, false ones included, and nothing besides; a
  // leftover lookalike would raise the count.
  EXPECT_EQ(count("SELECT count(*) FROM kv"), kProgressFlagCount);
  sqlite3_close(db);
  // Assigning directly would open the second store while the first still had the file open.
  // Reopening also makes the values come from the file and not from memory.
  store.reset();
  store = open_store(path);
  EXPECT_EQ(store->get(progress_key(81)), 1);
  EXPECT_EQ(store->get(progress_key(82)), 1);
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

}  // namespace
}  // namespace vesk
