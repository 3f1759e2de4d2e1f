/*
 * These tests cover actions that create, change, destroy and restyle instances. They set up
 * objects whose create or destroy events append to global.log, then compare that log and the
 * room's instances with what each action should have done. With the relative flag set, the calling
 * instance's position is added to the coordinates. Missing objects or sprites must report exactly
 * one error and change nothing.
 */
#include <set>

#include "action_fixture.h"
#include "code/random_generator.h"
#include "world/event_names.h"

namespace hearth::test {
namespace {

using ActionInstanceTest = ActionTest;

TEST_F(ActionInstanceTest, CreateRunsTheCreateEventAtTheRightPlace) {
  const int32_t made = NewObject();
  // The create event sees the place and, for the moving kind, the motion already set.
  SetEvent(made, ev_create, 0,
           {Code("global.log += string(x) + ',' + string(y) + ',' + string(speed) + ',' + string(direction) + ' ';")});
  CInstance* self = AddInstance(NewObject(), 100, 200);
  // Absolute gives (5, 6). Relative adds self's (100, 200) to give (105, 206). Speed and direction
  // are 0 because this kind sets no motion.
  Act(self, "action_create_object", {made, 5, 6});
  Act(self, "action_create_object", {made, 5, 6}, true);
  Act(self, "action_create_object_motion", {made, 1, 2, 3, 90});
  // Only the place is offset, giving (101, 202). Speed 3 and direction 90 are used as given.
  Act(self, "action_create_object_motion", {made, 1, 2, 3, 90}, true);
  EXPECT_EQ(Log(), "5,6,0,0 105,206,0,0 1,2,3,90 101,202,3,90 ");
  EXPECT_EQ(RoomInstances().OfObject(made).size(), 4u);

  // Object made + 10 does not exist; each call must report it with that id and create nothing.
  const std::pair<const char*, std::vector<RValue>> missing[] = {
      {"action_create_object", {made + 10, 0, 0}}, {"action_create_object_motion", {made + 10, 0, 0, 1, 1}}};
  for (const auto& [function, args] : missing) {
    reports.clear();
    Act(self, function, args);
    ASSERT_EQ(reports.size(), 1u) << function;
    EXPECT_NE(reports[0].find("Creating instance for non-existing object: " + std::to_string(made + 10)),
              std::string::npos);
  }
  EXPECT_EQ(RoomInstances().OfObject(made).size(), 4u);
}

TEST_F(ActionInstanceTest, CreateRandomChoosesOnlyExistingObjects) {
  const int32_t a = NewObject();
  const int32_t b = NewObject();
  SetEvent(a, ev_create, 0, {Code("global.log += 'a';")});
  SetEvent(b, ev_create, 0, {Code("global.log += 'b';")});
  CInstance* self = AddInstance(NewObject(), 10, 10);
  // A fixed seed makes the choice among slots repeatable, so both a and b turn up within the 40
  // calls.
  SetRandomSeed(4);
  // The first four arguments are candidate objects: -1 and 77 do not exist, so each call creates
  // either a or b. The relative place (1, 2) plus self at (10, 10) gives (11, 12).
  for (int i = 0; i < 40; ++i) Act(self, "action_create_object_random", {-1, a, 77, b, 1, 2}, true);
  const std::string log = Log();
  EXPECT_EQ(log.size(), 40u);
  EXPECT_NE(log.find('a'), std::string::npos);
  EXPECT_NE(log.find('b'), std::string::npos);
  for (CInstance* i : RoomInstances().OfObject(a)) {
    EXPECT_EQ(i->x, 11);
    EXPECT_EQ(i->y, 12);
  }
  // No existing object: nothing, silently.
  Act(self, "action_create_object_random", {-1, 50, 60, 70, 0, 0});
  EXPECT_EQ(Log().size(), 40u);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionInstanceTest, ChangeKillAndKillPosition) {
  const int32_t first = NewObject();
  const int32_t second = NewObject();
  // id - other.id is 0 when the destroy event runs with other set to the instance itself.
  SetEvent(first, ev_destroy, 0, {Code("global.log += 'D' + string(id - other.id);")});
  SetEvent(second, ev_create, 0, {Code("global.log += 'C';")});
  // The instance is replaced by one of the other object, events only when asked.
  CInstance* inst = AddInstance(first, 7, 0);
  // With 0.4 as the second argument, no destroy or create event runs. The new instance takes the
  // old one's x.
  Act(inst, "action_change_object", {second, 0.4});
  EXPECT_TRUE(inst->destroyed);
  ASSERT_EQ(RoomInstances().OfObject(second).size(), 1u);
  EXPECT_EQ(RoomInstances().OfObject(second)[0]->x, 7);
  EXPECT_EQ(Log(), "");
  // With 1, both events run: first the old object's destroy, then the new one's create, giving
  // "D0C".
  Act(AddInstance(first, 0, 0), "action_change_object", {second, 1});
  EXPECT_EQ(RoomInstances().OfObject(second).size(), 2u);
  EXPECT_EQ(Log(), "D0C");

  CInstance* victim = AddInstance(first, 0, 0);
  Act(victim, "action_kill_object", {});
  EXPECT_TRUE(victim->destroyed);
  EXPECT_EQ(Log(), "D0CD0");

  const int32_t block = AddBlock(10, 10);
  const int32_t boxed = ObjectWithSprite(block);
  CInstance* near = AddInstance(boxed, 50, 50);
  CInstance* far = AddInstance(boxed, 300, 300);
  CInstance* self = AddInstance(NewObject(), 290, 290);
  // (55, 55) hits only the instance at (50, 50). Relative (15, 15) plus self's (290, 290) is (305,
  // 305), which hits the one at (300, 300).
  Act(self, "action_kill_position", {55, 55});
  EXPECT_TRUE(near->destroyed);
  EXPECT_FALSE(far->destroyed);
  Act(self, "action_kill_position", {15, 15}, true);  // (305, 305)
  EXPECT_TRUE(far->destroyed);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionInstanceTest, SpriteSettings) {
  const int32_t sprite = AddBlock(4, 4);
  CInstance* inst = AddInstance(NewObject(), 0, 0);
  inst->image_index = 0.5;
  // image_index 0.5 survives, while the image speed 0.25 is still set.
  Act(inst, "action_sprite_set", {sprite, -1, 0.25});  // subimage below 0 keeps the frame
  EXPECT_EQ(inst->sprite_index, sprite);
  EXPECT_EQ(inst->image_index, 0.5);
  EXPECT_EQ(inst->image_speed, 0.25);
  Act(inst, "action_sprite_set", {sprite, 2, 1});
  EXPECT_EQ(inst->image_index, 2);
  // The speed 7 is not applied either, and one error is reported.
  Act(inst, "action_sprite_set", {sprite + 3, 0, 7});  // a missing sprite: nothing else changes
  EXPECT_EQ(inst->image_speed, 1);
  EXPECT_EQ(inst->image_index, 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Setting instance to non-existing sprite: "), std::string::npos);

  const struct {
    int mirror;
    double xscale, yscale;
  } mirrors[] = {{0, 2, 3}, {1, -2, 3}, {2, 2, -3}, {3, -2, -3}, {4, 2, 3}};
  for (const auto& m : mirrors) {
    Act(inst, "action_sprite_transform", {2, 3, 45, m.mirror});
    EXPECT_EQ(inst->image_xscale, m.xscale) << m.mirror;
    EXPECT_EQ(inst->image_yscale, m.yscale) << m.mirror;
    EXPECT_EQ(inst->image_angle, 45);
  }
  Act(inst, "action_sprite_color", {254.5, 0.5});  // halves go to the even neighbour
  EXPECT_EQ(inst->image_blend, 254);
  EXPECT_EQ(inst->image_alpha, 0.5);
}

}  // namespace
}  // namespace hearth::test
