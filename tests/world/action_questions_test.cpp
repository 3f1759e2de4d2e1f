/*
 * Tests the question actions, which return the answer an action list uses to choose a branch. The
 * fixture places the instance under test, a solid block and a non-solid block. Most tests compare
 * each function's return value against a table. Covered are free and occupied places, instance
 * counts, variable comparisons, dice, mouse buttons, grid alignment, running scripts, calling the
 * parent's event, and how answers combined with a "not" flag drive if/else blocks in an action
 * list.
 */
#include "action_fixture.h"
#include "code/random_generator.h"
#include "world/event_names.h"
#include "world/input.h"
#include "world/input_state.h"

namespace hearth::test {
namespace {

// A 10 x 10 instance at (100, 100), a solid block at (200, 100) and a non-solid one
// at (100, 200).
class ActionQuestionTest : public ActionTest {
 protected:
  // The three objects share one sprite but are distinct objects, so object questions can tell them
  // apart; only solidObject is solid.
  void SetUp() override {
    ActionTest::SetUp();
    const int32_t block = AddBlock(10, 10);
    selfObject = ObjectWithSprite(block);
    solidObject = ObjectWithSprite(block, true);
    looseObject = ObjectWithSprite(block);
    self = AddInstance(selfObject, 100, 100);
    AddInstance(solidObject, 200, 100);
    AddInstance(looseObject, 100, 200);
  }
  int32_t selfObject = 0, solidObject = 0, looseObject = 0;
  CInstance* self = nullptr;
};

// In action_if_empty and action_if_collision, a third argument of 1 counts every instance and 0
// only solid ones. Relative adds the instance's (100, 100): (100, 0) becomes (200, 100), where the
// wall is, and (0, 0) for the solid object is the instance's own place, which holds no solid
// object.
TEST_F(ActionQuestionTest, PlacesAndObjects) {
  const struct {
    const char* function;
    std::vector<RValue> args;
    bool relative;
    double answer;
  } cases[] = {
      {"action_if_empty", {50, 50, 0}, false, 1},     {"action_if_empty", {200, 100, 0}, false, 0},
      {"action_if_empty", {100, 200, 0}, false, 1},   // not solid: free
      {"action_if_empty", {100, 200, 1}, false, 0},   // but not empty
      {"action_if_empty", {100, 0, 0}, true, 0},      // (200, 100)
      {"action_if_collision", {200, 100, 0}, false, 1}, {"action_if_collision", {100, 200, 0}, false, 0},
      {"action_if_collision", {100, 200, 1}, false, 1}, {"action_if_collision", {0, 100, 1}, true, 1},
      {"action_if_object", {looseObject, 100, 200}, false, 1}, {"action_if_object", {looseObject, 200, 100}, false, 0},
      {"action_if_object", {solidObject, 100, 0}, true, 1},    {"action_if_object", {solidObject, 0, 0}, true, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Act(self, c.function, c.args, c.relative).real, c.answer)
        << c.function << " (" << c.args[0].real << ", " << c.args[1].real << ", " << c.args[2].real << ")"
        << (c.relative ? " relative" : "");
  }
  // The place questions test at other positions, yet x must be 100 afterwards.
  EXPECT_EQ(self->x, 100);  // the tests put the instance back
}

TEST_F(ActionQuestionTest, CountsAndValues) {
  // With this extra instance there are two loose instances. Operation 0 asks equal, 1 asks fewer
  // than the number, and 2 asks more. Operation 7 answers like equal for 2. The number 2.4 is
  // treated as 2.
  AddInstance(looseObject, 300, 300);  // two loose ones
  const struct {
    double number, operation, answer;
  } counts[] = {{2, 0, 1}, {3, 0, 0}, {3, 1, 1}, {2, 1, 0}, {1, 2, 1}, {2, 2, 0}, {2, 7, 1}, {2.4, 0, 1}};
  for (const auto& c : counts) {
    EXPECT_EQ(Act(self, "action_if_number", {looseObject, c.number, c.operation}).real, c.answer)
        << c.number << " op " << c.operation;
  }
  // Object 77 does not exist, so its count is 0, which equals 0.
  EXPECT_EQ(Act(self, "action_if_number", {77, 0, 0}).real, 1);  // no such object: none of it

  // action_if hands back its argument unchanged, real or string.
  EXPECT_EQ(Act(self, "action_if", {0.7}).real, 0.7);
  EXPECT_EQ(Act(self, "action_if", {"text"}).string.str(), "text");

  // Operation 0 is equal, 1 smaller and 2 larger; 3 on equal strings answers 1. Strings compare by
  // character code, so "B" (66) comes before "a" (97), and the empty string before "a".
  const struct {
    RValue a, b;
    int operation;
    double answer;
  } values[] = {
      {3, 5, 1, 1},         {5, 3, 1, 0},           {5, 3, 2, 1},         {5, 5, 0, 1},  {5, 5.5, 0, 0},
      {"abc", "abd", 1, 1}, {"abd", "abc", 2, 1},   {"abc", "abc", 3, 1}, {"B", "a", 1, 1},  // by character code
      {"a", "B", 1, 0},     {"", "a", 1, 1},
  };
  for (const auto& v : values) {
    EXPECT_EQ(Act(self, "action_if_variable", {v.a, v.b, v.operation}).real, v.answer)
        << (v.a.IsString() ? v.a.string.str() : std::to_string(v.a.real)) << " op " << v.operation;
  }
  EXPECT_TRUE(reports.empty());
  // A number against a string gives 0 and one report.
  EXPECT_EQ(Act(self, "action_if_variable", {5, "5", 0}).real, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Cannot compare arguments."), std::string::npos);
}

// Sides of 1 or fewer, including fractions such as 0.9, answer yes without drawing, so the seed is
// unchanged.
TEST_F(ActionQuestionTest, Dice) {
  // One side or fewer: always yes, and nothing is drawn.
  SetRandomSeed(5);
  for (double sides : {1.0, 0.0, -3.0, 0.9}) EXPECT_EQ(Act(self, "action_if_dice", {sides}).real, 1) << sides;
  EXPECT_EQ(RandomSeed(), 5u);
  // Two sides: yes in 1001 of 2000 cases.
  SetRandomSeed(2024);
  int yes = 0;
  constexpr int kThrows = 20000;
  for (int i = 0; i < kThrows; ++i) yes += Act(self, "action_if_dice", {2}).real == 1;
  // Over 20000 throws the yes rate must be within 0.015 of 1.001 divided by the sides: 0.5005 for
  // two and 1001/6000 for six.
  EXPECT_NEAR(yes / static_cast<double>(kThrows), 0.5005, 0.015);
  int sixes = 0;
  for (int i = 0; i < kThrows; ++i) sixes += Act(self, "action_if_dice", {6}).real == 1;
  EXPECT_NEAR(sixes / static_cast<double>(kThrows), 1001.0 / 6000, 0.015);
  // A seed replays the throws.
  auto throws = [&] {
    // Reseeding inside the lambda makes both strings start from the same generator state.
    SetRandomSeed(31);
    std::string out;
    for (int i = 0; i < 30; ++i) out += Act(self, "action_if_dice", {3}).real == 1 ? '1' : '0';
    return out;
  };
  EXPECT_EQ(throws(), throws());
}

TEST_F(ActionQuestionTest, MouseAndAlignment) {
  // State is cleared and mouse_button set to 0, so asking for button 0 (none held) answers yes.
  KeyboardMouseState& state = KeyboardMouse();
  state = KeyboardMouseState{};
  Input().mouse_button = 0;
  EXPECT_EQ(Act(self, "action_if_mouse", {1}).real, 0);
  EXPECT_EQ(Act(self, "action_if_mouse", {0}).real, 1);  // no button held
  state.ButtonReleased[1] = true;                        // a click between two steps
  EXPECT_EQ(Act(self, "action_if_mouse", {1}).real, 1);
  EXPECT_EQ(Act(self, "action_if_mouse", {2}).real, 0);
  state.ButtonDown[3] = true;
  Input().mouse_button = 3;
  EXPECT_EQ(Act(self, "action_if_mouse", {3}).real, 1);
  EXPECT_EQ(Act(self, "action_if_mouse", {0}).real, 0);
  // Clearing again leaves no button held for anything that runs later.
  state = KeyboardMouseState{};
  Input().mouse_button = 0;

  // A distance of 0.0005 from a multiple still counts as aligned, but 0.01 does not. A snap of 0
  // or below is not checked, so (33, 9) is aligned with snaps 0 and -1. y 7 fails a vertical snap
  // of 8.
  const struct {
    double x, y, hsnap, vsnap, answer;
  } aligned[] = {{32.0005, 7, 16, 0, 1}, {32.01, 7, 16, 0, 0}, {32, 7, 16, 8, 0}, {32, 8, 16, 8, 1},
                 {33, 9, 0, -1, 1},      {31.9995, 0, 16, 16, 1}};
  for (const auto& a : aligned) {
    self->SetPosition(a.x, a.y);
    EXPECT_EQ(Act(self, "action_if_aligned", {a.hsnap, a.vsnap}).real, a.answer) << a.x << "," << a.y;
  }
}

TEST_F(ActionQuestionTest, ScriptsAndInheritedEvents) {
  SetScriptsFromSources({ScriptSource{"adder", "return argument0 + argument1 * argument4;"},
                         ScriptSource{"broken", "return missing_variable;"}});
  ASSERT_TRUE(CompileScripts()) << ErrorText();
  const int32_t adder = FindScript("adder");
  const int32_t broken = FindScript("broken");
  // adder returns argument0 + argument1 * argument4 = 1 + 2 * 10 = 21.
  EXPECT_EQ(Act(self, "action_execute_script", {adder, 1, 2, 0, 0, 10}).real, 21);
  EXPECT_TRUE(reports.empty());
  // Reading an undefined variable fails inside the script; the report names the script.
  Act(self, "action_execute_script", {broken, 0, 0, 0, 0, 0});
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("In script broken"), std::string::npos) << reports[0];
  Act(self, "action_execute_script", {broken + 5, 0, 0, 0, 0, 0});
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1].find("non-existing script"), std::string::npos) << reports[1];

