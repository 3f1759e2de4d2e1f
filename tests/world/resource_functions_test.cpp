// Game code reading and changing scripts, paths, time lines, objects and rooms while
// the game runs: each family's results, edits and error messages.
#include <optional>

#include "resources/background.h"
#include "resources/path.h"
#include "world/event_names.h"
#include "world/time_line.h"
#include "world_fixture.h"

namespace hearth::test {
namespace {

// One expression or statement list run as game code: what it gives (as "string()"
// shows it) and the error message it reports, if any.
struct Case {
  const char* code;
  const char* expected;
  const char* error = "";
};

// Fixture for game code that edits the global path, time line, room and background tables.
// Clearing them in both SetUp and TearDown makes each test's first added resource get index 0,
// which the expected names such as "__newpath0" and the literal indices rely on. Scripts are
// cleared only on the way out, because the one test that sets scripts installs its own.
class ResourceFunctions : public WorldTest {
 protected:
  // The tables are cleared after the base setup, so anything the base setup adds to them is
  // removed before the test runs.
  void SetUp() override {
    WorldTest::SetUp();
    Paths().Clear();
    TimeLines().Clear();
    Rooms().rooms.Clear();
    Backgrounds().Clear();
  }
  // Clearing before the base teardown leaves no resource added by game code for the base fixture
  // to see.
  void TearDown() override {
    Paths().Clear();
    TimeLines().Clear();
    Rooms().rooms.Clear();
    Backgrounds().Clear();
    ClearScripts();
    WorldTest::TearDown();
  }

  // Runs the setup statements, then the expression; its value as text.
  std::string Eval(const std::string& setup, const std::string& expression) {
    // Wrapping the expression in string() and storing it in global.log turns any value into text,
    // so numbers, names and the "ERROR" of a failed script all compare as strings.
    const std::string error = Run(setup + "\nglobal.log = string(" + expression + ");");
    // Run's returned error must be empty even for cases that expect a report, since those messages
    // land in reports while the expression still yields a value.
    EXPECT_EQ(error, "") << setup << " / " << expression;
    return Log();
  }

