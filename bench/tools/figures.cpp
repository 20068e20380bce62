// The table at the end of `make bench`: every figure of the whole game beside its floor, the
// ratio between them and its budget, read from the benchmarks' JSON output.
//
//   figures DIR [--markdown]    DIR holds one BINARY.json per benchmark binary
//
// Each row names the binary, the benchmark (a name prefix), the counter holding the figure
// (or the measured time), the counter holding its floor, and the budget: either on the
// figure itself or on the ratio figure / floor.
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using nlohmann::json;

// Joins a fixed list of budgets with the benchmarks' JSON results and prints one table, aligned or
// in Markdown. main() reduces each file to one run per benchmark name, then takes the rows in
// order and matches them by binary and name prefix, so a row gives one line per matching run. A
// missing counter travels as NaN, which prints as a dash and fails a budget. Missed budgets appear
// in the table and the closing count, while the exit status stays 0; only a missing argument gives
// 2.
enum class On { Value, Ratio };
enum class Cmp { Below, AtMost, AtLeast, None };  // None: shown, with no budget

struct Row {
  std::string figure;
  std::string binary, bench;  // the benchmark whose name starts with `bench`
  std::string value;          // a counter, or "time" for the measured time in ms
  std::string unit;
  std::string floor;       // a counter; empty when there is none
  std::string floor_name;  // what the floor is
  std::string ratio;       // a counter holding the ratio; empty: value / floor
  On on;
  Cmp cmp;
  double budget;
  // The floor is the game measured against itself (a slope, a before and after, its own
  // schema): the ratio is no distance to a limit.
  bool self_referential = false;
};

