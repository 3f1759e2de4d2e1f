// A step skips the work an instance does not need and resolves each event once per
// object: these cases change what an instance needs, or what an object's events are,
// in the middle of a step, where a skip or a remembered answer could go stale.
#include <cmath>

#include "code/builtin.h"
#include "loop_fixture.h"
#include "world/event_handlers.h"
#include "world/event_names.h"
#include "world/object.h"

namespace hearth {
namespace {

using test::LoopTest;
using test::WorldTest;

[[maybe_unused]] const bool kRegistered = [] {
  RegisterFunctions("test_step_work", {
      // What changing an object's parent at run time does to the world.
      Builtin("test_set_parent",
              [](int32_t object, int32_t parent) {
                GetObject(object)->parent = parent;
                ObjectsChanged();
              }),
  });
  return true;
}();

TEST_F(LoopTest, MotionFollowsFieldsSetDirectlyDuringTheStep) {
  const int32_t o = NewObject();
  // Gravity and friction written as plain fields in the step event act in the motion
  // phase of that same step; friction alone never starts a still instance.
  SetEvent(o, ev_step, 0,
           {Code("if (test_id() == 100001 && gravity == 0) { gravity = 2; gravity_direction = 0; }"
                 "if (test_id() == 100002) friction = 1;"
                 "if (test_id() == 100003 && y == 50) { x = 0; y = 0; hspeed = 3; }")});
  SetEvent(o, ev_step, 2, {Code("test_log(string(test_id()) + '@' + string(x) + ',' + string(y));")});
  NewRoom({Placed(o, 100001), Placed(o, 100002, "", 10), Placed(o, 100003, "", 50, 50)});
  EXPECT_EQ(Play(2),
            "100001@2,0 100002@10,0 100003@3,0 "
            "100001@6,0 100002@10,0 100003@6,0");
}

TEST_F(LoopTest, AnInstanceStoppedByItsStepEventStaysWhereItStopped) {
  const int32_t o = NewObject();
  SetEvent(o, ev_create, 0, {Code("test_motion(4, 0);")});
  SetEvent(o, ev_step, 0, {Code("if (x >= 8) speed = 0;")});
  SetEvent(o, ev_step, 2, {Code("test_log(x);")});
  NewRoom({Placed(o, 100001)});
  EXPECT_EQ(Play(4), "4 8 8 8");
}

TEST_F(LoopTest, EventsResolveAgainWhenAnObjectChangesInThePass) {
  const int32_t first = NewObject(), second = NewObject();
  const int32_t child = NewObject(first);
  // The first parent's step moves the child object under the second parent: the next
  // instance of the child in the same pass already runs the second parent's event.
  SetEvent(first, ev_step, 0,
           {Code("test_log('first'); test_set_parent(" + std::to_string(child) + ", " + std::to_string(second) +
                 ");")});
  SetEvent(second, ev_step, 0, {Code("test_log('second');")});
  NewRoom({Placed(child, 100001), Placed(child, 100002), Placed(child, 100003)});
  EXPECT_EQ(Play(2), "first second second second second second");
}

TEST_F(LoopTest, AlarmsAndAnimationEndsResolveThroughParents) {
  const int32_t parent = NewObject();
  const int32_t child = NewObject(parent), plain = NewObject();
  SetEvent(parent, ev_alarm, 3, {Code("test_log('alarm' + string(test_id()));")});
  SetEvent(parent, ev_other, 7, {Code("test_log('anim' + string(test_id()));")});
  SetEvent(child, ev_create, 0, {Code("test_alarm(3, 1);")});
  SetEvent(plain, ev_create, 0, {Code("test_alarm(3, 1);")});
  NewRoom({Placed(child, 100001), Placed(plain, 100002), Placed(child, 100003)});
  EXPECT_EQ(Play(1), "alarm100001 alarm100003 anim100001 anim100003");
}

TEST_F(LoopTest, AnimationEndsResolveAgainWhenAnObjectChangesInThePass) {
  const int32_t first = NewObject(), second = NewObject();
  const int32_t child = NewObject(first);
  // Instances without a sprite end their animation at every step. The first one's event
  // moves the object under a parent without the event: the others in the pass run none.
  SetEvent(first, ev_other, 7,
           {Code("test_log('end' + string(test_id())); test_set_parent(" + std::to_string(child) + ", " +
                 std::to_string(second) + ");")});
  NewRoom({Placed(child, 100001), Placed(child, 100002), Placed(child, 100003)});
  EXPECT_EQ(Play(2), "end100001");
}

TEST_F(WorldTest, EventHandlersFollowTheObjectsGeneration) {
  const int32_t first = NewObject(), second = NewObject();
  const int32_t child = NewObject(first);
  SetEvent(first, ev_step, 0, {Code("a = 1;")});
  SetEvent(second, ev_step, 0, {Code("a = 2;")});
  EventHandlers handlers(ev_step, 0);
  EXPECT_EQ(handlers.For(child).owner, first);
  EXPECT_EQ(handlers.For(-1).event, nullptr);
  EXPECT_EQ(handlers.For(999).event, nullptr);
  GetObject(child)->parent = second;
  const std::uint64_t before = ObjectsGeneration();
  ObjectsChanged();
  EXPECT_NE(ObjectsGeneration(), before);
  EXPECT_EQ(handlers.For(child).owner, second);
  // A new event of the object itself comes first.
  SetEvent(child, ev_step, 0, {Code("a = 3;")});
  EXPECT_EQ(handlers.For(child).owner, child);
}

}  // namespace
}  // namespace hearth
