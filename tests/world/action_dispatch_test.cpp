/*
 * Tests how actions in object events run: events inherited from parent objects, blocks, else,
 * repeat and exit in action lists, and questions with and without blocks. Further tests cover
 * actions applied to other instances or objects, variable actions and argument kinds, compile
 * errors, and a room change that stops dispatch. The instance functions are tested for creating,
 * changing, destroying, copying, finding and deactivating instances, and the instance fields for
 * speed, direction, path position, alarms and bounding box. test_answer and test_end are
 * registered at static initialization so actions can call them. Results are read from global.log
 * through Log() and from the error texts in reports.
 */
#include "world_fixture.h"
#include "code/builtin.h"
#include "world/event_names.h"

#include <cmath>

namespace hearth {
namespace {

using test::WorldTest;

// The lambda runs while the program starts, before any test; the flag keeps it from being
// discarded. test_end only sets the room request to end the game.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterFunctions("test", {
      // An answer function for questions: returns its argument.
      Builtin("test_answer", [](const RValue& answer) { return answer; }),
      Builtin("test_end", [] { Game().NewRoomRequest = kRequestEndGame; }),
  });
  return true;
}();

TEST_F(WorldTest, InheritedEventsAndEventInherited) {
  const int32_t grand = NewObject();
  const int32_t parent = NewObject(grand);
  const int32_t child = NewObject(parent);
  SetEvent(grand, ev_step, 0, {Code("global.log += 'G';")});
  SetEvent(parent, ev_step, 0, {Code("global.log += 'P'; event_inherited();")});
  // The child has an empty step event: it does not hide the parent's.
  GetOrCreateEvent(child, ev_step, 0);
  SetEvent(child, ev_create, 0, {Code("global.log += 'c'; event_inherited();")});
  BuildEventLists();
  CInstance* c = AddInstance(child, 0, 0);
  // The child's empty step falls back to the parent's actions, which log P; event_inherited then
  // runs the grandparent's step, which logs G.
  DispatchEvent(ev_step, 0);
  EXPECT_EQ(Log(), "PG");
  PerformInstanceEvent(c, c, ev_create, 0);  // no parent create: inherited does nothing
  EXPECT_EQ(Log(), "PGc");
  // After an inner event the outer context is back; the action index is the inner one's.
  EXPECT_EQ(CurrentEventContext().objectIndex, 0);
}

TEST_F(WorldTest, BlocksElseRepeatAndExit) {
  const int32_t o = NewObject();
  // repeat 3 { log A; if (false) log X else log B }; repeat 0 log Z; exit inside a block in a repeat.
  SetEvent(o, ev_step, 0,
           {Repeat("3"), Kind(ActionBeginBlock), Code("global.log += 'A';"), Call("test_answer", {"0"}, true),
            Code("global.log += 'X';"), Kind(ActionElse), Code("global.log += 'B';"), Kind(ActionEndBlock),
            Repeat("-1"), Code("global.log += 'Z';"), Repeat("2"), Kind(ActionBeginBlock),
            Code("global.log += 'E';"), Kind(ActionExit), Kind(ActionEndBlock), Code("global.log += 'never';")});
  CInstance* inst = AddInstance(o, 0, 0);
  PerformInstanceEvent(inst, inst, ev_step, 0);
  // Trace: each of the three repeats logs A. The question answers 0, so X is skipped and the else
  // logs B. Repeat("-1") runs Z no times. In the next repeat, exit stops the whole event after E,
  // so the second pass and 'never' do not run.
  EXPECT_EQ(Log(), "ABABABE");
}

TEST_F(WorldTest, QuestionsWithoutBlocksShareAnElse) {
  // question A, question B, action X, else, action Y.
  const struct {
    const char* a;
    const char* b;
    const char* log;
  } cases[] = {{"0", "1", "Y"}, {"1", "0", "Y"}, {"1", "1", "X"}, {"0", "0", "Y"}};
  // Two questions in a row without a block both govern the next action, so X runs only when both
  // answer 1. The single else then logs Y in the other three cases.
  for (const auto& c : cases) {
    // Objects, instances and the log are cleared for each case, so every case starts from an empty
    // world.
    Objects().Clear();
    RoomInstances().Clear();
    Run("global.log = '';");
    const int32_t o = NewObject();
    CAction negated = Call("test_answer", {"1"}, true);
    SetEvent(o, ev_step, 0,
             {Call("test_answer", {c.a}, true), Call("test_answer", {c.b}, true), Code("global.log += 'X';"),
              Kind(ActionElse), Code("global.log += 'Y';")});
    CInstance* inst = AddInstance(o, 0, 0);
    PerformInstanceEvent(inst, inst, ev_step, 0);
    EXPECT_EQ(Log(), c.log) << c.a << c.b;
  }
}