  // Game state carries over from one case to the next: only the setup text runs again for each
  // case. For example, in the object cases object_add() gives 3 and the next case deletes that
  // object.
  void Check(const std::vector<Case>& cases, const std::string& setup = "") {
    for (const Case& c : cases) {
      // Emptied per case, so the report count checked below belongs to this case alone.
      reports.clear();
      const std::string code = c.code;
      // A case with ";" is statements whose effect the part after "=>" shows.
      const size_t arrow = code.find(" => ");
      const std::string result = arrow == std::string::npos ? Eval(setup, code)
                                                            : Eval(setup + code.substr(0, arrow), code.substr(arrow + 4));
      EXPECT_EQ(result, c.expected) << code;
      // An expected error must appear as exactly one report that contains it as a substring, so an
      // extra or repeated message also fails the case.
      if (*c.error) {
        ASSERT_EQ(reports.size(), 1u) << code;
        EXPECT_NE(reports[0].find(c.error), std::string::npos) << code << ": " << reports[0];
      } else {
        EXPECT_TRUE(reports.empty()) << code << ": " << (reports.empty() ? "" : reports[0]);
      }
    }
  }
};

// The std::nullopt entry leaves script index 1 empty, so the scripts are add 0, missing 1, count
// 2, broken 3 and whoami 4. With add, (0, 1, 2) gives 1 + 2 * 10 = 21, and (0.4, 3) rounds to
// script 0 and gives 3 because the unpassed argument1 adds nothing.
TEST_F(ResourceFunctions, Scripts) {
  SetScriptsFromSources({ScriptSource{"add", "return argument0 + argument1 * 10;"}, std::nullopt,
                         ScriptSource{"count", "return argument_count_probe;"},
                         ScriptSource{"broken", "return undefined_thing + 1;"},
                         ScriptSource{"whoami", "return x;"}});
  // Compilation succeeds although "broken" names an undefined variable; that error is reported
  // only when script 3 runs, as its case shows.
  ASSERT_TRUE(CompileScripts()) << ErrorText();
  Check({
      {"script_name(0)", "add"},
      {"script_get_name(0)", "add"},
      {"script_name(1)", "<undefined>"},
      {"script_get_name(99)", "<undefined>"},
      {"script_exists(0)", "1"},
      {"script_exists(1)", "0"},
      {"script_exists(-1)", "0"},
      {"script_get_text(0)", "return argument0 + argument1 * 10;"},
      {"script_get_text(1)", ""},
      {"script_execute(0, 1, 2)", "21"},
      {"script_execute(0.4, 3)", "3"},  // the index is rounded
      {"script_execute(1, 1)", "0", "Trying to execute non-existing script."},
      {"script_execute(3)", "ERROR", "undefined_thing"},
      {"x = 7; => script_execute(4)", "7"},  // runs for the caller
  });
}

// Each case reruns the setup, so it works on a new path of its own with points (0,0) at speed 100
// and (100,0) at speed 50, and p + 1 never exists. Midway, x is 50 and the speed is (100 + 50) / 2
// = 75. A point index past the end reads as x 0 and speed 1, while a missing path gives -1. Kind 7
// is ignored, closed 0.5 counts as 1, and precision 12 and -3 are clamped to 8 and 0.
TEST_F(ResourceFunctions, PathsReadAndEdit) {
  // The path is set open and of kind 0 here, so the checks of length and point order don't depend
  // on the defaults of path_add.
  const std::string setup = "p = path_add(); path_set_kind(p, 0); path_set_closed(p, 0);"
                            "path_add_point(p, 0, 0, 100); path_add_point(p, 100, 0, 50);";
  // Changing point 0 to (0,30) gives a length of sqrt(100^2 + 30^2) = 104.40. Inserting (50,50) at
  // index 1 gives 50 + 3 points = 53. Shifting by (5,7) moves (100,0) to 105 + 7 = 112. A
  // horizontal scale of 2 doubles the length to 200. Rotating by 90 turns (0,0) about the middle
  // of the path to a y of 50 rounded, and it leaves the length at 100.
  Check(
      {
          {"path_name(p)", "__newpath0"},
          {"path_get_name(p + 1)", "<undefined>"},
          {"path_exists(p)", "1"},
          {"path_get_length(p)", "100"},
          {"path_get_kind(p)", "0"},
          {"path_get_closed(p)", "0"},
          {"path_get_precision(p)", "4"},
          {"path_get_number(p)", "2"},
          {"path_get_point_x(p, 1)", "100"},
          {"path_get_point_speed(p, 1)", "50"},
          {"path_get_point_x(p, 5)", "0"},
          {"path_get_point_speed(p, 5)", "1"},
          {"path_get_point_speed(p + 1, 0)", "-1"},
          {"path_get_length(p + 1)", "-1"},
          {"path_get_x(p, 0.5)", "50"},
          {"path_get_speed(p, 0.5)", "75"},
          {"path_get_y(p + 1, 0.5)", "-1"},
          {"path_set_kind(p, 7); => path_get_kind(p)", "0"},
          {"path_set_kind(p, 1); => path_get_kind(p)", "1"},
          {"path_set_closed(p, 0.5); => path_get_closed(p)", "1"},
          {"path_set_precision(p, 12); => path_get_precision(p)", "8"},
          {"path_set_precision(p, -3); => path_get_precision(p)", "0"},
          {"path_insert_point(p, 1, 50, 50, 100); => path_get_point_y(p, 1) + path_get_number(p)", "53"},
          {"path_change_point(p, 0, 0, 30, 100); => path_get_length(p)", "104.40"},
          {"path_delete_point(p, 0); => path_get_point_x(p, 0)", "100"},
          {"path_clear_points(p); => path_get_number(p) + path_get_length(p)", "0"},
          {"path_reverse(p); => path_get_point_x(p, 0)", "100"},
          {"path_mirror(p); => path_get_point_x(p, 0)", "100"},
          {"path_flip(p); path_shift(p, 0, 10); => path_get_point_y(p, 1)", "10"},
          {"path_shift(p, 5, 7); => path_get_point_x(p, 1) + path_get_point_y(p, 1)", "112"},
          {"path_scale(p, 2, 1); => path_get_length(p)", "200"},
          {"path_rotate(p, 90); => round(path_get_point_y(p, 0))", "50"},
          {"path_rotate(p, 90); => round(path_get_length(p))", "100"},
          // Edits of a missing path do nothing and report nothing.
          {"path_add_point(p + 1, 1, 1, 100); path_reverse(p + 1); => path_exists(p + 1)", "0"},
      },
      setup);
}

// The setup path runs from (0,0) to (30,40), so its length is 50 and a copy shows 50 + closed 0.
// In the first case p is 0, so the duplicate gets index 1.
TEST_F(ResourceFunctions, PathsAddCopyAndDelete) {
  const std::string setup = "p = path_add(); path_set_closed(p, 0); path_add_point(p, 0, 0, 100);"
                            "path_add_point(p, 30, 40, 100);";
  // Appending a path to itself doubles it to 4 points. A failed assign or append leaves the target
  // at its 2 points. When both paths are missing, only the missing target is reported.
  Check(
      {
          {"path_duplicate(p)", "1"},
          {"q = path_duplicate(p); => path_get_length(q) + path_get_closed(q)", "50"},
          {"path_duplicate(p + 1)", "0", "Trying to duplicate non-existing path."},
          {"q = path_add(); path_assign(q, p); => path_get_number(q)", "2"},
          {"path_assign(p, p + 5); => path_get_number(p)", "2", "Error assigning a path."},
          {"path_append(p, p); => path_get_number(p)", "4"},
          {"path_append(p + 1, p); => 0", "0", "Appending to non-existing path."},
          {"path_append(p, p + 1); => path_get_number(p)", "2", "Appending a non-existing path."},
          {"path_append(p + 1, p + 2); => 0", "0", "Appending to non-existing path."},
          {"path_delete(p)", "1"},
          {"path_delete(p); => path_exists(p)", "0"},
          {"path_delete(p + 1)", "0", "Trying to delete non-existing path."},
      },
      setup);
}

TEST_F(ResourceFunctions, TimeLines) {
  Check({
      {"timeline_add()", "0"},
      {"timeline_name(0)", "__newtimeline0"},
      {"timeline_get_name(1)", "<undefined>"},
      {"timeline_exists(0) * 10 + timeline_exists(1)", "10"},
      {"timeline_moment_add(0, 5, 'a = 1'); timeline_moment_add(0, 5, 'b = 2'); timeline_moment_add(0, 2, 'c = 3');"
       " => 0",
       "0"},
      {"timeline_moment_add(7, 1, 'a = 1'); => timeline_exists(7)", "0"},
      {"timeline_moment_clear(0, 3); timeline_moment_clear(9, 5); => 0", "0"},
      {"timeline_delete(0)", "1"},
      {"timeline_delete(0)", "0", "Trying to delete non-existing timeline."},
  });
  // The moments as the calls above left them before the delete: steps 2 and 5.
}

// Moments are kept sorted by step, so step 2 comes first although step 5 was added before it. The
// two actions added at step 5 share one moment, and clearing step 9 removes that moment, which
// leaves two.
TEST_F(ResourceFunctions, TimeLineMomentsKeepOrderAndActions) {
  Run("t = timeline_add(); timeline_moment_add(t, 5, 'a = 1'); timeline_moment_add(t, 5, 'b = 2');"
      "timeline_moment_add(t, 2, 'c = 3'); timeline_moment_add(t, 9, 'd = 4'); timeline_moment_clear(t, 9);");
  // Index 0 because SetUp emptied the table, so the time line added above is the first.
  CTimeLine* line = TimeLines().Get(0);
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->Count(), 2);
  EXPECT_EQ(line->MomentStep(0), 2);
  EXPECT_EQ(line->MomentStep(1), 5);
  EXPECT_EQ(line->MomentEvent(1)->Count(), 2);
  // The second action at step 5 carries compiled code, so the second add appended to the moment
  // rather than replacing it.
  EXPECT_NE(line->MomentEvent(1)->actions[1].code, nullptr);
}

TEST_F(ResourceFunctions, ObjectsPropertiesAndParents) {
  const int32_t a = NewObject();
  const int32_t b = NewObject(a);
  // The chain is 0 <- 1 <- 2, so object 2 has 0 as a grandparent. An object is not its own
  // ancestor, and a missing object gives -1. Sprites round (17.6 gives 18), and flags round as
  // well (0.5 gives 1, 0.4 gives 0).
  const int32_t c = NewObject(b);
  GetObject(a)->depth = 12;
  GetObject(a)->sprite = 4;
  (void)c;
  // Setting a parent to itself or to a descendant reports a cycle. By the last parent case object
  // 2 has no parent, but object 1 is still a child of 0, so it still reports one. A negative
  // parent clears the link without a report, and a missing child changes nothing.
  Check({
      {"object_name(0)", "__newobject0"},
      {"object_get_name(9)", "<undefined>"},
      {"object_exists(2) * 10 + object_exists(3)", "10"},
      {"object_get_sprite(0)", "4"},
      {"object_get_depth(0)", "12"},
      {"object_get_solid(0)", "0"},
      {"object_get_visible(0)", "1"},
      {"object_get_persistent(0)", "0"},
      {"object_get_mask(0)", "-1"},
      {"object_get_parent(2)", "1"},
      {"object_get_parent(9)", "-1"},
      {"object_get_depth(9)", "-1"},
      {"object_is_ancestor(2, 0)", "1"},
      {"object_is_ancestor(0, 2)", "0"},
      {"object_is_ancestor(2, 2)", "0"},
      {"object_is_ancestor(9, 0)", "-1"},
      {"object_set_sprite(0, 17.6); => object_get_sprite(0)", "18"},
      {"object_set_depth(0, -5); => object_get_depth(0)", "-5"},
      {"object_set_mask(0, 3); => object_get_mask(0)", "3"},
      {"object_set_solid(0, 0.5); => object_get_solid(0)", "1"},
      {"object_set_visible(0, 0.4); => object_get_visible(0)", "0"},
      {"object_set_persistent(0, 1); => object_get_persistent(0)", "1"},
      {"object_set_depth(9, 1); => object_exists(9)", "0"},
      {"object_set_parent(0, 0); => object_get_parent(0)", "-1", "Creating a cycle in the parent relation."},
      {"object_set_parent(0, 2); => object_get_parent(0)", "-1", "Creating a cycle in the parent relation."},
      {"object_set_parent(0, 7); => object_get_parent(0)", "-1", "Setting a non-existing parent."},
      {"object_set_parent(9, 7); => 0", "0"},
      {"object_set_parent(2, -5); => object_get_parent(2)", "-1"},
      {"object_set_parent(0, 1); => object_get_parent(0)", "-1", "Creating a cycle in the parent relation."},
      {"object_add()", "3"},
      {"object_delete(3); => object_exists(3)", "0"},
      {"object_delete(3)", "0", "Trying to delete non-existing object."},
  });
}

// Setting a parent makes the child inherit the parent's step event, so the child joins the step
// event list. Clearing the parent with -1 drops it again, and each change raises the objects
// generation.
TEST_F(ResourceFunctions, ObjectParentChangeRebuildsEventLists) {
  const int32_t parent = NewObject();
  const int32_t child = NewObject();
  SetEvent(parent, ev_step, 0, {Code("global.log += 'p';")});
  BuildEventLists();
  EXPECT_EQ(EventObjects(ev_step, 0), (std::vector<int32_t>{parent}));
  const std::uint64_t before = ObjectsGeneration();
  Run("object_set_parent(" + std::to_string(child) + ", " + std::to_string(parent) + ");");
  EXPECT_EQ(EventObjects(ev_step, 0), (std::vector<int32_t>{parent, child}));
  EXPECT_GT(ObjectsGeneration(), before);
  Run("object_set_parent(" + std::to_string(child) + ", -1);");
  EXPECT_EQ(EventObjects(ev_step, 0), (std::vector<int32_t>{parent}));
}

// Two adds to the same step event append actions in call order, which the "ab" log checks. Adds
// with an event type of 11, an event number of -1, an alarm number of 100000 or a missing object 5
// are all dropped without a report.
TEST_F(ResourceFunctions, ObjectEventsAddedAndCleared) {
  const int32_t o = NewObject();
  BuildEventLists();
  Run("object_event_add(0, ev_step, 0, 'global.log += \"a\"');"
      "object_event_add(0, ev_step, 0, 'global.log += \"b\"');"
      "object_event_add(0, 11, 0, 'x = 1'); object_event_add(0, ev_step, -1, 'x = 1');"
      "object_event_add(0, ev_alarm, 100000, 'x = 1'); object_event_add(5, ev_step, 0, 'x = 1');");
  EXPECT_TRUE(reports.empty());
  ASSERT_NE(GetEvent(o, ev_step, 0), nullptr);
  EXPECT_EQ(GetEvent(o, ev_step, 0)->Count(), 2);
  EXPECT_LE(GetObject(o)->events[ev_alarm].size(), 1u);  // no room made for a number that far
  EXPECT_EQ(EventObjects(ev_step, 0), (std::vector<int32_t>{o}));
  CInstance* inst = AddInstance(o, 0, 0);
  Run("global.log = '';");
  PerformInstanceEvent(inst, inst, ev_step, 0);
  EXPECT_EQ(Log(), "ab");

  // Clearing an event without actions changes nothing, not even the generation.
  const std::uint64_t generation = ObjectsGeneration();
  // Object 4 does not exist, and object 0 has no draw actions.
  Run("object_event_clear(0, ev_draw, 0); object_event_clear(4, ev_step, 0);");
  EXPECT_EQ(ObjectsGeneration(), generation);
  Run("object_event_clear(0, ev_step, 0);");
  EXPECT_EQ(GetEvent(o, ev_step, 0), nullptr);
  EXPECT_TRUE(EventObjects(ev_step, 0).empty());
  EXPECT_GT(ObjectsGeneration(), generation);
}

// A syntax error in the added code is reported as one compilation error when object_event_add
// runs, not later when the event fires.
TEST_F(ResourceFunctions, ObjectEventWithBadCodeIsACompilationError) {
  NewObject();
  Run("object_event_add(0, ev_create, 0, 'x = = 1');");
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("COMPILATION ERROR in code action"), std::string::npos) << reports[0];
}

