/*
 * Checks the main loop by building small games with LoopTest, running them headless for a given
 * number of steps and comparing the words their events log. The tests cover event order within a
 * step, alarms and time lines, room changes and restarts, persistent rooms and instances, and
 * errors that end the game. They also check how room builtins treat NaN and numbers outside the
 * integers; StepPeriod is checked on its own.
 */
#include <algorithm>
#include <cmath>
#include <cstring>

#include "loop_fixture.h"
#include "world/event_names.h"
#include "world/game_state.h"

namespace hearth {
namespace {

using test::LoopTest;

// The ev_other sub-event numbers used by these tests.
constexpr int kOutside = 0, kBoundary = 1, kGameStart = 2, kGameEnd = 3, kRoomStart = 4, kRoomEnd = 5,
              kAnimationEnd = 7;

TEST_F(LoopTest, StepRunsEveryPhaseInOrder) {
  const int32_t o = NewObject();
  const int32_t tl = AddTimeLine();
  TimeLines().Get(tl)->AddMoment(0);
  TimeLines().Get(tl)->AddMoment(1);
  TimeLines().Get(tl)->MomentEvent(0)->actions = {LogAction("t0")};
  TimeLines().Get(tl)->MomentEvent(1)->actions = {LogAction("t1")};
  ASSERT_TRUE(PrepareTimeLineActions());
  SetEvent(o, ev_create, 0,
           {Code("test_log('create'); test_alarm(0, 1); test_timeline(" + std::to_string(tl) + ", 1);")});
  SetEvent(o, ev_step, 1, {LogAction("begin")});
  SetEvent(o, ev_alarm, 0, {LogAction("alarm")});
  SetEvent(o, ev_step, 0, {LogAction("step")});
  SetEvent(o, ev_other, kOutside, {LogAction("outside")});
  SetEvent(o, ev_other, kBoundary, {LogAction("boundary")});
  SetEvent(o, ev_step, 2, {LogAction("end")});
  // Without a sprite, every step ends an animation.
  SetEvent(o, ev_other, kAnimationEnd, {LogAction("anim")});
  SetEvent(o, ev_other, kGameStart, {LogAction("gamestart")});
  SetEvent(o, ev_other, kRoomStart, {LogAction("roomstart")});
  SetEvent(o, ev_other, kRoomEnd, {LogAction("roomend")});
  SetEvent(o, ev_other, kGameEnd, {LogAction("gameend")});
  NewRoom({Placed(o, 100001, "", -10, -10)}, "test_log('roomcode');");

  // The create event runs before game start, then the room creation code, then room start. In each
  // step the order is begin step, time line, alarms, step, outside, boundary, end step and
  // animation end. The alarm set to 1 fires only in the first step, and after the last step come
  // room end and then game end.
  EXPECT_EQ(Play(2),
            "create gamestart roomcode roomstart "
            "begin t0 alarm step outside boundary end anim "
            "begin t1 step outside boundary end anim "
            "roomend gameend");
  EXPECT_EQ(Game().StepCounter, 2);
  EXPECT_FALSE(Runner().GameRunning);
  EXPECT_EQ(CurrentRoom(), nullptr);
}

TEST_F(LoopTest, AlarmsCountDownOnlyForObjectsWithTheEvent) {
  const int32_t o = NewObject();
  SetEvent(o, ev_create, 0, {Code("test_alarm(0, 0); test_alarm(1, 1); test_alarm(2, 3);")});
  SetEvent(o, ev_step, 1, {LogAction("|")});
  SetEvent(o, ev_alarm, 0, {LogAction("a0")});
  SetEvent(o, ev_alarm, 1, {LogAction("a1")});
  // Alarm 2 re-arms itself: it fires every third step.
  SetEvent(o, ev_alarm, 2, {Code("test_log('a2'); test_alarm(2, 3);")});
  NewRoom({Placed(o, 100001)});
  // Alarm 0, set to 0, never fires; alarm 1 fires in step 1; alarm 2 fires in steps 3 and 6. Each
  // fires after that step's begin step event.
  EXPECT_EQ(Play(7), "| a1 | | a2 | | | a2 |");
}

TEST_F(LoopTest, RoomChangeStopsThePhaseAndTheStep) {
  const int32_t o = NewObject();
  const int32_t other = NewObject();
  SetEvent(o, ev_step, 0, {Code("test_log('step' + string(test_id())); if (test_id() == 100001) room_goto_next();")});
  SetEvent(other, ev_step, 0, {LogAction("other")});
  SetEvent(o, ev_step, 2, {LogAction("end")});
  SetEvent(o, ev_other, kRoomEnd, {Code("test_log('leave' + string(test_id()));")});
  SetEvent(o, ev_create, 0, {Code("test_log('create' + string(test_id()));")});
  NewRoom({Placed(o, 100001), Placed(o, 100002), Placed(other, 100003)});
  NewRoom({Placed(o, 100010)});
  // The second instance and the other object get no step event, no end step runs, and
  // the new room starts before the next step.
  EXPECT_EQ(Play(2),
            "create100001 create100002 step100001 leave100001 leave100002 create100010 step100010 end leave100010");
}

TEST_F(LoopTest, RoomAndGameEventsAcrossRooms) {
  const int32_t o = NewObject();
  SetEvent(o, ev_other, kGameStart, {Code("test_log('gs' + string(test_id()));")});
  SetEvent(o, ev_other, kRoomStart, {Code("test_log('rs' + string(test_id()));")});
  SetEvent(o, ev_other, kRoomEnd, {Code("test_log('re' + string(test_id()));")});
  SetEvent(o, ev_other, kGameEnd, {Code("test_log('ge' + string(test_id()));")});
  // Requests made by the room end event are lost; even at the end of the game they keep
  // no game end event from running.
  SetEvent(o, ev_step, 0, {Code("if (test_id() == 100001) room_goto_next();")});
  const int32_t first = NewRoom({Placed(o, 100001)});
  NewRoom({Placed(o, 100002)});
  // The room_goto action is appended to the existing room end event once the first room's index is
  // known, and it is prepared by hand.
  GetOrCreateEvent(o, ev_other, kRoomEnd)->actions.push_back(Code("room_goto(" + std::to_string(first) + ");"));
  ASSERT_TRUE(PrepareAction(GetOrCreateEvent(o, ev_other, kRoomEnd)->actions.back()));
  // Only 100001 saw game start, and step 1 moves to the second room. The room_goto in 100002's
  // room end event at the end of the game neither changes the room nor stops ge100002.
  EXPECT_EQ(Play(3), "gs100001 rs100001 re100001 rs100002 re100002 ge100002");
}

// Room numbers beyond the integers name no room; NaN names room 0.
TEST_F(LoopTest, RoomNumbersBeyondTheIntegers) {
  ASSERT_EQ(NewRoom({}), 0);
  NewRoom({});
  const double nan = std::nan("");
  // NaN is room 0, so the next room is 1 and the one before is -1. 1e10 saturates to 2147483647,
  // and no room follows it.
  EXPECT_EQ(Invoke(nullptr, "room_next", {nan}).real, 1);
  EXPECT_EQ(Invoke(nullptr, "room_previous", {nan}).real, -1);
  EXPECT_EQ(Invoke(nullptr, "room_next", {1e10}).real, -1);
  EXPECT_EQ(Invoke(nullptr, "room_previous", {-1e10}).real, -1);
  Invoke(nullptr, "room_goto", {nan});
  EXPECT_EQ(Game().NewRoomRequest, 0);
  EXPECT_TRUE(reports.empty());
  Invoke(nullptr, "room_goto", {1e10});
  // Going to a room that does not exist requests an end after error and reports the saturated
  // number.
  EXPECT_EQ(Game().NewRoomRequest, kRequestEndAfterError);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Unexisting room number: 2147483647"), std::string::npos) << reports[0];
}

TEST_F(LoopTest, PersistentInstancesAreCarriedAndReplaceTheirEarlierCopy) {
  const int32_t p = NewObject();
  const int32_t plain = NewObject();
  SetEvent(p, ev_create, 0, {Code("test_persistent(1); visits = 0; test_log('create');")});
  SetEvent(p, ev_other, kRoomStart,
           {Code("visits += 1; test_log(string(visits) + ':' + string(instance_number(" + std::to_string(p) +
                 ")) + ':' + string(test_id()));")});
  SetEvent(p, ev_step, 0, {Code("if (visits == 1) room_goto_next(); else if (visits == 2) room_goto_previous();")});
  SetEvent(plain, ev_create, 0, {LogAction("plain")});
  NewRoom({Placed(p, 100001), Placed(plain, 100002)}, "", /*persistent=*/true);
  NewRoom({});
  // Back in the persistent first room, its own earlier copy gives way to the carried
  // one, and neither creation events nor creation code run again.
  EXPECT_EQ(Play(3), "create plain 1:1:100001 2:1:100001 3:1:100001");
}

TEST_F(LoopTest, LeavingANonPersistentRoomRecreatesItsInstances) {
  const int32_t o = NewObject();
  SetEvent(o, ev_create, 0, {Code("test_log('create' + string(test_id())); n = 0;")});
  SetEvent(o, ev_step, 0, {Code("n += 1; test_log(n); if (n == 2) room_restart();")});
  NewRoom({Placed(o, 100001)}, "test_log('room');");
  // room_restart in step 2 recreates the instance, so its create event, the room code and the
  // count all start again; steps 3 and 4 repeat steps 1 and 2.
  EXPECT_EQ(Play(4), "create100001 room 1 2 create100001 room 1 2");
}

TEST_F(LoopTest, RestartEndsAndStartsTheGame) {
  const int32_t o = NewObject();
  SetEvent(o, ev_other, kGameStart, {LogAction("gs")});
  SetEvent(o, ev_other, kGameEnd, {LogAction("ge")});
  // Global variables start afresh: the restarted game does not see the mark.
  SetEvent(o, ev_create, 0, {Code("test_log('create' + string(variable_global_exists('mark'))); global.mark = 1;")});
  SetEvent(o, ev_step, 0, {Code("test_log('step'); if (test_first_time()) game_restart();")});
  NewRoom({Placed(o, 100001)});
  // Play counts three steps across the restart: one before it and two after, and the game then
  // ends with ge.
  EXPECT_EQ(Play(3), "create0 gs step ge create0 gs step step ge");
  EXPECT_EQ(Game().StepCounter, 2) << "the counter starts again at the restart";
}

TEST_F(LoopTest, CreationCodeRunsBeforeEachCreateEventThenTheRoomCode) {
  const int32_t o = NewObject();
  SetEvent(o, ev_create, 0, {Code("test_log('create' + string(test_id()));")});
  SetEvent(o, ev_other, kGameStart, {LogAction("gs")});
  SetEvent(o, ev_other, kRoomStart, {LogAction("rs")});
  SetEvent(o, ev_step, 0, {Code("game_end();")});
  Rooms().LastInstanceId = 100004;
  NewRoom({Placed(o, 100001, "test_log('code1');"), Placed(o, 100002, "test_log('code2'"),
           Placed(o, 100003, "test_log('code3');")},
          "test_log('room'); instance_create(0, 0, " + std::to_string(o) + ");");
  // Each instance's creation code runs just before its create event. The code for 100002 fails to
  // compile, so it logs nothing and leaves one report, yet its create event still runs. Game start
  // reaches the three placed instances before the room code runs. The instance created by the room
  // code gets id 100005, after LastInstanceId 100004, and misses game start. Room start then
  // reaches all four, and game_end in step 1 ends the game.
  EXPECT_EQ(Play(5), "code1 create100001 create100002 code3 create100003 gs gs gs room create100005 rs rs rs rs");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].rfind("COMPILATION ERROR in initialization code for instance\r", 0), 0u) << reports[0];
}