// toOther has appliesTo -2 and runs on the other instance, d. toBase runs on every live instance
// of base, including those of derived, and skips the destroyed one. askNone targets lone, which
// has no instances in the room, so its question answers true and 'yes' is logged.
TEST_F(WorldTest, AppliesToOtherAndObjects) {
  const int32_t base = NewObject();
  const int32_t derived = NewObject(base);
  const int32_t lone = NewObject();
  CAction toOther = Code("global.log += tag + ' ';");
  toOther.appliesTo = -2;
  CAction toBase = Code("global.log += tag + ' ';");
  toBase.appliesTo = base;
  CAction askNone = Call("test_answer", {"0"}, true);
  askNone.appliesTo = lone;  // no instances: the question answers true
  SetEvent(lone, ev_other, 10, {toOther, toBase, askNone, Code("global.log += 'yes';")});
  const int32_t tag = FindVariableId("tag");
  AddInstance(base, 0, 0)->localVariables.SetValue(tag, 0, RValue("b"));
  CInstance* d = AddInstance(derived, 0, 0);
  d->localVariables.SetValue(tag, 0, RValue("d"));
  CInstance* gone = AddInstance(derived, 0, 0);
  gone->localVariables.SetValue(tag, 0, RValue("gone"));
  gone->destroyed = true;
  CInstance caller(5, lone);
  // caller is a lone instance with id 5 that is not in the room, passed as self, and d is passed
  // as the other instance.
  PerformEvent(&caller, d, lone, ev_other, 10);
  EXPECT_EQ(Log(), "d b d yes");
}

TEST_F(WorldTest, VariableActionsAndArgumentKinds) {
  const int32_t o = NewObject();
  CAction set = Kind(ActionVariable);
  set.execType = ExecCode;
  set.argumentTextCount = 2;
  set.argumentTexts[0] = "global.n";
  set.argumentTexts[1] = "5";
  CAction add = set;
  add.relative = true;
  add.argumentTexts[1] = "2";
  // Kind 2 without quotes is plain text; with a quote it is an expression.
  CAction text = Call("test_answer", {"abc"});
  text.argumentKinds[0] = 2;
  CAction expr = Call("test_answer", {"'ab' + 'c'"});
  expr.argumentKinds[0] = 2;
  SetEvent(o, ev_step, 0, {set, add, Code("global.log += string(global.n);")});
  // The variable action is stored as a normal action. set assigns 5 and the relative add adds 2,
  // so the log reads 7.
  EXPECT_EQ(GetEvent(o, ev_step, 0)->actions[0].kind, ActionNormal);
  ASSERT_TRUE(PrepareAction(text));
  ASSERT_TRUE(PrepareAction(expr));
  // Both arguments end as constants: the plain text is taken as written, and the quoted expression
  // is evaluated at prepare time.
  EXPECT_EQ(text.argumentKinds[0], ArgConstant);
  EXPECT_EQ(text.argumentValues[0].string.str(), "abc");
  EXPECT_EQ(expr.argumentKinds[0], ArgConstant);  // a constant expression is folded
  EXPECT_EQ(expr.argumentValues[0].string.str(), "abc");
  CInstance* inst = AddInstance(o, 0, 0);
  PerformInstanceEvent(inst, inst, ev_step, 0);
  EXPECT_EQ(Log(), "7");
}

