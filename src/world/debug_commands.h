#pragma once
// The debug window's state and commands, as plain functions: the window on screen (in
// the runner) only draws this state and calls these. Running, pausing, single steps,
// restarting and ending the game; watch expressions evaluated after every step; code
// typed in and run; the room speed; and the information windows' texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hearth {

struct DebugInfoWindow {
  std::string caption;
  std::string text;  // lines end in CR LF
  bool made = false;
  bool visible = false;
};

struct DebugLocalWindow : DebugInfoWindow {
  int32_t id = -1;   // -1 when an object name was given
  std::string name;  // "##########" when an id was given, which no object name matches
};

struct DebugWatch {
  std::string expression;
  std::string value;
};

inline constexpr size_t kMaxLocalWindows = 100;

struct DebugSession {
  // Debug mode: the debug window exists and is shown (headless, it exists unseen).
  bool shown = false;
  std::vector<DebugWatch> watches;
  // The status bar: frames per second, instances, the instance under the mouse.
  std::string fpsText, instancesText, mouseText;
  DebugInfoWindow global, instances, messages;
  std::vector<DebugLocalWindow> locals;
  std::string lastCode;  // what Execute Code offers next
};

DebugSession& Debug();

// Shown before the game starts in debug mode.
void ShowDebugSession();
bool DebugSessionShown();

// Refreshes the status bar, the watch values and the visible information windows;
// nothing while the debug window is not shown.
void UpdateDebugWindows();
// The mouse panel alone, kept current while the game is paused.
void UpdateDebugMousePanel();
// After every step in debug mode: UpdateDebugWindows, then the window on screen, if any.
void DebugAfterStep();
// The window on screen draws itself after each step; none in headless runs.
void SetDebugView(void (*view)());

// "show_debug_message": the text and an empty line go to the messages window (made,
// not shown, on first use) when the debug window exists.
void PostDebugText(std::string_view text);
// What "show_debug_message" does in this runner: the text is printed on standard output
// as in every run, and posted to the messages window.
void DebugMessage(std::string_view text);

// Game control. Each does nothing when the game is not in the state it needs.
struct DebugCommandStates {
  bool run = false, pause = false, step = false, restart = false, stop = false;
};
DebugCommandStates DebugEnabledCommands();
void DebugRun();      // running and paused: continue until paused again or ended
void DebugPause();    // running and not paused: the loop returns after this step
void DebugStep();     // running and paused: a single step
void DebugRestart();  // running: restart (carried out at once when paused)
void DebugStop();     // running: the game ends (also closing the debug window)

// The watch list; rows count from 0 and the row after the last is the empty one.
void WatchAdd(const std::string& expression);  // an empty text adds nothing
void WatchChange(size_t row, const std::string& expression);
void WatchDelete(size_t row);
void WatchClear();
// Every line of the file (empty ones too) is added after the existing expressions;
// false when the file cannot be read.
bool WatchLoad(const std::string& file);
// The expressions, one a line; false when the file cannot be written.
bool WatchSave(const std::string& file);

// Runs the code with a temporary instance as self and other; remembers it for the next
// time. False only when it does not compile (run-time errors are silent).
bool DebugExecuteCode(const std::string& code);
// A whole number becomes the room's speed; anything else changes nothing (false).
bool DebugSetSpeed(const std::string& answer);
std::string DebugCurrentSpeedText();

void DebugShowGlobal();
void DebugShowInstances();
void DebugShowMessages();
// An instance id or an object name; the index of the local window used, or -1 when
// all 100 are open.
int DebugShowLocal(const std::string& answer);

// The lines of an information window's text, written as a text file.
bool SaveDebugText(const std::string& text, const std::string& file);

}  // namespace hearth