TEST_F(LoopTest, TimeLinesRunTheMomentsTheyPass) {
  const struct {
    double speed;
    const char* log;
  } cases[] = {
      {1, "| 0 | 1 | 2 | |"},
      {3, "| 0 1 2 | |"},
      {0.5, "| 0 | | 1 | | 2"},
      {-1, "| | |"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speed);
    // SetUp runs once for all the cases, so each case clears what the previous one built.
    TimeLines().Clear();
    Objects().Clear();
    Rooms().rooms.Clear();
    Runner().RoomOrder.clear();
    Words().clear();
    const int32_t tl = AddTimeLine();
    for (int step : {0, 1, 2}) {
      const int i = TimeLines().Get(tl)->AddMoment(step);
      TimeLines().Get(tl)->MomentEvent(i)->actions = {LogAction(std::to_string(step))};
    }
    ASSERT_TRUE(PrepareTimeLineActions());
    const int32_t o = NewObject();
    SetEvent(o, ev_create, 0, {Code("test_timeline(" + std::to_string(tl) + ", " + std::to_string(c.speed) + ");")});
    SetEvent(o, ev_step, 1, {LogAction("|")});
    NewRoom({Placed(o, 100001)});
    const int steps = static_cast<int>(std::count(c.log, c.log + std::strlen(c.log), '|'));
    // Begin step logs one bar per step, so the bar count is the number of steps. At speed 3 the
    // first step runs all three moments, at 0.5 they run in steps 1, 3 and 5, and at -1 none runs,
    // not even moment 0.
    EXPECT_EQ(Play(steps), c.log);
  }
}