TEST_F(WorldTest, CompileErrorsInActionsAreFatal) {
  CAction bad = Code("x = ;");
  EXPECT_FALSE(PrepareAction(bad));
  ASSERT_EQ(reports.size(), 1u);
  // The report starts with a heading naming the code action, followed by \r.
  EXPECT_EQ(reports[0].rfind("COMPILATION ERROR in code action\r", 0), 0u) << reports[0];
  GetErrorState() = ErrorState{};
  CAction badArg = Call("test_answer", {"1 +"});
  EXPECT_FALSE(PrepareAction(badArg));
  ASSERT_EQ(reports.size(), 2u);
  // For a bad argument, the heading names the argument by its index from 0.
  EXPECT_EQ(reports[1].rfind("COMPILATION ERROR in argument 0\r", 0), 0u) << reports[1];
}

TEST_F(WorldTest, RoomChangeStopsTheList) {
  const int32_t o = NewObject();
  SetEvent(o, ev_step, 0,
           {Repeat("5"), Kind(ActionBeginBlock), Code("global.log += 'a';"), Call("test_end", {}),
            Kind(ActionEndBlock)});
  BuildEventLists();
  AddInstance(o, 0, 0);
  AddInstance(o, 0, 0);
  DispatchEvent(ev_step, 0);
  EXPECT_EQ(Log(), "a");  // the second instance and the other repeats never run
}

TEST_F(WorldTest, CreatingChangingAndDestroyingInstances) {
  const int32_t a = NewObject();
  const int32_t b = NewObject();
  GetObject(b)->depth = 7;
  GetObject(b)->solid = true;
  SetEvent(a, ev_create, 0, {Code("global.log += 'a' + string(global.k); global.k += 1;")});
  SetEvent(a, ev_destroy, 0, {Code("global.log += 'x';")});
  SetEvent(b, ev_create, 0, {Code("global.log += 'b';")});
  // Trace: k starts at 0, so the first create logs a0 and the second logs a1. The instances get
  // ids 100001 and 100002.
  EXPECT_EQ(Run("global.k = 0; global.first = instance_create(10, 20, " + std::to_string(a) + ");"
                "global.second = instance_create(0, 0, " + std::to_string(a) + ");"),
            "");
  RoomInstances().All()[0]->alarm[2] = 9;
  EXPECT_EQ(Run("with (global.first) { hp = 3; instance_change(" + std::to_string(b) + ", false); }"
                "with (global.second) instance_destroy();"),
            "");
  // instance_change with false runs no events, so no 'b' appears. Destroying the second instance
  // logs x.
  EXPECT_EQ(Log(), "a0a1x");
  ASSERT_EQ(RoomInstances().All().size(), 3u);
  // The change adds a new record at the end and marks the old record destroyed. The new record
  // takes depth and solid from b and keeps the old id, position, alarms and variables.
  CInstance* changed = RoomInstances().All()[2];
  EXPECT_EQ(changed->id, 100001);  // keeps the old id; the counter still advanced
  EXPECT_EQ(Rooms().LastInstanceId, 100003);
  EXPECT_EQ(changed->object_index, b);
  EXPECT_EQ(changed->depth, 7);
  EXPECT_TRUE(changed->solid);
  EXPECT_EQ(changed->alarm[2], 9);
  EXPECT_EQ(changed->x, 10);
  RValue hp;
  EXPECT_TRUE(changed->localVariables.GetValue(FindVariableId("hp"), 0, hp));
  EXPECT_EQ(hp.real, 3);
  EXPECT_TRUE(RoomInstances().All()[0]->destroyed);

  // with and dispatch skip destroyed instances.
  EXPECT_EQ(Run("global.count = 0; with (all) global.count += 1;"), "");
  RValue count;
  GlobalVariables().GetValue(FindVariableId("count"), 0, count);
  EXPECT_EQ(count.real, 1);
  RoomInstances().RemoveDestroyed();
  // The two destroyed records, the old first and the second, are removed, which leaves only the
  // changed instance.
  EXPECT_EQ(RoomInstances().All().size(), 1u);

  // Errors for missing objects and sprites.
  EXPECT_EQ(Run("global.r = instance_create(0, 0, 999);"), "");
  EXPECT_EQ(Run("with (all) instance_change(555, true);"), "");
  EXPECT_EQ(Run("with (all) instance_sprite(77);"), "");
  // Each missing object or sprite adds one report, in call order.
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_NE(reports[0].find("Creating instance for non-existing object: 999"), std::string::npos);
  EXPECT_NE(reports[1].find("Asking to change into non-existing object: 555"), std::string::npos);
  EXPECT_NE(reports[2].find("Setting instance to non-existing sprite: 77"), std::string::npos);
}

