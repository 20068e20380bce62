// What every store and every device owes the game, run against each of ours (as the ad
// networks are held to theirs in test_ads_contract.cpp). A new port's store or device joins
// the lists below and must pass the same cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "backends/linux/device_desktop.h"
#include "backends/offscreen/device_offscreen.h"
#include "backends/sqlite/store_sqlite.h"
#include "engine/services/device.h"
#include "engine/services/store.h"
#include "trace_recorder.h"

namespace vesk {
namespace {

namespace fs = std::filesystem;
using test::LogRecorder;
using test::TempFolder;

// ---- stores ----

struct StoreKind {
  const char* name;
  // Opens the store kept at `folder` (the same one again on a second call), or a new one where
  // the store does not outlive the object.
  std::function<std::unique_ptr<Store>(const std::string& folder)> open;
  bool durable;  // what one object committed, the next one opened at the same place reads
};

const StoreKind kStores[] = {
    {"SqliteFile", [](const std::string& f) { return open_store(f + "/store.sqlite"); }, true},
    {"SqliteMemory", [](const std::string&) { return open_memory_store(); }, false},
};

class StoreContract : public ::testing::TestWithParam<StoreKind> {
 protected:
  std::unique_ptr<Store> open() { return GetParam().open(folder_.path()); }
  TempFolder folder_;
};
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::ValuesIn(kStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(StoreContract, AFreshStoreIsReadyAndReadsZero) {
  auto store = open();
  EXPECT_EQ(store->status(), StoreStatus::kReady);
  EXPECT_EQ(store->get("veskflag000"), 0);
  EXPECT_FALSE(store->has_pending());
  EXPECT_TRUE(store->commit());  // nothing to write is not a failure
}

TEST_P(StoreContract, WritesReadBackBeforeAndAfterTheirCommit) {
  auto store = open();
  store->set("veskflag003", 1);
  EXPECT_TRUE(store->has_pending());
  EXPECT_EQ(store->get("veskflag003"), 1);
  ASSERT_TRUE(store->commit());
  EXPECT_FALSE(store->has_pending());
  EXPECT_EQ(store->get("veskflag003"), 1);
  store->set("veskflag003", 0);
  EXPECT_EQ(store->get("veskflag003"), 0);
}

// Keys and values are data: nothing in a key is read as anything but its own characters.
TEST_P(StoreContract, KeysAndValuesRoundTripAsTheyAre) {
  const std::vector<std::pair<std::string, int64_t>> pairs = {
      {"gd000", 1},
      {"it's", 2},
      {"a\"quote", 3},
      {"x'); DROP TABLE store; --", 4},
      {"100%_like", 5},
      {"日本語のキー", 6},
      {"max", std::numeric_limits<int64_t>::max()},
      {"min", std::numeric_limits<int64_t>::min()},
  };
  auto store = open();
  for (const auto& [k, v] : pairs) store->set(k, v);
  ASSERT_TRUE(store->commit());
  if (GetParam().durable) {  // read back from where the store keeps them
    store.reset();
    store = open();
  }
  for (const auto& [k, v] : pairs) EXPECT_EQ(store->get(k), v) << k;
  EXPECT_EQ(store->get("100%"), 0);  // no key matches another by pattern
  EXPECT_EQ(store->get("x"), 0);
}

TEST_P(StoreContract, OnlyWhatWasCommittedOutlivesTheStore) {
  if (!GetParam().durable) GTEST_SKIP() << "this store does not outlive its object";
  {
    auto store = open();
    store->set("veskflag010", 1);
    ASSERT_TRUE(store->commit());
    store->set("veskflag011", 1);  // never committed
  }
  auto store = open();
  EXPECT_EQ(store->status(), StoreStatus::kReady);
  EXPECT_EQ(store->get("veskflag010"), 1);
  EXPECT_EQ(store->get("veskflag011"), 0);
}

// ---- devices ----

struct DeviceKind {
  const char* name;
  std::function<std::unique_ptr<Device>(const DeviceOptions&)> make;
};

const DeviceKind kDevices[] = {
    {"Offscreen", [](const DeviceOptions& o) { return make_offscreen_device(o); }},
    {"Desktop", [](const DeviceOptions& o) { return make_desktop_device(o); }},
};

class DeviceContract : public ::testing::TestWithParam<DeviceKind> {
 protected:
  std::unique_ptr<Device> make(DeviceOptions o = {}) {
    if (o.cache_folder.empty()) o.cache_folder = cache_.path() + "/cache";
    return GetParam().make(o);
  }
  TempFolder cache_;
};
INSTANTIATE_TEST_SUITE_P(Devices, DeviceContract, ::testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

// Only web links are opened; anything else is refused with an error line, and nothing runs.
TEST_P(DeviceContract, RefusesEveryLinkButAWebOne) {
  auto device = make();
  LogRecorder errors;
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "https://", "http:// x",
                          "https://example.com/a b", "ftp://example.com/", ""})
    EXPECT_FALSE(device->open_url(url)) << url;
  EXPECT_EQ(errors.lines.size(), 7u);
}

TEST_P(DeviceContract, QuitIsRemembered) {
  auto device = make();
  EXPECT_FALSE(device->quit_requested());
  device->quit();
  EXPECT_TRUE(device->quit_requested());
}

TEST_P(DeviceContract, TheSafeAreaLiesOnTheScreen) {
  DeviceOptions o;
  o.screen = {1080, 2340};
  o.safe_area = Rect{0, 90, 1080, 2200};
  o.dpi_scale = 2.625f;
  auto device = make(o);
  const Vec2 s = device->screen_size();
  const Rect a = device->safe_area();
  EXPECT_EQ(s.x, 1080);
  EXPECT_EQ(s.y, 2340);
  EXPECT_GE(a.x, 0);
  EXPECT_GE(a.y, 0);
  EXPECT_LE(a.x + a.w, s.x);
  EXPECT_LE(a.y + a.h, s.y);
  EXPECT_GT(device->dpi_scale(), 0);
}

TEST_P(DeviceContract, TheCacheFolderIsAFolderWithoutATrailingSlash) {
  auto device = make();
  const std::string folder = device->cache_folder();
  ASSERT_FALSE(folder.empty());
  EXPECT_NE(folder.back(), '/');
  EXPECT_TRUE(fs::is_directory(folder));
}

TEST_P(DeviceContract, AWrittenFileHoldsExactlyTheBytesOfTheLastWrite) {
  auto device = make();
  const std::string path = device->cache_folder() + "/shared img.png";
  const std::vector<uint8_t> first(5000, 7), second = {1, 2, 3};
  ASSERT_TRUE(device->write_file(path, first));
  ASSERT_TRUE(device->write_file(path, second));
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> read{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(read, second);
  LogRecorder errors;
  EXPECT_FALSE(device->write_file(path + "/under a file", second));
  EXPECT_FALSE(errors.lines.empty());
}

TEST_P(DeviceContract, TheLanguageComesFromTheOptions) {
  DeviceOptions o;
  o.lang = "ja_JP.UTF-8";
  EXPECT_EQ(make(o)->language(), Language::Japanese);
  o.lang = "zh_TW";
  EXPECT_EQ(make(o)->language(), Language::ChineseTraditional);
}

}  // namespace
}  // namespace vesk
