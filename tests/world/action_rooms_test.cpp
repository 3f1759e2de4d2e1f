/*
 * Tests the room-change and game-request actions on three rooms, then alarms, time lines, sleep
 * and missing sounds on an instance. ActionRoomTest builds the rooms on the loop fixture. Its
 * StandIn makes one room current and clears the request, error state and reports. Its Act calls
 * the registered function by name with no instance. Each case checks the game's room request and
 * transition fields and the reports. ActionTimeTest reuses the instance-based ActionTest fixture.
 */
#include <chrono>

#include "action_fixture.h"
#include "loop_fixture.h"
#include "world/current_room.h"

namespace hearth::test {
namespace {

// Three rooms in the order; the test stands in one of them.
class ActionRoomTest : public LoopTest {
 protected:
  void SetUp() override {
    LoopTest::SetUp();
    for (int i = 0; i < 3; ++i) NewRoom({});
  }
  // The current room is unset before the base teardown, so no later test starts inside one of
  // these rooms.
  void TearDown() override {
    SetCurrentRoom(nullptr, -1);
    LoopTest::TearDown();
  }
  void StandIn(int32_t index) {
    SetCurrentRoom(Rooms().rooms.Get(index), index);
    Game().NewRoomRequest = kNoRequest;
    GetErrorState() = ErrorState{};  // a fatal error is shown once per game
    reports.clear();
  }
  static RValue Act(const std::string& function, const std::vector<RValue>& args) {
    return CallRegistered(function, args);
  }
};

// Room numbers follow the room order 0, 1, 2. Next from 1 requests 2; previous from 1 requests 0.
// Moving past either end, or to room 9, requests an end after error with one fatal report, and the
// transition is not checked.
TEST_F(ActionRoomTest, RoomChangesAndTheirFatalErrors) {
  const struct {
    int32_t room;
    const char* function;
    std::vector<RValue> args;
    int32_t request;
    int32_t transition;  // -1: not changed
    const char* error;
  } cases[] = {
      {1, "action_next_room", {3}, 2, 3, ""},
      {1, "action_previous_room", {4}, 0, 4, ""},
      {2, "action_another_room", {0, 5}, 0, 5, ""},
      {2, "action_current_room", {6}, 2, 6, ""},
      {2, "action_next_room", {1}, kRequestEndAfterError, -1, "Moving to next room after the last room."},
      {0, "action_previous_room", {1}, kRequestEndAfterError, -1, "Moving to previous room before the first room."},
      {0, "action_another_room", {9, 0}, kRequestEndAfterError, -1, "Unexisting room number: 9"},
  };
  for (const auto& c : cases) {
    StandIn(c.room);
    // -1 beforehand makes it visible whether the action set the transition.
    Game().TransitionKind = -1;
    Act(c.function, c.args);
    EXPECT_EQ(Game().NewRoomRequest, c.request) << c.function << " in room " << c.room;
    if (c.transition >= 0) {
      EXPECT_EQ(Game().TransitionKind, c.transition) << c.function;
    }
    if (*c.error) {
      ASSERT_EQ(reports.size(), 1u) << c.function;
      EXPECT_NE(reports[0].find(c.error), std::string::npos) << reports[0];
    } else {
      EXPECT_TRUE(reports.empty()) << c.function << ": " << reports[0];
    }
  }
}

// Room 0 has no previous room and room 2 has no next one; room 1 has both.
TEST_F(ActionRoomTest, QuestionsAboutNeighbours) {
  const struct {
    int32_t room;
    double previous, next;
  } cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 1, 0}};
  for (const auto& c : cases) {
    StandIn(c.room);
    EXPECT_EQ(Act("action_if_previous_room", {}).real, c.previous) << c.room;
    EXPECT_EQ(Act("action_if_next_room", {}).real, c.next) << c.room;
  }
}

TEST_F(ActionRoomTest, GameRequests) {
  StandIn(0);
  // Each call overwrites the previous request; the load request also keeps the file name to load.
  Act("action_end_game", {});
  EXPECT_EQ(Game().NewRoomRequest, kRequestEndGame);
  Act("action_restart_game", {});
  EXPECT_EQ(Game().NewRoomRequest, kRequestRestart);
  Act("action_load_game", {"slot1.sav"});
  EXPECT_EQ(Game().NewRoomRequest, kRequestLoad);
  EXPECT_EQ(Game().pendingLoadName, "slot1.sav");
}