std::vector<Row> rows() {
  std::vector<Row> r = {
      {"Cold start to the first drawn splash frame", "bench_startup", "BM_ColdStartToSplashFrame",
       "value", "ms", "floor", "bare SDL program", "", On::Ratio, Cmp::AtMost, 3},
      {"Peak resident memory at that frame", "bench_startup", "BM_ColdStartToSplashFrame",
       "peak_rss_mb", "MB", "floor_rss_mb", "bare SDL program", "", On::Value, Cmp::Below, 60},
  };
  for (const char* scene :
       {"splash", "gdpr", "vesktitle", "veskroom1", "veskending1", "veskending2"})
    r.push_back({std::string("Load of ") + scene + ", first frame drawn", "bench_scenes",
                 std::string("BM_SceneLoad/") + scene + "/", "value", "ms", "floor",
                 "read file + bare frame", "", On::Value, Cmp::Below, 100});
  r.push_back({"Room frame, drawn at 1080x2340", "bench_room_frame", "BM_RoomFrame/", "value", "ms",
               "floor", "a program of SDL alone drawing the same pictures", "", On::Ratio,
               Cmp::AtMost, 1.5});
  // What the frame reads and writes, at this machine's memcpy speed: the line that no renderer
  // of these layers goes under.
  r.push_back({"Room frame, against the memory it moves (MB a frame at memcpy speed)",
               "bench_room_frame", "BM_RoomFrame/", "value", "ms", "memory_floor_ms",
               "the frame's bytes at memcpy speed", "", On::Ratio, Cmp::None, 0});
  r.push_back({"Room frame, the memory it moves", "bench_room_frame", "BM_RoomFrame/", "frame_mb",
               "MB", "", "", "", On::Value, Cmp::None, 0});
  r.push_back({"Room frame, the game's own CPU (frame with SDL's calls left out)",
               "bench_room_frame", "BM_RoomFrame/", "undrawn_ms", "ms", "", "", "", On::Value,
               Cmp::Below, 0.2});
  r.push_back({"Room frame, heap allocations", "bench_room_frame", "BM_RoomFrame/",
               "allocs_per_frame", "per frame", "", "", "", On::Value, Cmp::AtMost, 0});
  r.push_back({"Room frame, heap allocations at malloc (SDL's too)", "bench_room_frame",
               "BM_RoomFrame/", "mallocs_per_frame", "per frame", "", "", "", On::Value,
               Cmp::AtMost, 0});
  // SIZE stands for the screen size the benchmark's name gives.
  r.push_back({"Room frame at SIZE, against the 1080x2340 frame by pixel count", "bench_room_frame",
               "BM_RoomFrameAt/", "value", "ms", "floor", "1080x2340 frame x pixels", "", On::Ratio,
               Cmp::AtMost, 1.3});
  r.push_back({"Room frame at SIZE, heap allocations at malloc", "bench_room_frame",
               "BM_RoomFrameAt/", "mallocs_per_frame", "per frame", "", "", "", On::Value,
               Cmp::AtMost, 0});
  r.push_back({"Fade frame at 1080x2340 (over the room at rest)", "bench_room_frame",
               "BM_FadeFrameAt/1080/2340/", "value", "ms", "floor", "the room frame alone", "",
               On::Value, Cmp::Below, 4});
  r.push_back({"Fade frame at SIZE, heap allocations at malloc", "bench_room_frame",
               "BM_FadeFrameAt/", "mallocs_per_frame", "per frame", "", "", "", On::Value,
               Cmp::AtMost, 0});
  for (const char* walk : {"BM_WalkByControls/", "BM_WalkByControlsShuffled/"}) {
    const std::string order = std::string(walk).find("Shuffled") != std::string::npos
                                  ? "shuffled"
                                  : "in the controls' order";
    r.push_back({"First frame after a move, " + order + ": 95th percentile", "bench_walk", walk,
                 "p95_ms", "ms", "median_ms", "the median first frame", "", On::Value, Cmp::Below,
                 16.7});
    r.push_back({"First frame after a move, " + order + ": worst", "bench_walk", walk, "worst_ms",
                 "ms", "median_ms", "the median first frame", "", On::Value, Cmp::None, 0});
  }
  // 250 shuffled taps 0.6 s apart in the window, each tap's frame from its start to its present.
  r.push_back({"Window walk, first visits (empty cache folder): median frame after a tap",
               "bench_window_walk", "BM_WindowWalk/first", "median_ms", "ms", "floor",
               "bare SDL program, a full frame a tap: independent", "", On::Ratio, Cmp::AtMost, 2});
  r.push_back({"Window walk, first visits: 95th percentile", "bench_window_walk",
               "BM_WindowWalk/first", "p95_ms", "ms", "floor_p95", "bare SDL program's p95", "",
               On::Value, Cmp::None, 0});
  r.push_back({"Window walk, first visits: worst", "bench_window_walk", "BM_WindowWalk/first",
               "worst_ms", "ms", "floor_worst", "bare SDL program's worst", "", On::Value,
               Cmp::None, 0});
  r.push_back({"Window walk, raster cache filled: 95th percentile", "bench_window_walk",
               "BM_WindowWalk/filled", "p95_ms", "ms", "floor_p95",
               "bare SDL program's p95: independent", "", On::Value, Cmp::AtMost, 16.7});
  r.push_back({"Window walk, raster cache filled: worst", "bench_window_walk",
               "BM_WindowWalk/filled", "worst_ms", "ms", "floor_worst",
               "bare SDL program's worst: independent", "", On::Value, Cmp::AtMost, 33});
  r.push_back({"Window walk, raster cache filled: median", "bench_window_walk",
               "BM_WindowWalk/filled", "median_ms", "ms", "floor",
               "bare SDL program's median: independent", "", On::Ratio, Cmp::None, 0});
  r.push_back({"Window start to the first present (Xvfb)", "bench_window", "BM_WindowStart",
               "value", "ms", "floor", "bare SDL window", "", On::Ratio, Cmp::AtMost, 1.5});
  for (const char* screen : {"consent", "title", "room"}) {
    r.push_back({std::string("At rest on the ") + screen + ": CPU (Xvfb)", "bench_window",
                 std::string("BM_AtRest/") + screen + "/", "cpu_percent", "% of a core", "floor",
                 "bare SDL window", "", On::Value, Cmp::AtMost, 2});
    r.push_back({std::string("At rest on the ") + screen + ": presents", "bench_window",
                 std::string("BM_AtRest/") + screen + "/", "presents", "a second", "", "", "",
                 On::Value, Cmp::AtMost, 0});
  }
  // Wake-ups: the context switches of all the process's threads a second over the same 15 s,
  // beside a bare SDL window's (an independent floor: 0) and one with a sound device open.
  for (const char* screen : {"consent", "title", "room_quiet"}) {
    const std::string what =
        std::string(screen) == "room_quiet" ? "the room, music off" : std::string("the ") + screen;
    r.push_back({"At rest on " + what + ": wake-ups (Xvfb)", "bench_window",
                 std::string("BM_AtRest/") + screen + "/", "wakeups", "a second", "floor_wakeups",
                 "bare SDL window, an independent floor", "", On::Value, Cmp::AtMost, 5});
  }
  r.push_back({"At rest on the room, music on: wake-ups (Xvfb)", "bench_window", "BM_AtRest/room/",
               "wakeups", "a second", "floor_wakeups_audio",
               "bare SDL window with a sound device open, an independent floor", "", On::Value,
               Cmp::None, 0});
  // The notice's marker toggles once a second; each toggle is a change on screen and one present.
  // 15 s hold 15 or 16 toggles, and the frame counts are read once a second: hence 1.1.
  r.push_back({"Blinking network notice (the room, offline, music off): CPU (Xvfb)", "bench_window",
               "BM_AtRest/notice", "cpu_percent", "% of a core", "floor", "bare SDL window", "",
               On::Value, Cmp::None, 0});
  r.push_back({"Blinking network notice: presents (one toggle a second)", "bench_window",
               "BM_AtRest/notice", "presents", "a second", "", "", "", On::Value, Cmp::AtMost,
               1.1});
  // A toggle draws the marker's rectangle again over the kept frame and copies the frame to the
  // window, as the bare program does.
  r.push_back({"Blinking network notice: CPU a present (Xvfb, all threads)", "bench_window",
               "BM_AtRest/notice", "cpu_ms_per_present", "ms", "floor_cpu_ms_per_present",
               "bare SDL window redrawing a marker's rectangle, an independent floor", "",
               On::Ratio, Cmp::AtMost, 2});
  // Each present wakes the software renderer's threads, the floor's as the game's.
  r.push_back({"Blinking network notice: wake-ups (Xvfb)", "bench_window", "BM_AtRest/notice",
               "wakeups", "a second", "floor_drawing_wakeups",
               "bare SDL window redrawing a marker's rectangle, an independent floor", "",
               On::Value, Cmp::None, 0});
  // Over the 5 s: the frames where the scene changes (the fade's first, the title's first
  // frames) are drawn whole, a few of some 250.
  r.push_back({"During a fade: whole-window passes a present", "bench_window", "BM_AtRest/fade",
               "passes", "a present", "floor_passes", "bare SDL fade, an independent floor", "",
               On::Ratio, Cmp::AtMost, 1.1});
  r.push_back({"During a fade: CPU a present (Xvfb, all threads)", "bench_window", "BM_AtRest/fade",
               "cpu_ms_per_present", "ms", "floor_cpu_ms_per_present",
               "bare SDL fade, an independent floor", "", On::Ratio, Cmp::AtMost, 1.5});
  r.push_back({"During a fade (consent to title, 5 s): CPU (Xvfb)", "bench_window",
               "BM_AtRest/fade", "cpu_percent", "% of a core", "floor", "bare SDL window", "",
               On::Value, Cmp::None, 0});
  r.push_back({"During a fade: presents", "bench_window", "BM_AtRest/fade", "presents", "a second",
               "", "", "", On::Value, Cmp::None, 0});
  r.push_back({"Walk of 210 views + 41 close-ups: peak memory", "bench_walk",
               "BM_WalkAllViewsAndCloseups", "value", "MB", "floor", "bare SDL program", "",
               On::Value, Cmp::Below, 150});
  r.push_back({"Walk: slowest frame", "bench_walk", "BM_WalkAllViewsAndCloseups", "slowest_ms",
               "ms", "median_frame_ms", "the walk's median frame", "slowest_ratio", On::Ratio,
               Cmp::AtMost, 3});
  r.push_back({"Resident memory after 300 resizes of the room (offscreen)", "bench_resize",
               "BM_RoomResizes", "value", "MB", "floor", "the same before them", "", On::Ratio,
               Cmp::AtMost, 1.2});
  r.push_back({"Resident memory after 300 resizes of the room window (Xvfb, default renderer)",
               "bench_window_resize", "BM_WindowResizes/default", "value", "MB", "floor",
               "the same before them", "", On::Ratio, Cmp::AtMost, 1.2});
  r.push_back({"Resident memory after 300 resizes of the room window (Xvfb, software renderer)",
               "bench_window_resize", "BM_WindowResizes/software", "value", "MB", "floor",
               "the same before them", "", On::Ratio, Cmp::AtMost, 1.2});
  r.push_back({"Share frame (read, encode, write)", "bench_share", "BM_ShareCaptureFastRgb", "time",
               "ms", "floor", "reading the frame back + writing the file", "", On::Value,
               Cmp::Below, 30});
  r.push_back({"Save frame (256 flags and commit)", "bench_spine", "BM_SaveProgressWithCommit",
               "time", "ms", "floor", "SQLite alone, the same writes", "", On::Value, Cmp::Below,
               1});
  r.push_back({"Consent start (249 flags, first frame)", "bench_consent", "BM_ConsentStart", "time",
               "ms", "floor", "read file + bare frame", "", On::Value, Cmp::Below, 60});
  // A load linear in the objects costs the same an object at every size; a quadratic one was
  // 4.9 times at 10k (and some 50 times at 100k). Past 10k the maps outgrow the caches, which
  // costs up to 2-3 times an object without any more work.
  struct Growth {
    const char* shape;
    const char* words;
  };
  struct Size {
    const char* objects;
    double budget;
  };
  for (Growth g : {Growth{"unique", "unique names"}, Growth{"shared", "one name found by path"}})
    for (Size z : {Size{"10000", 2.0}, Size{"100000", 4.0}})
      r.push_back(
          {std::string("Scene load, ") + g.words + ", " + z.objects + " objects: time an object",
           "bench_scene_growth", std::string("BM_SceneGrowth/") + g.shape + "/" + z.objects + "/",
           "value", "us", "floor", "the same at 1k objects: the slope", "", On::Ratio, Cmp::AtMost,
           z.budget});
  r.push_back({"Replay REPLAY", "bench_replay", "BM_Replay/", "value", "ms", "floor",
               "game time it covers", "", On::Ratio, Cmp::AtMost, 0.02});
  for (const char* ending : {"ending1", "ending2"})
    r.push_back({std::string("Whole play to ") + ending +
                     " at SIZE, every frame drawn: peak resident memory",
                 "bench_replay", std::string("BM_PlayMemory/") + ending + "/", "value", "MB",
                 "floor", "bare SDL program at that size: independent", "", On::Value, Cmp::AtMost,
                 120});
  for (Row& row : r)
    for (const char* self :
         {"1080x2340 frame x pixels", "the room frame alone", "the median first frame",
          "the walk's median frame", "the same before them", "SQLite alone, the same writes",
          "the same at 1k objects: the slope"})
      row.self_referential = row.self_referential || row.floor_name == self;
  return r;
}