TEST_F(LoopTest, GameEndAndFatalRoomErrorsEndTheLoop) {
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"game_end();", nullptr},
      {"room_goto(99);", "Unexisting room number: 99"},
      {"room_goto_previous();", "Moving to previous room before the first room."},
      {"room_goto_next();", "Moving to next room after the last room."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Objects().Clear();
    Rooms().rooms.Clear();
    Runner().RoomOrder.clear();
    Words().clear();
    reports.clear();
    GetErrorState() = ErrorState{};
    const int32_t o = NewObject();
    SetEvent(o, ev_step, 0, {Code(std::string("test_log('step'); ") + c.code)});
    SetEvent(o, ev_step, 2, {LogAction("end")});
    SetEvent(o, ev_other, kGameEnd, {LogAction("ge")});
    NewRoom({Placed(o, 100001)});
    // The step that runs the code is the last one: the end step never runs but game end still
    // does, and only the error cases leave a report with their text.
    EXPECT_EQ(Play(100), "step ge");
    if (c.error) {
      ASSERT_EQ(reports.size(), 1u);
      EXPECT_NE(reports[0].find(c.error), std::string::npos) << reports[0];
    } else {
      EXPECT_TRUE(reports.empty());
    }
  }
}

TEST_F(LoopTest, DestroyedInstancesStillMoveAndGoAtTheEndOfTheStep) {
  const int32_t o = NewObject();
  SetEvent(o, ev_create, 0, {Code("test_motion(2, 0);")});
  SetEvent(o, ev_step, 0, {Code("if (test_id() == 100001) instance_destroy();")});
  SetEvent(o, ev_step, 2, {Code("test_log(string(test_id()) + '@' + string(test_x()));")});
  SetEvent(o, ev_destroy, 0, {LogAction("destroyed")});
  NewRoom({Placed(o, 100001), Placed(o, 100002, "", 10)});
  // Instance 100001 is destroyed in step 1; its destroy event runs at once, and it gets no end
  // step event. Instance 100002, placed at x 10 with hspeed 2, is at 12 and then 14 in the two end
  // steps.
  EXPECT_EQ(Play(2), "destroyed 100002@12 100002@14");
}