using ActionTimeTest = ActionTest;

// Relative on a switched-off (-1) alarm gives the plain value. On 0 it gives 0 + 5. On 10 with -3
// it gives 7. Values round half to even: 2.5 gives 2, 3.5 gives 4. Alarm numbers out of range set
// nothing. 2147483000 + 1e12 stops at 2147483647.
TEST_F(ActionTimeTest, AlarmsAbsoluteAndRelative) {
  const struct {
    int32_t before;
    double value;
    int32_t alarm;
    bool relative;
    int32_t after;
  } cases[] = {
      {-1, 5, 3, false, 5},   {10, 5, 3, false, 5},   {10, 5, 3, true, 15},
      {-1, 5, 3, true, 5},    // a switched-off alarm gets the plain value
      {0, 5, 3, true, 5},     {10, -3, 3, true, 7},   {-1, 2.5, 3, false, 2},  // halves to even
      {-1, 3.5, 11, false, 4}, {-1, 5, 12, false, -1}, {-1, 5, -1, false, -1},
      {2147483000, 1e12, 0, true, 2147483647},  // no wrap-around into a negative count
  };
  CInstance* inst = AddInstance(NewObject(), 0, 0);
  for (const auto& c : cases) {
    // Every alarm is switched off first, then only the target preset, so the loop below can catch
    // an action that touched the wrong alarm.
    inst->alarm.fill(-1);
    if (c.alarm >= 0 && c.alarm < kAlarmCount) inst->SetAlarm(c.alarm, c.before);
    Act(inst, "action_set_alarm", {c.value, c.alarm}, c.relative);
    // For alarm numbers out of range nothing is read, and -1 is expected.
    const int32_t shown = c.alarm >= 0 && c.alarm < kAlarmCount ? inst->GetAlarm(c.alarm) : -1;
    EXPECT_EQ(shown, c.after) << "alarm " << c.alarm << " from " << c.before << " value " << c.value
                              << (c.relative ? " relative" : "");
    for (int a = 0; a < kAlarmCount; ++a) {
      if (a != c.alarm) {
        EXPECT_EQ(inst->GetAlarm(a), -1) << a;
      }
    }
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionTimeTest, TimeLinesAndSleep) {
  CInstance* inst = AddInstance(NewObject(), 0, 0);
  // The results match half-to-even rounding: 2.5 gives 2, 10.5 gives 10, 10 + 4.6 gives 15, and
  // 4.6 gives 5.
  Act(inst, "action_set_timeline", {2.5, 10.5});
  EXPECT_EQ(inst->timeline_index, 2);
  EXPECT_EQ(inst->timeline_position, 10);
  Act(inst, "action_set_timeline_position", {4.6}, true);
  EXPECT_EQ(inst->timeline_position, 15);
  Act(inst, "action_set_timeline_position", {4.6});
  EXPECT_EQ(inst->timeline_position, 5);

  const auto start = std::chrono::steady_clock::now();
  Act(inst, "action_sleep", {30, 0});
  // Asking for 30 ms but accepting 25 leaves room for timer coarseness.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(25));
  Act(inst, "action_sleep", {-5, 0});  // nothing to wait for
}

// Sound 40 and sound -1 do not exist. Playing or stopping them returns 0 with one report, while
// asking about them returns 0 silently.
TEST_F(ActionTimeTest, SoundsThatDoNotExist) {
  CInstance* inst = AddInstance(NewObject(), 0, 0);
  const struct {
    const char* function;
    std::vector<RValue> args;
    const char* error;
  } cases[] = {
      {"action_sound", {40, 0}, "Trying to play non-existing sound."},
      {"action_sound", {-1, 1}, "Trying to play non-existing sound."},
      {"action_end_sound", {40, 0}, "Trying to stop non-existing sound."},
      {"action_if_sound", {40}, ""},  // answers 0 without an error
  };
  for (const auto& c : cases) {
    reports.clear();
    EXPECT_EQ(Act(inst, c.function, c.args).real, 0) << c.function;
    if (*c.error) {
      ASSERT_EQ(reports.size(), 1u) << c.function;
      EXPECT_NE(reports[0].find(c.error), std::string::npos) << reports[0];
    } else {
      EXPECT_TRUE(reports.empty()) << c.function;
    }
  }
}

}  // namespace
}  // namespace hearth::test