  // The child's step runs the inherited step of its parent for the same instance.
  const int32_t parent = NewObject();
  const int32_t child = NewObject(parent);
  SetEvent(parent, ev_step, 0, {Code("global.log += 'P' + string(x);")});
  SetEvent(child, ev_step, 0, {Code("global.log += 'C';"), Call("action_inherited", {})});
  CInstance* inst = AddInstance(child, 3, 0);
  PerformInstanceEvent(inst, inst, ev_step, 0);
  EXPECT_EQ(Log(), "CP3");
}

// (50, 50) is free, so the plain question runs F and skips its else. The negated copy answers no,
// so its else runs n.
TEST_F(ActionQuestionTest, QuestionsInActionListsWithNot) {
  // if the place is free, else; "not" turns the answer around.
  CAction free = Call("action_if_empty", {"50", "50", "0"}, true);
  CAction notFree = free;
  notFree.negate = true;
  SetEvent(selfObject, ev_step, 0,
           {free, Code("global.log += 'F';"), Kind(ActionElse), Code("global.log += 'f';"), notFree,
            Code("global.log += 'N';"), Kind(ActionElse), Code("global.log += 'n';")});
  PerformInstanceEvent(self, self, ev_step, 0);
  EXPECT_EQ(Log(), "Fn");
}

}  // namespace
}  // namespace hearth::test