TEST_F(LoopTest, AlarmsOfAPhaseCountDownAfterARoomChangeWithoutFiring) {
  const int32_t o = NewObject();
  SetEvent(o, ev_create, 0, {Code("alarm[0] = 1;")});
  SetEvent(o, ev_alarm, 0, {Code("test_log('alarm' + string(id)); room_goto_next();")});
  SetEvent(o, ev_other, kRoomStart, {Code("test_log(string(id) + ':' + string(alarm[0]));")});
  const int32_t back = NewObject();
  SetEvent(back, ev_step, 0, {Code("room_goto_previous();")});
  NewRoom({Placed(o, 100001), Placed(o, 100002)}, "", /*persistent=*/true);
  NewRoom({Placed(back, 100003)});
  // Back in the persistent room, the second instance's alarm went from 1 to 0 in the
  // phase that asked for the change, but its event did not run and never will.
  EXPECT_EQ(Play(4), "100001:1 100002:1 alarm100001 100001:0 100002:0");
  EXPECT_TRUE(reports.empty());
}

TEST_F(LoopTest, RoomSpeedBelowOneBecomesOneAndZeroFramesEndAtOnce) {
  const int32_t o = NewObject();
  SetEvent(o, ev_step, 1, {Code("test_log(room_speed);")});
  SetEvent(o, ev_other, kGameEnd, {LogAction("end")});
  Rooms().rooms.Get(NewRoom({Placed(o, 100001)}))->room_speed = 0;
  // room_speed reads 0 in the first step and 1 in later steps. Play(0) runs no step but still runs
  // the game end event.
  EXPECT_EQ(Play(3), "0 1 1 end");
  Words().clear();
  EXPECT_EQ(Play(0), "end");
}

TEST(LoopTiming, RoomSpeedGivesThePeriod) {
  // The period is 1000000 divided by the speed, truncated: 30 gives 33333 and 60 gives 16666,
  // while 0 and -5 give 1000000.
  EXPECT_EQ(StepPeriod(30), 33333);
  EXPECT_EQ(StepPeriod(60), 16666);
  EXPECT_EQ(StepPeriod(0), 1000000);
  EXPECT_EQ(StepPeriod(-5), 1000000);
}

}  // namespace
}  // namespace hearth