// A width of 800.4 is stored as the whole number 800, c_red is stored as 255, and a third argument
// of 0 turns the colour display off. Setting the missing room 5 creates nothing, and an assign
// with either room missing reports the same message.
TEST_F(ResourceFunctions, RoomsSettings) {
  Check({
      {"room_add()", "0"},
      {"room_name(0)", "__newroom0"},
      {"room_get_name(3)", "<undefined>"},
      {"room_exists(0) * 10 + room_exists(1)", "10"},
      {"room_set_width(0, 800.4); room_set_height(0, 300); room_set_caption(0, 'Hi');"
       "room_set_persistent(0, 1); room_set_code(0, 'x = 1'); room_set_background_color(0, c_red, 0);"
       "room_set_view_enabled(0, 1); => 0",
       "0"},
      {"room_set_width(5, 10); => room_exists(5)", "0"},
      {"room_duplicate(0)", "1"},
      {"room_duplicate(7)", "0", "Trying to duplicate non-existing room."},
      {"room_assign(0, 1); => room_exists(0)", "1"},
      {"room_assign(0, 9); => 0", "0", "Error assigning a room."},
      {"room_assign(9, 0); => 0", "0", "Error assigning a room."},
  });
  const CRoom* room = Rooms().rooms.Get(0);
  ASSERT_NE(room, nullptr);
  EXPECT_EQ(room->room_width, 800);
  EXPECT_EQ(room->room_height, 300);
  EXPECT_EQ(room->room_caption, "Hi");
  EXPECT_TRUE(room->room_persistent);
  EXPECT_EQ(room->creationCode, "x = 1");
  EXPECT_EQ(room->background_color, 255);
  EXPECT_FALSE(room->background_showcolor);
  EXPECT_TRUE(room->view_enabled);
  EXPECT_EQ(Rooms().rooms.Get(1)->room_width, 800);  // the duplicate is a copy
}

