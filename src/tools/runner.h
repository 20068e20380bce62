// The offscreen replay runner behind `vesk --script FILE`: no window, no sound, a fixed frame
// time, and a script of player actions and checks run between frames. The script language is
// described at the top of runner.cpp.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/script_flags.h"
#include "engine/services/services.h"
#include "engine/world.h"

namespace vesk {

class Store;
class World;

// `vesk --script`: one offscreen run of o.script; returns the process exit code.
int run_offscreen(const Options& o, const std::string& content);

// What a script run ends with; also the process exit code.
enum ScriptResult : int { kScriptPassed = 0, kScriptFailed = 1, kScriptError = 2 };

// One offscreen run: the engine built from the options, the trace and log listeners, and the
// replay. Only one may exist at a time (it owns the process-wide trace and log listener).
class ScriptRunner {
 public:
  // `store`, if given, is used instead of opening o.store (tests pass a memory store).
  ScriptRunner(const Options& o, std::string content_folder, std::unique_ptr<Store> store = {});
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  // Opens the trace file and loads o.scene; false, after an error line, if either failed.
  bool start();
  // Replays a script; `file` names it in messages. Frames continue from earlier runs.
  ScriptResult run(std::string_view text, std::string_view file);
  // Why the last run did not pass, as printed: "FILE:LINE: ..."; empty after a pass.
  const std::string& message() const;

  // These flags stand in for the registered ones of that name in this runner; null functions
  // hide the registered ones (tests).
  void use_flags(std::string_view name, ScriptFlags f);
  Engine& engine();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vesk