TEST_F(WorldTest, CopyFindAndNearest) {
  const int32_t a = NewObject();
  CInstance* first = AddInstance(a, 0, 0);
  first->alarm[0] = 4;
  first->localVariables.SetValue(FindVariableId("v"), 0, RValue(9));
  RValue copyId;
  int32_t newId = CopyInstance(first, false);
  // The copy takes the next id after 100001 and keeps the alarms of the original.
  EXPECT_EQ(newId, 100002);
  CInstance* copy = RoomInstances().All()[1];
  EXPECT_EQ(copy->id, 100002);
  EXPECT_EQ(copy->alarm[0], 4);
  copy->SetPosition(200000, 0);
  first->destroyed = true;
  AddInstance(a, 50, 50);
  EXPECT_EQ(Run("global.f = instance_find(all, 0); global.n = instance_nearest(0, 0, " + std::to_string(a) +
                "); global.far = instance_furthest(0, 0, " + std::to_string(a) + ");"
                "global.byid = instance_nearest(0, 0, 100003);"),
            "");
  auto global = [](const char* name) {
    RValue v;
    GlobalVariables().GetValue(FindVariableId(name), 0, v);
    return v.real;
  };
  // Worked values: the new instance at (50,50) gets 100003, about 70.7 from the origin, against
  // 200000 for the copy. The destroyed original is skipped everywhere.
  EXPECT_EQ(global("f"), 100002);    // the first listed is destroyed
  EXPECT_EQ(global("n"), 100003);    // the copy is too far away to be nearest
  EXPECT_EQ(global("far"), 100002);
  // An instance id in place of an object number finds nothing, and -4 comes back.
  EXPECT_EQ(global("byid"), -4);
}

TEST_F(WorldTest, Deactivation) {
  const int32_t a = NewObject();
  CInstance* one = AddInstance(a, 10, 10);
  CInstance* two = AddInstance(a, 100, 100);
  CInstance* three = AddInstance(a, 500, 500);
  // Region (0,0)-(200,200) inside, not me (two): one is deactivated, two stays.
  EXPECT_EQ(Run("with (" + std::to_string(two->id) + ") instance_deactivate_region(0, 0, 200, 200, true, true);"), "");
  EXPECT_TRUE(one->deactivated);
  EXPECT_EQ(RoomInstances().All(), (std::vector<CInstance*>{two, three}));
  EXPECT_EQ(Run("global.n = instance_number(all); instance_activate_all();"), "");
  // Deactivated instances leave the list, and activation appends them at its end.
  EXPECT_EQ(RoomInstances().All(), (std::vector<CInstance*>{two, three, one}));
  EXPECT_EQ(Run("instance_deactivate_object(" + std::to_string(a) + "); global.m = instance_number(all);"), "");
  EXPECT_TRUE(RoomInstances().All().empty());
  EXPECT_EQ(Run("instance_activate_object(" + std::to_string(a) + ");"), "");
  EXPECT_EQ(RoomInstances().All().size(), 3u);
}