// Background layer 8, view 8 and view -1 are out of range, so those calls change nothing and
// report nothing, as the empty reports at the end confirm.
TEST_F(ResourceFunctions, RoomBackgroundsAndViews) {
  Run("r = room_add();"
      "room_set_background(r, 2, 1, 1, 4, 10.5, 20.25, 0, 1, 1.5, -2, 0.5);"
      "room_set_background(r, 8, 1, 1, 4, 1, 1, 1, 1, 1, 1, 1);"
      "room_set_view(r, 7, 1, 10.4, 20, 300, 200, 5, 6, 600, 400, 40, 50, 3, 4, 9);"
      "room_set_view(r, 8, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);"
      "room_set_view(r, -1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1);");
  CRoom* room = Rooms().rooms.Get(0);
  ASSERT_NE(room, nullptr);
  // These two fields are set by hand to see which ones the later call writes: it resets xscale to
  // 1 but leaves blend as it was.
  room->backgrounds[2].background_blend = 77;  // kept by a later change
  room->backgrounds[2].background_xscale = 3;
  Run("room_set_background(0, 2, 1, 1, 4, 10.5, 20.25, 0, 1, 1.5, -2, 0.5);");
  const CBack& b = room->backgrounds[2];
  EXPECT_TRUE(b.background_visible);
  EXPECT_TRUE(b.background_foreground);
  EXPECT_EQ(b.background_index, 4);
  EXPECT_EQ(b.background_x, 10.5);
  EXPECT_EQ(b.background_y, 20.25);
  EXPECT_FALSE(b.background_htiled);
  EXPECT_TRUE(b.background_vtiled);
  EXPECT_EQ(b.background_hspeed, 1.5);
  EXPECT_EQ(b.background_vspeed, -2);
  EXPECT_EQ(b.background_alpha, 0.5);
  EXPECT_EQ(b.background_xscale, 1);
  EXPECT_EQ(b.background_blend, 77);
  const CView& v = room->views[7];
  EXPECT_TRUE(v.view_visible);
  // The view position 10.4 is stored as the whole number 10.
  EXPECT_EQ(v.view_xview, 10);
  EXPECT_EQ(v.view_wport, 600);
  EXPECT_EQ(v.view_vborder, 50);
  EXPECT_EQ(v.view_vspeed, 4);
  EXPECT_EQ(v.view_object, 9);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(room->views[i].view_visible) << i;
  EXPECT_TRUE(reports.empty());
}

