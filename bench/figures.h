// What the whole-game figures share: medians, child processes with their peak memory, a
// scratch folder, and the counters every figure reports (value, floor, ratio) so that the
// summary at the end of `make bench` can put them in one table.
#pragma once
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace vesk::figures {

inline const std::string kSourceDir = VESK_SOURCE_DIR;
inline const std::string kBinaryDir = VESK_BINARY_DIR;
// The game's content, or the folder VESK_CONTENT names (figures for other content).
inline const std::string kContent = [] {
  const char* env = std::getenv("VESK_CONTENT");
  return env && *env ? std::string(env) : kSourceDir + "/content";
}();

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

inline double max_of(const std::vector<double>& v) {
  return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

using Clock = std::chrono::steady_clock;
inline double ms_since(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Thread CPU time, which a busy neighbour on the machine disturbs far less than wall time.
inline double cpu_ms() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// The figure's counters: what was measured, the floor beside it and their ratio.
inline void report(benchmark::State& state, double value, double floor) {
  state.counters["value"] = value;
  state.counters["floor"] = floor;
  state.counters["ratio"] = floor > 0 ? value / floor : 0;
}

// A folder under /tmp, removed with everything in it.
class TempFolder {
 public:
  explicit TempFolder(const char* tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string("vesk-") + tag + "-XXXXXX"))
            .string();
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline bool write_text(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

inline std::string read_text(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What no scene load can skip: reading its file, and SDL clearing and presenting one
// 1080x2340 frame.
inline double scene_floor_ms(const std::string& scene_file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1080, 2340, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  auto t0 = Clock::now();
  std::string text = read_text(scene_file);
  benchmark::DoNotOptimize(text.data());
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  double ms = ms_since(t0);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  return ms;
}

// One run of another program: wall time from spawn to exit, its peak resident memory, its
// exit code and, if asked, what it printed.
struct ChildRun {
  double wall_ms = 0;
  double peak_rss_mb = 0;
  int exit_code = -1;
  std::string out;
};

// Runs argv[0] with the extra environment `env` ("NAME=value"); stdout is kept when `capture`,
// else dropped with stderr.
inline ChildRun run_child(const std::vector<std::string>& argv,
                          const std::vector<std::string>& env = {}, bool capture = false) {
  ChildRun r;
  std::vector<std::string> env_all(env);
  for (char** e = environ; *e; ++e) env_all.emplace_back(*e);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env_all) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  int fds[2] = {-1, -1};
  if (capture && pipe(fds) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  if (capture) {
    posix_spawn_file_actions_adddup2(&fa, fds[1], 1);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
  } else {
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  auto t0 = Clock::now();
  int err = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&fa);
  if (capture) close(fds[1]);
  if (err != 0) {
    if (capture) close(fds[0]);
    return r;
  }
  if (capture) {
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) r.out.append(buf, n);
    close(fds[0]);
  }
  int status = 0;
  rusage ru{};
  wait4(pid, &status, 0, &ru);
  r.wall_ms = ms_since(t0);
  r.peak_rss_mb = static_cast<double>(ru.ru_maxrss) / 1024;  // kilobytes on Linux
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// SDL's drivers that need no display and no sound card, for every child that starts SDL.
inline const std::vector<std::string> kHeadless = {"SDL_VIDEODRIVER=dummy",
                                                   "SDL_AUDIODRIVER=dummy"};

}  // namespace vesk::figures