// Brings the benchmark's time unit to milliseconds: 2500 us becomes 2.5. An unlisted unit, "ms"
// among them, passes through unchanged.
double to_ms(double t, const std::string& unit) {
  if (unit == "ns") return t / 1e6;
  if (unit == "us") return t / 1e3;
  if (unit == "s") return t * 1e3;
  return t;
}

// The runs of one binary that a row can use: the median of repetitions where there were
// several, else the run itself.
std::vector<json> usable_runs(const json& doc) {
  // Keyed by run_name, which repetitions and their aggregates share, while an aggregate's plain
  // name carries a suffix. The map also sorts the runs as text, so 1080 comes before 720.
  std::map<std::string, json> by_name;
  for (const json& b : doc.value("benchmarks", json::array())) {
    std::string name = b.value("run_name", b.value("name", ""));
    bool median =
        b.value("run_type", "") == "aggregate" && b.value("aggregate_name", "") == "median";
    bool plain = b.value("run_type", "iteration") == "iteration";
    // The first plain run takes the place and later repetitions leave it alone; a median replaces
    // whatever is there. Since a plain run never overwrites an entry, the median stays wherever it
    // comes in the file. Means and deviations are ignored.
    if (median || (plain && !by_name.count(name))) by_name[name] = b;
  }
  std::vector<json> out;
  for (auto& [name, b] : by_name) out.push_back(b);
  return out;
}

