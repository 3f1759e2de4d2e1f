/*
 * Implements the actions for sounds, room changes, alarms, pauses and time lines, and registers
 * them under the "action" group. Each sound action first asks sound_exists through a
 * NamedFunction, so a missing sound never reaches the playing functions. Room actions read
 * CurrentRoomIndex and hand the target to the room change requests. Alarm and time-line actions
 * change the calling instance and do nothing without one.
 */
#include "world/function_action_rooms.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "code/builtin.h"
#include "code/error_report.h"
#include "world/action_support.h"
#include "world/current_room.h"
#include "world/instance_lists.h"
#include "world/main_loop.h"
#include "world/named_function.h"
#include "world/room.h"
#include "world/room_runtime.h"

namespace hearth {

namespace {

bool SoundExists(int32_t sound) {
  static NamedFunction exists("sound_exists");
  // A result of 0.5 or more counts as true.
  return exists.Call({sound}).real >= 0.5;
}

void PlaySound(int32_t sound, bool loop) {
  static NamedFunction play("sound_play");
  static NamedFunction playLooping("sound_loop");
  // A missing sound reports a run error instead of being passed on.
  if (!SoundExists(sound)) {
    ReportRunError("Trying to play non-existing sound.", false);
    return;
  }
  (loop ? playLooping : play).Call({sound});
}

// The second argument is accepted but not used.
void StopSound(int32_t sound, const RValue&) {
  static NamedFunction stop("sound_stop");
  if (!SoundExists(sound)) {
    ReportRunError("Trying to stop non-existing sound.", false);
    return;
  }
  stop.Call({sound});
}

bool SoundPlaying(int32_t sound) {
  static NamedFunction playing("sound_isplaying");
  // The short circuit keeps sound_isplaying from being called for a missing sound. No error is
  // reported here.
  return SoundExists(sound) && playing.Call({sound}).real >= 0.5;
}

// The fatal error of a missing neighbour comes from the room change request itself.
void PreviousRoom(int32_t transition) {
  // A negative answer means there is no previous room. Then the plain request is made, without the
  // transition.
  const int32_t previous = RoomPrevious(CurrentRoomIndex());
  if (previous < 0) {
    RequestPreviousRoom();
  } else {
    RequestRoom(previous, transition);
  }
}

void NextRoom(int32_t transition) {
  // Mirrors PreviousRoom: without a next room the plain request is made.
  const int32_t next = RoomNext(CurrentRoomIndex());
  if (next < 0) {
    RequestNextRoom();
  } else {
    RequestRoom(next, transition);
  }
}

// A switched-off alarm (below 0) is set to the plain value even by a relative action.
void SetAlarm(Self self, int32_t value, int32_t alarm) {
  // Alarm indices outside 0 to kAlarmCount-1 are ignored.
  if (!self.instance || alarm < 0 || alarm >= kAlarmCount) return;
  const int64_t current = self.instance->GetAlarm(alarm);
  // Computed in 64 bits, so current + value cannot overflow before the clamp. For example, 10 plus
  // 5 relative gives 15, while an alarm at -1 plus 5 relative gives 5.
  const int64_t steps = ActionRelative() && current >= 0 ? current + value : value;
  self.instance->SetAlarm(alarm, static_cast<int32_t>(std::clamp<int64_t>(steps, INT32_MIN, INT32_MAX)));
}

void Sleep(int64_t milliseconds, bool redraw) {
  static NamedFunction screenRedraw("screen_redraw");
  // The redraw happens before the wait starts.
  if (redraw) screenRedraw.Call({});
  constexpr int64_t kLongest = std::numeric_limits<int64_t>::max() / 1000;
  // Negative times wait 0. The upper bound is chosen so that multiplying by 1000 cannot overflow
  // int64.
  WaitWithWindowAlive(std::clamp<int64_t>(milliseconds, 0, kLongest) * 1000);
}

}  // namespace

void RegisterActionRoomFunctions() {
  RegisterFunctions("action", {
      Builtin<&PlaySound>("action_sound"),
      Builtin<&StopSound>("action_end_sound"),
      Builtin<&SoundPlaying>("action_if_sound"),
      Builtin("action_another_room", [](int32_t room, int32_t transition) { RequestRoom(room, transition); }),
      Builtin("action_current_room", [](int32_t transition) { RequestRoom(CurrentRoomIndex(), transition); }),
      Builtin<&PreviousRoom>("action_previous_room"),
      Builtin<&NextRoom>("action_next_room"),
      Builtin("action_if_previous_room", [] { return CurrentRoomIndex() != FirstRoom(); }),
      Builtin("action_if_next_room", [] { return CurrentRoomIndex() != LastRoom(); }),
      Builtin<&SetAlarm>("action_set_alarm"),
      Builtin<&Sleep>("action_sleep"),
      Builtin("action_set_timeline",
              [](Self self, int32_t timeline, int32_t position) {
                if (!self.instance) return;
                self.instance->timeline_index = timeline;
                self.instance->timeline_position = position;
                // Called after both time-line fields are set.
                NoteStepWork(*self.instance);
              }),
      Builtin("action_set_timeline_position",
              [](Self self, int32_t position) {
                if (!self.instance) return;
                // RelativeValue decides between adding position and replacing the current value.
                self.instance->timeline_position = RelativeValue(self.instance->timeline_position, position);
              }),
  });
}

}  // namespace hearth