// Object and event numbers beyond the integers saturate and name nothing; NaN is 0,
// the first object and the first event of a kind.
TEST_F(WorldTest, ObjectAndEventNumbersBeyondTheIntegers) {
  const double nan = std::nan("");
  const int32_t first = NewObject();
  ASSERT_EQ(first, 0);
  SetEvent(first, ev_create, 0, {Code("global.log += 'c';")});
  SetEvent(first, ev_other, 10, {Code("global.log += 'u';")});
  CInstance* i = AddInstance(first, 5, 5);
  // Worked cases: NaN gives 0, the first object, so a new instance 100002 runs its create event.
  // The event_user and event_perform calls with NaN run user event 0 and create. 1e10 saturates to
  // 2147483647 and names nothing, and -1e10 names nothing either.
  const struct {
    const char* function;
    std::vector<RValue> args;
    double result;
    const char* log;  // what the call adds to the log
  } steps[] = {
      {"instance_create", {0, 0, nan}, 100002, "c"},
      {"instance_create", {0, 0, 1e10}, -4, ""},
      {"instance_number", {nan}, 2, ""},
      {"instance_exists", {1e10}, 0, ""},
      {"instance_exists", {-1e10}, 0, ""},
      {"instance_find", {0, nan}, 100001, ""},
      {"instance_find", {0, 1e10}, -4, ""},
      {"instance_nearest", {0, 0, nan}, 100002, ""},
      {"event_user", {nan}, 0, "u"},
      {"event_user", {1e10}, 0, ""},
      {"event_user", {-1e10}, 0, ""},
      {"event_perform", {nan, nan}, 0, "c"},
      {"event_perform", {1e10, 1e10}, 0, ""},
      {"event_perform_object", {nan, ev_other, 10}, 0, "u"},
  };
  for (const auto& step : steps) {
    Run("global.log = '';");
    // Each function runs with i as its instance.
    const RValue result = Invoke(i, step.function, step.args);
    EXPECT_EQ(result.real, step.result) << step.function << "(" << step.args[0].real << ")";
    EXPECT_EQ(Log(), step.log) << step.function << "(" << step.args[0].real << ")";
  }
  // Only the create with 1e10 reports, naming the saturated number.
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Creating instance for non-existing object: 2147483647"), std::string::npos);
}

TEST_F(WorldTest, InstanceFieldsKeepSpeedAndDirectionCoupled) {
  CInstance i(100001, 0);
  i.SetDirection(-90);
  // Directions wrap into 0 up to 360: -90 becomes 270 and 720 becomes 0.
  EXPECT_EQ(i.direction, 270);
  i.SetDirection(720);
  EXPECT_EQ(i.direction, 0);
  i.SetSpeed(2);
  EXPECT_EQ(i.hspeed, 2);
  EXPECT_EQ(i.vspeed, 0);
  i.SetDirection(90);
  EXPECT_EQ(i.hspeed, 0);  // snapped: cos(90) is not exactly 0
  // Direction 90 points up, so vspeed is negative.
  EXPECT_EQ(i.vspeed, -2);
  i.SetHSpeed(-2);
  EXPECT_DOUBLE_EQ(i.speed, std::sqrt(8.0));
  // With hspeed -2 and vspeed -2, speed is √8 and the direction 135.
  EXPECT_EQ(i.direction, 135);
  i.SetVSpeed(0);
  EXPECT_EQ(i.direction, 180);
  i.SetHSpeed(0);
  EXPECT_EQ(i.direction, 0);
  // Setting both speed parts to 0 gives direction 0 and speed 0.
  EXPECT_EQ(i.speed, 0);
  i.SetPathPosition(1.5);
  // The path position is clamped to 0..1, and NaN becomes 0.
  EXPECT_EQ(i.path_position, 1);
  i.SetPathPosition(std::nan(""));
  EXPECT_EQ(i.path_position, 0);
  // Alarm 12 reads -1, and setting it leaves alarm 11 at -1 as well.
  EXPECT_EQ(i.GetAlarm(12), -1);
  i.SetAlarm(12, 5);
  EXPECT_EQ(i.GetAlarm(11), -1);
  // No sprite: the box is far away.
  i.UpdateBoundingBox();
  EXPECT_EQ(i.Box().left, -100000);
  EXPECT_EQ(i.Box().bottom, -100000);
}

TEST_F(WorldTest, RunErrorHeadingsNameTheEvent) {
  const int32_t o = NewObject();
  SetEvent(o, ev_step, 1, {Code("x = 1;"), Code("y = undefined_thing;")});
  CInstance* inst = AddInstance(o, 0, 0);
  PerformInstanceEvent(inst, inst, ev_step, 1);
  ASSERT_EQ(reports.size(), 1u);
  // Step subtype 1 is the Begin Step event. Actions are counted from 1, so the failing second
  // action is "action number 2", and the object appears under the name __newobject0.
  EXPECT_EQ(reports[0].rfind("ERROR in\r\naction number 2\r\nof Begin Step Event\r\nfor object __newobject0:\r\n\r\n", 0),
            0u)
      << reports[0];
}

}  // namespace
}  // namespace hearth