// Counters are direct members of a run's object, beside its name and time. One that is absent or
// not a number gives NaN, not 0, which could pass for a good result.
double field(const json& b, const std::string& key) {
  if (key == "time") return to_ms(b.value("real_time", 0.0), b.value("time_unit", "ns"));
  return b.contains(key) && b[key].is_number() ? b[key].get<double>() : NAN;
}

// Small figures get more decimals: 0.02 prints as 0.0200, 3 as 3.00, 16.7 as 16.7 and an exact
// zero as 0.
std::string num(double v) {
  if (std::isnan(v)) return "—";
  char buf[32];
  double a = std::fabs(v);
  std::snprintf(buf, sizeof buf, a == 0 ? "%.0f" : a < 0.1 ? "%.4f" : a < 10 ? "%.2f" : "%.1f", v);
  return buf;
}

// Gives texts such as "ratio ≤ 3.00" or "< 60.0 MB"; a ratio has no unit.
std::string budget_text(const Row& r) {
  if (r.cmp == Cmp::None) return "—";
  const char* op = r.cmp == Cmp::Below ? "< " : r.cmp == Cmp::AtMost ? "≤ " : "≥ ";
  std::string what = r.on == On::Ratio ? "ratio " : "";
  return what + op + num(r.budget) + (r.on == On::Value ? " " + r.unit : "");
}