// The id counters start at 100500 and 10000000, so new instances get 100501 and 100502 and the
// counter ends at the last id given. The tile ids also come from a counter, which reaches 10000002
// by the second tile. For the missing room 4, room_tile_add gives -1 and room_tile_add_ext gives
// 0, both without a report.
TEST_F(ResourceFunctions, RoomInstancesAndTiles) {
  const int32_t o = NewObject();
  // Only background index 0 exists, so tiles that use background 3 are reported as missing even
  // when the room is missing too.
  Backgrounds().Add("bg", std::make_unique<CBackground>());
  Rooms().LastInstanceId = 100500;
  Rooms().LastTileId = 10000000;
  Check({
      {"room_add()", "0"},
      {"room_instance_add(0, 10.5, 20, 0)", "100501"},
      {"room_instance_add(0, 1, 2, 0)", "100502"},
      {"room_instance_add(4, 1, 2, 0)", "-1"},
      {"room_tile_add(0, 0, 1, 2, 16, 16, 3.5, 4, -10)", "0"},
      {"room_tile_add_ext(0, 0, 1, 2, 16, 16, 3.5, 4, -10, 2, 3, 0.5)", "1"},
      {"room_tile_add(4, 0, 1, 2, 16, 16, 3.5, 4, -10)", "-1"},
      {"room_tile_add_ext(4, 0, 1, 2, 16, 16, 3.5, 4, -10, 2, 3, 0.5)", "0"},
      {"room_tile_add(4, 3, 1, 2, 16, 16, 3.5, 4, -10)", "-1", "Background does not exist."},
      {"room_tile_add_ext(4, 3, 1, 2, 16, 16, 3.5, 4, -10, 1, 1, 1)", "0", "Background does not exist."},
      {"room_tile_add(0, 3, 1, 2, 16, 16, 3.5, 4, -10)", "-1", "Background does not exist."},
  });
  const CRoom* room = Rooms().rooms.Get(0);
  ASSERT_EQ(room->placedInstances.size(), 2u);
  EXPECT_EQ(room->placedInstances[0].x, 10.5);
  EXPECT_EQ(room->placedInstances[0].object, o);
  EXPECT_EQ(room->placedInstances[1].id, 100502);
  EXPECT_EQ(Rooms().LastInstanceId, 100502);
  ASSERT_EQ(room->tiles.size(), 2u);
  EXPECT_EQ(room->tiles[0].x, 3.5);
  EXPECT_EQ(room->tiles[0].depth, -10);
  EXPECT_EQ(room->tiles[0].xscale, 1);
  // room_tile_add sets no scale or colour, so the tile gets a scale of 1 and white (0xFFFFFF) as
  // its blend.
  EXPECT_EQ(room->tiles[0].blend, 0xFFFFFF);
  EXPECT_EQ(room->tiles[1].yscale, 3);
  EXPECT_EQ(room->tiles[1].alpha, 0.5);
  EXPECT_EQ(room->tiles[1].id, 10000002);
  // Clearing the missing room 5 is silent. For room 0, both lists are emptied in place, so the
  // room pointer taken above stays valid.
  Run("room_instance_clear(0); room_tile_clear(0); room_instance_clear(5); room_tile_clear(5);");
  EXPECT_TRUE(room->placedInstances.empty());
  EXPECT_TRUE(room->tiles.empty());
}

}  // namespace
}  // namespace hearth::test
