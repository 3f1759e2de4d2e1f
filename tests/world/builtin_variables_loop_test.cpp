// The room variables in a running game: they follow the room the game is in, and
// writing room changes it after the step.

#include <gtest/gtest.h>

#include "loop_fixture.h"
#include "world/event_names.h"

namespace hearth {
namespace {

using test::LoopTest;

TEST_F(LoopTest, RoomVariablesFollowTheRunningRoom) {
  const int32_t o = NewObject();
  SetEvent(o, ev_step, 0,
           {Code("test_log('r' + string(room) + 'w' + string(room_width) + 'n' + string(instance_count)"
                 " + 'c' + room_caption);"
                 "room_caption = 'seen';"
                 "if (room == room_first) { room = room_last; test_log('asked' + string(room)); }")});
  const int32_t first = NewRoom({Placed(o, 100001), Placed(o, 100002)});
  const int32_t last = NewRoom({Placed(o, 100010)});
  Rooms().rooms.Get(last)->room_width = 800;
  // The request stops the step: the second instance of the first room does not run.
  EXPECT_EQ(Play(3), "r" + std::to_string(first) + "w640n2c asked" + std::to_string(first) + " r" +
                         std::to_string(last) + "w800n1c r" + std::to_string(last) + "w800n1cseen");
}

}  // namespace
}  // namespace hearth