// Below is strict and AtMost is not: 60 misses a budget of below 60, while a ratio of exactly 3
// holds at most 3. A budget of at most 0 allows nothing but zero for a count.
bool holds(const Row& r, double v) {
  if (std::isnan(v)) return false;
  switch (r.cmp) {
    case Cmp::Below:
      return v < r.budget;
    case Cmp::AtMost:
      return v <= r.budget;
    case Cmp::AtLeast:
      return v >= r.budget;
    case Cmp::None:
      return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: figures DIR [--markdown]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const bool markdown = argc > 2 && std::string(argv[2]) == "--markdown";
  std::map<std::string, std::vector<json>> runs;
  for (const auto& e : std::filesystem::directory_iterator(dir)) {
    if (e.path().extension() != ".json") continue;
    std::ifstream in(e.path());
    json doc = json::parse(in, nullptr, false);
    if (!doc.is_discarded()) runs[e.path().stem().string()] = usable_runs(doc);
  }

  struct Line {
    std::string cells[6];
  };
  std::vector<Line> lines;
  int missed = 0, absent = 0;
  for (const Row& row : rows()) {
    bool found = false;
    for (const json& b : runs[row.binary]) {
      std::string name = b.value("run_name", b.value("name", ""));
      // A trailing slash in a row's benchmark asks for that whole name ("BM_AtRest/room/" is not
      // "BM_AtRest/room_quiet").
      if (!(name + "/").starts_with(row.bench)) continue;
      found = true;
      if (b.contains("error_occurred") && b["error_occurred"].get<bool>()) {
        lines.push_back({{row.figure, "failed: " + b.value("error_message", ""), "", "", "", ""}});
        ++missed;
        continue;
      }
      std::string figure = row.figure;
      if (auto at = figure.find("REPLAY"); at != std::string::npos) {
        std::string rest = name.substr(row.bench.size());
        figure.replace(at, 6, rest.substr(0, rest.find('/')));
      }
      if (auto at = figure.find("SIZE"); at != std::string::npos) {
        std::string rest = name.substr(row.bench.size());  // "W/H/..."
        size_t slash = rest.find('/');
        figure.replace(at, 4,
                       rest.substr(0, slash) + "x" +
                           rest.substr(slash + 1, rest.find('/', slash + 1) - slash - 1));
      }
      double v = field(b, row.value);
      double f = row.floor.empty() ? NAN : field(b, row.floor);
      double ratio = !row.ratio.empty() ? field(b, row.ratio) : f > 0 ? v / f : NAN;
      bool ok = holds(row, row.on == On::Ratio ? ratio : v);
      if (!ok) ++missed;
      std::string floor = std::isnan(f)
                              ? "—"
                              : num(f) + " " + row.unit + " (" + row.floor_name +
                                    (row.self_referential ? "; the game against itself" : "") + ")";
      lines.push_back({{figure, num(v) + " " + row.unit, floor, num(ratio), budget_text(row),
                        row.cmp == Cmp::None ? ""
                        : ok                 ? "holds"
                                             : "MISSED"}});
    }
    if (!found) {
      lines.push_back({{row.figure, "not measured", "", "", budget_text(row), "MISSED"}});
      ++absent;
    }
  }

  const char* head[6] = {"Figure", "Measured", "Floor", "Ratio", "Budget", ""};
  if (markdown) {
    std::printf("| %s | %s | %s | %s | %s | %s |\n|---|---|---|---|---|---|\n", head[0], head[1],
                head[2], head[3], head[4], head[5]);
    for (const Line& l : lines)
      std::printf("| %s | %s | %s | %s | %s | %s |\n", l.cells[0].c_str(), l.cells[1].c_str(),
                  l.cells[2].c_str(), l.cells[3].c_str(), l.cells[4].c_str(), l.cells[5].c_str());
  } else {
    size_t w[6] = {0};
    auto width = [](const std::string& s) {  // columns by code points, for the dash and signs
      size_t n = 0;
      for (unsigned char c : s) n += (c & 0xC0) != 0x80;
      return n;
    };
    for (int i = 0; i < 6; ++i) w[i] = width(head[i]);
    for (const Line& l : lines)
      for (int i = 0; i < 6; ++i) w[i] = std::max(w[i], width(l.cells[i]));
    auto print = [&](const std::string* cells) {
      for (int i = 0; i < 6; ++i)
        std::printf("%s%s%s", cells[i].c_str(), std::string(w[i] - width(cells[i]), ' ').c_str(),
                    i < 5 ? "  " : "\n");
    };
    std::string h[6] = {head[0], head[1], head[2], head[3], head[4], head[5]};
    print(h);
    for (const Line& l : lines) print(l.cells);
  }
  std::printf(
      "\nA floor marked \"the game against itself\" is a slope or a before and after of "
      "the game's own output, not a distance to what the machine allows.\n");
  std::printf("\n%zu figures, %d budgets missed%s\n", lines.size(), missed,
              absent ? (", " + std::to_string(absent) + " not measured").c_str() : "");
  return 0;
}
