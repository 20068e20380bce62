// A software renderer on a 1080 x 1920 screen (the canvas fills it exactly, so canvas units
// are pixels), a folder of its own for each test's pictures, and a record of the log.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "backends/sdl/gfx_sdl.h"
#include "engine/log.h"
#include "engine/services/gfx.h"

namespace vesk::test {

class GfxFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ =
        std::filesystem::temp_directory_path() / ("vesk_" + std::string(t->test_suite_name()) +
                                                  "_" + std::to_string(getpid()) + "_" + t->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    set_log_listener([this](LogLevel level, std::string_view text) {
      if (level == LogLevel::Error) errors_.emplace_back(text);
      if (level == LogLevel::Warning) warnings_.emplace_back(text);
    });
    gfx_ = make_surface_gfx(1080, 1920, dir_.string());
    ASSERT_TRUE(gfx_);
  }
  void TearDown() override {
    set_log_listener({});
    set_log_quiet(false);
    gfx_.reset();
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void write_text(const std::string& name, const std::string& text) const {
    std::ofstream(path(name)) << text;
  }
  // A green disc on a clear 64 x 64 square, for drawing scaled, turned and tinted.
  Picture load_disc() {
    write_text("disc.svg",
               "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
               "<circle cx='32' cy='32' r='28' fill='#3a7'/></svg>");
    return gfx_->load_picture("disc.svg");
  }
  Image frame() {
    Image img;
    EXPECT_TRUE(gfx_->read_screen(img));
    return img;
  }

  std::filesystem::path dir_;
  std::unique_ptr<Gfx> gfx_;
  std::vector<std::string> errors_, warnings_;
};

}  // namespace vesk::test
