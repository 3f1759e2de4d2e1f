/*
 * Tests the motion action functions by calling each one on an instance through the ActionTest
 * fixture's Act helper, with or without the relative flag, and then checking the instance's motion
 * variables, position or the fixture's reports list. A table-driven test covers the plain setters.
 * The grid form of action_move is checked for which direction it picks, replay from a seed, and
 * rejection of malformed grids. A fixture with a solid wall covers contact moves, bouncing,
 * stepping, paths and random grid places. A last test checks that calls without an instance report
 * nothing.
 */
#include <cmath>
#include <set>

#include "action_fixture.h"
#include "code/random_generator.h"
#include "world/motion_planning.h"

namespace hearth::test {
namespace {

using ActionMotionTest = ActionTest;

// Each case starts from an instance at (100, 50) with hspeed 2, gravity 0 towards 270,
// friction 0.5 and then runs `setup` as the instance.
TEST_F(ActionMotionTest, SettersAbsoluteAndRelative) {
  // Relative cases add to the current value instead of replacing it. For example, hspeed 2 plus 3
  // gives 5, and gravity_direction 270 plus 180 gives 450, which is not wrapped to 90. action_snap
  // takes (100, 50) down to (96, 48) on a 16 x 16 grid. action_move_point aims at (100, 0),
  // straight up (90), or relatively at (90, 50), to the left (180). A relative path_position of
  // 0.5 + 0.75 is held at 1.
  const struct {
    const char* setup;
    const char* function;
    std::vector<RValue> args;
    bool relative;
    const char* expect;  // an expression of the instance's variables that must be true
  } cases[] = {
      {"", "action_set_hspeed", {3}, false, "hspeed == 3 && speed == 3"},
      {"", "action_set_hspeed", {3}, true, "hspeed == 5"},
      {"", "action_set_vspeed", {-1}, true, "vspeed == -1 && hspeed == 2"},
      {"", "action_set_motion", {90, 4}, false, "direction == 90 && speed == 4 && vspeed == -4"},
      {"", "action_set_motion", {90, 4}, true, "abs(hspeed - 2) < 1e-9 && vspeed == -4"},
      {"", "action_set_gravity", {180, 0.5}, false, "gravity == 0.5 && gravity_direction == 180"},
      {"", "action_set_gravity", {180, 0.5}, true, "gravity == 0.5 && gravity_direction == 450"},
      {"", "action_set_friction", {0.25}, false, "friction == 0.25"},
      {"", "action_set_friction", {0.25}, true, "friction == 0.75"},
      {"", "action_move_to", {10, 20}, false, "x == 10 && y == 20"},
      {"", "action_move_to", {10, 20}, true, "x == 110 && y == 70"},
      {"x = 7; y = 8;", "action_move_start", {}, false, "x == 100 && y == 50"},
      {"", "action_move_point", {100, 0, 5}, false, "direction == 90 && speed == 5"},
      {"", "action_move_point", {-10, 0, 5}, true, "direction == 180 && speed == 5"},
      {"", "action_snap", {16, 16}, false, "x == 96 && y == 48"},
      {"", "action_reverse_xdir", {}, false, "hspeed == -2"},
      {"vspeed = 3;", "action_reverse_ydir", {}, false, "vspeed == -3 && hspeed == 2"},
      {"x = 650;", "action_wrap", {0}, false, "x == 10"},
      {"x = 650;", "action_wrap", {1}, false, "x == 650"},
      {"x = 650; y = 490; vspeed = 1;", "action_wrap", {2}, false, "x == 10 && y == 10"},
      {"", "action_path_speed", {3}, false, "path_speed == 3"},
      {"path_speed = 1;", "action_path_speed", {3}, true, "path_speed == 4"},
      {"", "action_path_position", {0.25}, false, "path_position == 0.25"},
      {"path_position = 0.5;", "action_path_position", {0.75}, true, "path_position == 1"},
  };
  // One object serves every case. The room is emptied and a fresh instance made at (100, 50) per
  // case, so no case sees what an earlier one changed; action_move_start relies on this to return
  // to the creation point after setup moved it to (7, 8).
  const int32_t o = NewObject();
  for (const auto& c : cases) {
    RoomInstances().Clear();
    CInstance* inst = AddInstance(o, 100, 50);
    // The common base state goes first so that a case's setup can override any part of it.
    ASSERT_EQ(RunAs(inst, "hspeed = 2; friction = 0.5; gravity = 0; gravity_direction = 270;"), "");
    ASSERT_EQ(RunAs(inst, c.setup), "") << c.setup;
    Act(inst, c.function, c.args, c.relative);
    // Eval answers 1 when the expression holds; the message dumps position and speeds so a failing
    // case shows where the instance ended up.
    EXPECT_EQ(Eval(inst, c.expect), 1) << c.function << (c.relative ? " relative" : "") << ": " << c.expect
                                       << " (x " << inst->x << ", y " << inst->y << ", hspeed " << inst->hspeed
                                       << ", vspeed " << inst->vspeed << ")";
  }
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionMotionTest, MoveTakesOneMarkedCellOfTheDirectionGrid) {
  // Maps cell index to expected direction. Cells 0 to 2 are the lower row (225, 270, 315), as on a
  // numeric keypad. The centre, cell 4, gives direction 0 with speed 0.
  const double directions[9] = {225, 270, 315, 180, 0, 0, 135, 90, 45};
  CInstance* inst = AddInstance(NewObject(), 100, 100);
  SetRandomSeed(12345);
  for (int cell = 0; cell < 9; ++cell) {
    std::string grid(9, '0');
    grid[cell] = '1';
    // Speed 1 and direction 33 are reset before each cell, so a direction the action failed to
    // set, or a speed it failed to replace, shows up as a mismatch.
    inst->SetSpeed(1);
    inst->SetDirection(33);
    Act(inst, "action_move", {grid, 3});
    EXPECT_EQ(inst->direction, directions[cell]) << grid;
    EXPECT_EQ(inst->speed, cell == 4 ? 0 : 3) << grid;  // the centre stops
  }
  // Two marked cells: only those directions come up, and both do.
  std::set<double> seen;
  // With cells 0 and 2 marked, 200 draws must produce exactly {225, 315}: nothing outside the
  // marked cells, and neither marked cell missing.
  for (int i = 0; i < 200; ++i) {
    Act(inst, "action_move", {"101000000", 2});
    seen.insert(inst->direction);
  }
  EXPECT_EQ(seen, (std::set<double>{225, 315}));
  // The same seed replays the same choices.
  auto sequence = [&] {
    std::string out;
    SetRandomSeed(99);
    for (int i = 0; i < 20; ++i) {
      Act(inst, "action_move", {"111111111", 2});
      out += std::to_string(static_cast<int>(inst->direction)) + " ";
    }
    return out;
  };
  EXPECT_EQ(sequence(), sequence());
  EXPECT_TRUE(reports.empty());
}

// Relative adds the speed: 2 + 4 = 6, while cell 5 sets the direction to 0.
TEST_F(ActionMotionTest, MoveRelativeNothingMarkedAndWrongText) {
  CInstance* inst = AddInstance(NewObject(), 100, 100);
  inst->SetDirection(90);
  inst->SetSpeed(2);
  Act(inst, "action_move", {"000001000", 4}, true);  // right, 4 faster
  EXPECT_EQ(inst->direction, 0);
  EXPECT_EQ(inst->speed, 6);
  // Nothing marked: not even the speed changes, and no random number is drawn.
  const uint32_t seed = RandomSeed();
  Act(inst, "action_move", {"000000000", 9});
  EXPECT_EQ(inst->speed, 6);
  EXPECT_EQ(RandomSeed(), seed);
  EXPECT_TRUE(reports.empty());
  // Eight and ten characters, or a number instead of text, are each rejected with exactly one
  // report, and the speed stays 6.
  for (const RValue& wrong : {RValue("10101010"), RValue("1010101010"), RValue(5.0)}) {
    reports.clear();
    Act(inst, "action_move", {wrong, 9});
    EXPECT_EQ(inst->speed, 6);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Wrong argument to action_move()."), std::string::npos) << reports[0];
  }
}

// The 8 x 8 block ends at x 7 unscaled, so a right edge beyond 7 shows the box grew with scale 2.
TEST_F(ActionMotionTest, SetSpriteScalesOnlyAnExistingSprite) {
  const int32_t sprite = AddBlock(8, 8);
  CInstance* inst = AddInstance(NewObject(), 0, 0);
  Act(inst, "action_set_sprite", {sprite, 2});
  EXPECT_EQ(inst->sprite_index, sprite);
  EXPECT_EQ(inst->image_xscale, 2);
  EXPECT_EQ(inst->image_yscale, 2);
  EXPECT_GT(inst->Box().right, 7);  // the box follows the scale
  Act(inst, "action_set_sprite", {sprite, 0});  // 0: the scale stays
  EXPECT_EQ(inst->image_xscale, 2);
  // A sprite index that does not exist leaves both index and scale as they were and names the bad
  // index in a single report.
  Act(inst, "action_set_sprite", {sprite + 5, 3});
  EXPECT_EQ(inst->sprite_index, sprite);
  EXPECT_EQ(inst->image_xscale, 2);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Setting instance to non-existing sprite: " + std::to_string(sprite + 5)),
            std::string::npos);
}

// A 10 x 10 instance at x 100 and a solid 10 x 10 wall at x 200, on the same row.
class ActionWallTest : public ActionTest {
 protected:
  // Mover and wall share the 10 x 10 block sprite; only the wall's object is made solid by the
  // second argument.
  void SetUp() override {
    ActionTest::SetUp();
    const int32_t block = AddBlock(10, 10);
    mover = AddInstance(ObjectWithSprite(block), 100, 100);
    wall = AddInstance(ObjectWithSprite(block, true), 200, 100);
  }
  CInstance* mover = nullptr;
  CInstance* wall = nullptr;
};

TEST_F(ActionWallTest, ContactBounceAndSteps) {
  // The mover is 10 wide and the wall starts at 200, so the contact move stops at 190, touching
  // the wall.
  Act(mover, "action_move_contact", {0, 1000, 0});
  EXPECT_EQ(mover->x, 190);
  mover->SetPosition(100, 100);
  Act(mover, "action_move_contact", {0, 30, 0});  // the maximum distance
  EXPECT_EQ(mover->x, 130);

  // At 185 with hspeed 10 the next step would overlap the wall, so the bounce reverses hspeed to
  // -10.
  mover->SetPosition(185, 100);
  mover->SetHSpeed(10);
  Act(mover, "action_bounce", {0, 0});
  EXPECT_EQ(mover->hspeed, -10);

  mover->SetPosition(100, 100);
  mover->SetHSpeed(0);
  // One step of 5 towards (300, 100) moves x from 100 to 105.
  Act(mover, "action_linear_step", {300, 100, 5, 0});
  EXPECT_EQ(mover->x, 105);
  Act(mover, "action_linear_step", {50, 0, 5, 0}, true);  // towards (155, 100)
  EXPECT_EQ(mover->x, 110);
  // The potential step is only required to make progress towards x 300 from 110.
  Act(mover, "action_potential_step", {300, 100, 4, 0});
  EXPECT_GT(mover->x, 110);
  EXPECT_TRUE(reports.empty());
}

TEST_F(ActionWallTest, PathsAndRandomPlaces) {
  // The path runs from (0, 0) to (100, 0); the fourth argument picks absolute (1) or relative (0).
  const int32_t path = AddPath({{0, 0}, {100, 0}});
  Act(mover, "action_path", {path, 4, 0, 1});  // absolute: placed at the start
  EXPECT_EQ(mover->path_index, path);
  EXPECT_EQ(mover->path_speed, 4);
  EXPECT_EQ(mover->x, 0);
  mover->SetPosition(50, 60);
  Act(mover, "action_path", {path, 2, 0, 0});  // relative: starts where it is
  EXPECT_EQ(mover->x, 50);
  EXPECT_EQ(mover->y, 60);
  // Ending the path clears path_index to -1.
  Act(mover, "action_path_end", {});
  EXPECT_EQ(mover->path_index, -1);

  // Each of 20 random places must fall on the 16 x 32 grid given as arguments.
  SetRandomSeed(7);
  for (int i = 0; i < 20; ++i) {
    Act(mover, "action_move_random", {16, 32});
    EXPECT_EQ(std::fmod(mover->x, 16), 0);
    EXPECT_EQ(std::fmod(mover->y, 32), 0);
  }
  EXPECT_TRUE(reports.empty());
}

// Every call passes a null instance with the relative flag set; none may change state or add a
// report.
TEST_F(ActionMotionTest, CalledWithoutAnInstanceNothingHappens) {
  for (const auto& [name, args] : std::vector<std::pair<std::string, std::vector<RValue>>>{
           {"action_move", {"111111111", 2}}, {"action_set_hspeed", {1}}, {"action_move_to", {1, 2}},
           {"action_path_end", {}}, {"action_linear_step", {1, 1, 1, 0}}, {"action_wrap", {2}}}) {
    Act(nullptr, name, args, true);
  }
  EXPECT_TRUE(reports.empty());
}

}  // namespace
}  // namespace hearth::test
