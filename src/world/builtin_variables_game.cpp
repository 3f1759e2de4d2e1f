// The global variables of the game as a whole: room changes, score, lives and health,
// the program's directories, input, the caption, the clock and the running event.
// They ignore the instance they are given.

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "code/date_time.h"
#include "code/event_context.h"
#include "graphics/window.h"
#include "base/runner_state.h"
#include "base/temp_directory.h"
#include "world/action_list.h"
#include "world/builtin_variables_support.h"
#include "world/builtin_variables_world.h"
#include "world/current_room.h"
#include "world/event_dispatch.h"
#include "world/event_names.h"
#include "world/game_state.h"
#include "world/input_state.h"
#include "world/room.h"
#include "world/room_runtime.h"

namespace hearth {

using namespace builtin_vars;

namespace {

// Event numbers within ev_other that SetLives and SetHealth raise for every instance when the
// value runs out.
constexpr int32_t kNoMoreLivesEvent = 6;
constexpr int32_t kNoMoreHealthEvent = 9;

// A global value read and written as its kind says.
template <auto Value>
bool GetValue(CInstance*, int32_t, RValue& out) {
  // Value is a function that returns a reference, such as Score(), so each read calls it and sees
  // the GameState field as it is now.
  Put(out, Value());
  return true;
}

template <auto Value>
bool SetValue(CInstance*, int32_t, const RValue& value) {
  // Take writes straight into the reference Value() returns, so the assignment changes the
  // GameState field with no further side effects.
  Take(Value(), value);
  return true;
}

// The shared end of the string getters (directories, captions, keyboard string); it always
// succeeds.
bool GetString(const std::string& text, RValue& out) {
  out.SetString(RString(text));
  return true;
}

// ---- room changes ----

bool GetRoom(CInstance*, int32_t, RValue& out) {
  out.SetReal(CurrentRoomIndex());
  return true;
}

// The change is only asked for here; the main loop makes it after the step.
bool SetRoom(CInstance*, int32_t, const RValue& value) {
  // The transition kind in effect at the moment of the assignment goes with the request, and the
  // room number is first turned into an integer by ToInteger.
  RequestRoom(ToInteger(value), Game().TransitionKind);
  return true;
}

bool GetRoomFirst(CInstance*, int32_t, RValue& out) {
  out.SetReal(FirstRoom());
  return true;
}

bool GetRoomLast(CInstance*, int32_t, RValue& out) {
  out.SetReal(LastRoom());
  return true;
}

// A reference accessor, so that GetValue and SetValue can serve transition_kind without getters of
// its own; any integer is stored unchecked.
int32_t& TransitionKind() { return Game().TransitionKind; }

bool GetTransitionSteps(CInstance*, int32_t, RValue& out) {
  out.SetReal(Game().TransitionSteps);
  return true;
}

bool SetTransitionSteps(CInstance*, int32_t, const RValue& value) {
  const int32_t steps = ToInteger(value);
  // Fewer than one step is raised to one: 0 or -5 store 1, and 3 stays 3.
  Game().TransitionSteps = steps < 1 ? 1 : steps;
  return true;
}

// ---- score, lives and health ----

int32_t& Score() { return Game().Score; }

bool GetLives(CInstance*, int32_t, RValue& out) {
  out.SetReal(Game().Lives);
  return true;
}

bool SetLives(CInstance*, int32_t, const RValue& value) {
  // The event fires only when lives cross from positive to zero or below: 1 to 0 raises it, but 0
  // to -1 and 0 to 0 do not. The new value is stored first, so the handlers read it.
  const int32_t before = Game().Lives;
  Game().Lives = ToInteger(value);
  if (before > 0 && Game().Lives <= 0) PerformEventForAll(ev_other, kNoMoreLivesEvent);
  return true;
}

bool GetHealth(CInstance*, int32_t, RValue& out) {
  out.SetReal(Game().Health);
  return true;
}

bool SetHealth(CInstance*, int32_t, const RValue& value) {
  const double before = Game().Health;
  // The real part is stored unconverted. The test !(Health > 0) also counts NaN as run out: 10 to
  // 0 raises the event, and 0 to 5 does not.
  Game().Health = value.real;
  if (before > 0 && !(Game().Health > 0)) PerformEventForAll(ev_other, kNoMoreHealthEvent);
  return true;
}

// ---- the program ----

bool GetGameId(CInstance*, int32_t, RValue& out) {
  out.SetReal(Runner().GameId);
  return true;
}

bool GetWorkingDirectory(CInstance*, int32_t, RValue& out) {
  // The error_code overload does not throw; on failure current_path returns an empty path, so the
  // variable reads as an empty string.
  std::error_code error;
  return GetString(std::filesystem::current_path(error).string(), out);
}

bool GetTempDirectory(CInstance*, int32_t, RValue& out) { return GetString(TempDirectory(), out); }

std::string ProgramFile() {
  // A program path given in the options wins; otherwise the path comes from the /proc/self/exe
  // link.
  const std::string& path = Runner().options.programPath;
  if (!path.empty()) return path;
  char self[4096];
  // readlink writes no terminating NUL, so the string is built from the returned length. One byte
  // of the buffer is held back, so at most 4095 bytes are read. A failure (-1) or an empty result
  // gives an empty string.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  return n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
}

bool GetProgramDirectory(CInstance*, int32_t, RValue& out) {
  // Trailing separators are stripped: "/opt/game/run" gives "/opt/game", while "/run" gives "/"
  // and then "". An empty program path stays empty.
  std::string dir = std::filesystem::path(ProgramFile()).parent_path().string();
  while (!dir.empty() && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return GetString(dir, out);
}

// ---- input ----

bool GetMouseX(CInstance*, int32_t, RValue& out) {
  out.SetReal(MouseRoomX());
  return true;
}

bool GetMouseY(CInstance*, int32_t, RValue& out) {
  out.SetReal(MouseRoomY());
  return true;
}

// Values outside the range of keys or buttons are ignored.
template <int32_t InputState::*Field, int32_t Low, int32_t High>
bool SetInputCode(CInstance*, int32_t, const RValue& value) {
  // Bounds are inclusive. A value outside them is dropped, yet the assignment still succeeds: for
  // mouse_button (1 to 3), 2 is stored and 0 is ignored.
  const int32_t code = ToInteger(value);
  if (code >= Low && code <= High) Input().*Field = code;
  return true;
}

template <int32_t InputState::*Field>
bool GetInputCode(CInstance*, int32_t, RValue& out) {
  out.SetReal(Input().*Field);
  return true;
}

bool GetLastChar(CInstance*, int32_t, RValue& out) {
  // The stored code is narrowed to one char, so the result is always a one-character string, even
  // when the code is 0.
  const char c = static_cast<char>(Input().keyboard_lastchar);
  out.SetString(RString(std::string_view(&c, 1)));
  return true;
}

bool SetLastChar(CInstance*, int32_t, const RValue& value) {
  // Only the first byte of the assigned text is kept; an empty string leaves the last character
  // unchanged.
  const std::string_view text = value.string.view();
  if (!text.empty()) Input().keyboard_lastchar = static_cast<uint8_t>(text[0]);
  return true;
}

bool GetKeyboardString(CInstance*, int32_t, RValue& out) { return GetString(Input().keyboard_string, out); }

bool SetKeyboardString(CInstance*, int32_t, const RValue& value) {
  Input().keyboard_string = value.string.str();
  return true;
}

// A reference accessor for GetValue and SetValue, with no range check on the sprite index.
int32_t& CursorSprite() { return Game().CursorSprite; }

// ---- the caption ----

bool& ShowScore() { return Game().ShowScore; }
bool& ShowLives() { return Game().ShowLives; }
bool& ShowHealth() { return Game().ShowHealth; }

// Once the game has asked for the score, it shows even while it is 0.
bool SetShowScore(CInstance*, int32_t, const RValue& value) {
  Game().ShowScore = ToBoolean(value);
  Game().ScoreCaptionSet = true;
  return true;
}

// Field is a pointer to one of GameState's string members, so one template serves caption_score,
// caption_lives and caption_health.
template <std::string GameState::*Field>
bool GetCaption(CInstance*, int32_t, RValue& out) {
  return GetString(Game().*Field, out);
}

template <std::string GameState::*Field>
bool SetCaption(CInstance*, int32_t, const RValue& value) {
  Game().*Field = value.string.str();
  return true;
}

// ---- time ----

bool GetFps(CInstance*, int32_t, RValue& out) {
  out.SetReal(Game().Fps);
  return true;
}

bool GetCurrentTime(CInstance*, int32_t, RValue& out) {
  timespec now{};
  // CLOCK_BOOTTIME counts from boot, including time spent suspended, so this is milliseconds since
  // boot and not the time of day. The nanoseconds are truncated: 12 s and 345678901 ns give 12345.
  clock_gettime(CLOCK_BOOTTIME, &now);
  out.SetReal(static_cast<double>(static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000));
  return true;
}

// Today's date, read a little after midnight so that the day is never the one before.
std::chrono::year_month_day Today() { return DecodeDateTime(std::floor(CurrentDateTime()) + 0.01).date; }

bool GetYear(CInstance*, int32_t, RValue& out) {
  // The chrono year converts to int, while month and day convert to unsigned, each giving the
  // plain number (a month of 3 reads 3).
  out.SetReal(static_cast<int>(Today().year()));
  return true;
}

bool GetMonth(CInstance*, int32_t, RValue& out) {
  out.SetReal(static_cast<unsigned>(Today().month()));
  return true;
}

bool GetDay(CInstance*, int32_t, RValue& out) {
  out.SetReal(static_cast<unsigned>(Today().day()));
  return true;
}

// 1 for Sunday to 7 for Saturday.
bool GetWeekday(CInstance*, int32_t, RValue& out) {
  // c_encoding gives 0 for Sunday through 6 for Saturday; adding 1 gives the 1 to 7 range.
  const std::chrono::weekday day{std::chrono::sys_days(Today())};
  out.SetReal(day.c_encoding() + 1);
  return true;
}

// Each call decodes the clock anew, so hour, minute and second are read at slightly different
// moments.
int64_t MillisecondOfDay() { return DecodeDateTime(CurrentDateTime()).millisecond; }

bool GetHour(CInstance*, int32_t, RValue& out) {
  // For 13:05:30 the millisecond of day is 47130000: /3600000 gives hour 13, /60000 % 60 gives
  // minute 5, and /1000 % 60 gives second 30.
  out.SetReal(static_cast<double>(MillisecondOfDay() / 3600000));
  return true;
}

bool GetMinute(CInstance*, int32_t, RValue& out) {
  out.SetReal(static_cast<double>(MillisecondOfDay() / 60000 % 60));
  return true;
}

bool GetSecond(CInstance*, int32_t, RValue& out) {
  out.SetReal(static_cast<double>(MillisecondOfDay() / 1000 % 60));
  return true;
}

// ---- the running event ----

template <int32_t EventContext::*Field>
bool GetEventField(CInstance*, int32_t, RValue& out) {
  // Field chooses which integer of the current event context is read: event type, number, object
  // or action index.
  out.SetReal(CurrentEventContext().*Field);
  return true;
}

bool GetArgumentRelative(CInstance*, int32_t, RValue& out) {
  // Reads 1 while WithActionRelative has set the flag for a relative function action, and 0
  // otherwise.
  out.SetReal(ActionRelative() ? 1 : 0);
  return true;
}

bool GetSecureMode(CInstance*, int32_t, RValue& out) {
  out.SetReal(Runner().SecureMode ? 1 : 0);
  return true;
}

}  // namespace

// Registered with a getter only, so the variable cannot be assigned.
void RegisterArgumentRelativeVariable() { Register("argument_relative", &GetArgumentRelative); }

void RegisterRoomChangeVariables() {
  Register("room", &GetRoom, &SetRoom);
  Register("room_first", &GetRoomFirst);
  Register("room_last", &GetRoomLast);
  // transition_kind is stored through its reference accessor with no check, unlike
  // transition_steps, which has a floor of 1.
  Register("transition_kind", &GetValue<&TransitionKind>, &SetValue<&TransitionKind>);
  Register("transition_steps", &GetTransitionSteps, &SetTransitionSteps);
}

void RegisterScoreVariables() {
  Register("score", &GetValue<&Score>, &SetValue<&Score>);
  Register("lives", &GetLives, &SetLives);
  Register("health", &GetHealth, &SetHealth);
}

void RegisterProgramVariables() {
  Register("game_id", &GetGameId);
  Register("working_directory", &GetWorkingDirectory);
  Register("temp_directory", &GetTempDirectory);
  Register("program_directory", &GetProgramDirectory);
}

void RegisterInputVariables() {
  Register("mouse_x", &GetMouseX);
  Register("mouse_y", &GetMouseY);
  // Mouse buttons accept codes 1 to 3, and keys accept 0 to 255; anything else leaves the input
  // state unchanged.
  Register("mouse_button", &GetInputCode<&InputState::mouse_button>,
           &SetInputCode<&InputState::mouse_button, 1, 3>);
  Register("mouse_lastbutton", &GetInputCode<&InputState::mouse_lastbutton>,
           &SetInputCode<&InputState::mouse_lastbutton, 1, 3>);
  Register("keyboard_key", &GetInputCode<&InputState::keyboard_key>,
           &SetInputCode<&InputState::keyboard_key, 0, 255>);
  Register("keyboard_lastkey", &GetInputCode<&InputState::keyboard_lastkey>,
           &SetInputCode<&InputState::keyboard_lastkey, 0, 255>);
  Register("keyboard_lastchar", &GetLastChar, &SetLastChar);
  Register("keyboard_string", &GetKeyboardString, &SetKeyboardString);
  Register("cursor_sprite", &GetValue<&CursorSprite>, &SetValue<&CursorSprite>);
}

void RegisterCaptionVariables() {
  // Only show_score has its own setter, which also records that the score display was set; lives
  // and health are stored plainly.
  Register("show_score", &GetValue<&ShowScore>, &SetShowScore);
  Register("show_lives", &GetValue<&ShowLives>, &SetValue<&ShowLives>);
  Register("show_health", &GetValue<&ShowHealth>, &SetValue<&ShowHealth>);
  Register("caption_score", &GetCaption<&GameState::CaptionScore>, &SetCaption<&GameState::CaptionScore>);
  Register("caption_lives", &GetCaption<&GameState::CaptionLives>, &SetCaption<&GameState::CaptionLives>);
  Register("caption_health", &GetCaption<&GameState::CaptionHealth>, &SetCaption<&GameState::CaptionHealth>);
}

void RegisterTimeVariables() {
  Register("fps", &GetFps);
  Register("current_time", &GetCurrentTime);
  Register("current_year", &GetYear);
  Register("current_month", &GetMonth);
  Register("current_day", &GetDay);
  Register("current_weekday", &GetWeekday);
  Register("current_hour", &GetHour);
  Register("current_minute", &GetMinute);
  Register("current_second", &GetSecond);
}

void RegisterEventVariables() {
  Register("event_type", &GetEventField<&EventContext::eventType>);
  Register("event_number", &GetEventField<&EventContext::eventNumber>);
  Register("event_object", &GetEventField<&EventContext::objectIndex>);
  Register("event_action", &GetEventField<&EventContext::actionIndex>);
}

void RegisterSecureModeVariable() { Register("secure_mode", &GetSecureMode); }

}  // namespace hearth
