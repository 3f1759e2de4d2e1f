/*
 * Carries out the debug session kept as a runtime part. Refreshes rebuild the status texts, the
 * watch values and the visible windows' texts, but only while the session is shown. Each watch is
 * compiled and run with a fresh temporary instance as self and other. The run controls read and
 * change the runner's GameRunning and the game's GamePaused flags and call RunGame, SingleStep or
 * EndGame, doing nothing in the wrong state. The drawing callback given to SetDebugView is called
 * after each step.
 */
#include "world/debug_commands.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>

#include "base/game_runtime.h"
#include "base/runner_state.h"
#include "code/code.h"
#include "code/interpreter.h"
#include "graphics/window.h"
#include "world/current_room.h"
#include "world/debug_info.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/main_loop.h"
#include "world/room.h"

namespace hearth {

namespace {

// Returns a reference to a static pointer, so SetDebugView can store the callback and
// DebugAfterStep can call it; it starts as null.
void (*&View())() {
  static void (*view)() = nullptr;
  return view;
}

bool Running() { return Runner().GameRunning; }
bool Paused() { return Game().GamePaused; }

std::string WatchValue(const std::string& expression) {
  CCode code(expression, true);
  // The expression is compiled again on every refresh; one that does not compile shows the text
  // COMPILE ERROR.
  if (!code.Compile()) return "COMPILE ERROR";
  CInstance temporary(0, 0);
  RValue result;
  ExecuteCodeValue(&temporary, &temporary, &code, result);
  return DebugValueText(result);
}

void Make(DebugInfoWindow& window, const char* caption) {
  // Only the first call sets the caption; later calls keep it and leave visibility alone.
  if (window.made) return;
  window.made = true;
  window.caption = caption;
}

void Show(DebugInfoWindow& window, const char* caption) {
  Make(window, caption);
  window.visible = true;
  UpdateDebugWindows();
}

// A whole number as the toolkit reads one: optional blanks around an optional sign and digits.
bool ParseWhole(std::string_view text, int32_t& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  // Only spaces are trimmed, not tabs. A plus is removed here because from_chars does not accept
  // one, while a minus is left for it. So " 42 " gives 42, but "4 2", "+-5" and out-of-range
  // numbers fail, since the whole text must be consumed without error.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

DebugSession& Debug() {
  return RuntimePart<DebugSession>();
}


void ShowDebugSession() { Debug().shown = true; }
bool DebugSessionShown() { return Debug().shown; }

void SetDebugView(void (*view)()) { View() = view; }

void UpdateDebugWindows() {
  DebugSession& s = Debug();
  if (!s.shown) return;
  s.fpsText = std::to_string(Game().Fps) + " fps";
  s.instancesText = std::to_string(RoomInstances().All().size()) + " inst";
  s.mouseText = MouseInstanceText(MouseRoomX(), MouseRoomY());
  for (DebugWatch& watch : s.watches) watch.value = WatchValue(watch.expression);
  if (s.global.visible) s.global.text = GlobalVariablesText();
  for (DebugLocalWindow& local : s.locals) {
    if (local.visible) local.text = LocalVariablesText(local.id, local.name);
  }
  if (s.instances.visible) s.instances.text = InstancesText();
}

void UpdateDebugMousePanel() {
  if (Debug().shown) Debug().mouseText = MouseInstanceText(MouseRoomX(), MouseRoomY());
}

void DebugAfterStep() {
  UpdateDebugWindows();
  if (Debug().shown && View()) View()();
}

void PostDebugText(std::string_view text) {
  DebugSession& s = Debug();
  if (!s.shown) return;
  Make(s.messages, "Messages");
  s.messages.text.append(text);
  // Each message is followed by an empty line, as two CR LF pairs.
  s.messages.text += "\r\n\r\n";
}

void DebugMessage(std::string_view text) {
  // Printed even when no debug window is shown; posting then does nothing.
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  PostDebugText(text);
}

DebugCommandStates DebugEnabledCommands() {
  const bool running = Running(), paused = running && Paused();
  // The fields are run, pause, step, restart and stop: run and step need a pause, pause needs an
  // unpaused run, and restart and stop need only a running game.
  return {paused, running && !paused, paused, running, running};
}

void DebugRun() {
  if (Running() && Paused()) RunGame();
}

void DebugPause() {
  if (Running() && !Paused()) Game().GamePaused = true;
}

void DebugStep() {
  if (!Running() || !Paused()) return;
  SingleStep();
  // A step that ended the game (game_end, a fatal error) ends it as the loop would.
  if (!Running()) {
    Game().GamePaused = false;
    EndGame();
  }
}

void DebugRestart() {
  if (!Running()) return;
  // While paused, no loop is running to see the request, so RunGame is called to carry it out now.
  Game().NewRoomRequest = kRequestRestart;
  if (Paused()) RunGame();
}

void DebugStop() {
  if (!Running()) return;
  // EndGame is called here only when paused; otherwise only the flags are cleared.
  if (Paused()) EndGame();
  Runner().GameRunning = false;
  Game().GamePaused = false;
}

void WatchAdd(const std::string& expression) {
  if (expression.empty()) return;
  Debug().watches.push_back({expression, {}});
  UpdateDebugWindows();
}

void WatchChange(size_t row, const std::string& expression) {
  std::vector<DebugWatch>& watches = Debug().watches;
  // A row past the end adds a watch, so editing the empty last row works as an add, and an empty
  // text then adds nothing.
  if (row >= watches.size()) {
    WatchAdd(expression);
    return;
  }
  watches[row].expression = expression;
  UpdateDebugWindows();
}

void WatchDelete(size_t row) {
  std::vector<DebugWatch>& watches = Debug().watches;
  // Out-of-range rows are ignored, and no refresh follows.
  if (row < watches.size()) watches.erase(watches.begin() + static_cast<std::ptrdiff_t>(row));
}

void WatchClear() { Debug().watches.clear(); }

bool WatchLoad(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // A trailing CR is dropped so CR LF files load; blank lines become empty watches.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    Debug().watches.push_back({line, {}});
  }
  // Reaching end of file sets fail and eof, so only bad counts as a read error.
  const bool ok = !in.bad();
  UpdateDebugWindows();
  return ok;
}

bool WatchSave(const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  for (const DebugWatch& watch : Debug().watches) out << watch.expression << '\n';
  out.close();
  // Closing flushes the stream, so checking fail afterwards also catches write errors.
  return !out.fail();
}

bool DebugExecuteCode(const std::string& text) {
  // Remembered even when empty or when it does not compile.
  Debug().lastCode = text;
  if (text.empty()) return true;
  CCode code(text, false);
  if (!code.Compile()) return false;
  CInstance temporary(0, 0);
  RValue result;
  ExecuteCodeValue(&temporary, &temporary, &code, result);
  return true;
}

bool DebugSetSpeed(const std::string& answer) {
  int32_t speed = 0;
  CRoom* room = CurrentRoom();
  if (!room || !ParseWhole(answer, speed)) return false;
  // Any whole number is taken, zero and negative ones included.
  room->room_speed = speed;
  return true;
}

std::string DebugCurrentSpeedText() {
  const CRoom* room = CurrentRoom();
  return room ? std::to_string(room->room_speed) : "";
}

void DebugShowGlobal() { Show(Debug().global, "Global Variables"); }
void DebugShowInstances() { Show(Debug().instances, "All Instances"); }
void DebugShowMessages() { Show(Debug().messages, "Messages"); }

int DebugShowLocal(const std::string& answer) {
  std::vector<DebugLocalWindow>& locals = Debug().locals;
  size_t slot = 0;
  while (slot < locals.size() && locals[slot].visible) ++slot;
  if (slot == locals.size()) {
    if (locals.size() >= kMaxLocalWindows) return -1;
    locals.emplace_back();
  }
  DebugLocalWindow& local = locals[slot];
  int32_t id = 0;
  if (ParseWhole(answer, id)) {
    local.id = id;
    // An id was given, so the name is set to a placeholder that no object name matches.
    local.name = "##########";
  } else {
    local.id = -1;
    local.name = answer;
  }
  local.made = true;
  local.caption = "Local Variables for " + answer;
  local.visible = true;
  UpdateDebugWindows();
  return static_cast<int>(slot);
}

bool SaveDebugText(const std::string& text, const std::string& file) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out << text;
  out.close();
  return !out.fail();
}

}  // namespace hearth
