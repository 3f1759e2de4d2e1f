// The built-in variables as game code sees them: their order, kinds, read-only
// entries, array ranges and the side effects of writing them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include "graphics/room_frame.h"
#include "resources/background.h"
#include "resources/sprite_list.h"
#include "base/temp_directory.h"
#include "world/current_room.h"
#include "world/event_names.h"
#include "world/input_state.h"
#include "world_fixture.h"

namespace hearth {
namespace {

// Expected layout of the built-in variable table: a name's position here is its variable id. The
// 49 instance variables take ids 0 to 48, and the globals start at argument_relative (49) and end
// at error_last (150).
const char* const kTableOrder[] = {
    // instance variables
    "x", "y", "xprevious", "yprevious", "xstart", "ystart", "hspeed", "vspeed", "direction", "speed",
    "friction", "gravity", "gravity_direction", "object_index", "id", "alarm", "solid", "visible",
    "persistent", "depth", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "sprite_index",
    "image_index", "image_single", "image_number", "sprite_width", "sprite_height", "sprite_xoffset",
    "sprite_yoffset", "image_xscale", "image_yscale", "image_angle", "image_alpha", "image_blend",
    "image_speed", "mask_index", "path_index", "path_position", "path_positionprevious", "path_speed",
    "path_scale", "path_orientation", "path_endaction", "timeline_index", "timeline_position",
    "timeline_speed",
    // global variables
    "argument_relative", "argument", "argument0", "argument1", "argument2", "argument3", "argument4",
    "argument5", "argument6", "argument7", "argument8", "argument9", "argument10", "argument11",
    "argument12", "argument13", "argument14", "argument15", "room", "room_first", "room_last",
    "transition_kind", "transition_steps", "score", "lives", "health", "game_id", "working_directory",
    "temp_directory", "program_directory", "instance_count", "instance_id", "room_width", "room_height",
    "room_caption", "room_speed", "room_persistent", "background_color", "background_showcolor",
    "background_visible", "background_foreground", "background_index", "background_x", "background_y",
    "background_width", "background_height", "background_htiled", "background_vtiled",
    "background_xscale", "background_yscale", "background_hspeed", "background_vspeed",
    "background_blend", "background_alpha", "view_enabled", "view_current", "view_visible", "view_xview",
    "view_yview", "view_wview", "view_hview", "view_xport", "view_yport", "view_wport", "view_hport",
    "view_angle", "view_hborder", "view_vborder", "view_hspeed", "view_vspeed", "view_object", "mouse_x",
    "mouse_y", "mouse_button", "mouse_lastbutton", "keyboard_key", "keyboard_lastkey",
    "keyboard_lastchar", "keyboard_string", "cursor_sprite", "show_score", "show_lives", "show_health",
    "caption_score", "caption_lives", "caption_health", "fps", "current_time", "current_year",
    "current_month", "current_day", "current_weekday", "current_hour", "current_minute",
    "current_second", "event_type", "event_number", "event_object", "event_action", "secure_mode",
    "error_occurred", "error_last"};

// Names that must be read-only, with writable false and no setter. Every name not listed here must
// be writable and have a setter, so adding a variable means updating both arrays.
const char* const kReadOnly[] = {
    "object_index", "id", "bbox_left", "bbox_right", "bbox_top", "bbox_bottom", "image_number",
    "sprite_width", "sprite_height", "sprite_xoffset", "sprite_yoffset", "path_index",
    "argument_relative", "room_first", "room_last", "game_id", "working_directory", "temp_directory",
    "program_directory", "instance_count", "instance_id", "room_width", "room_height",
    "background_width", "background_height", "view_current", "mouse_x", "mouse_y", "fps",
    "current_time", "current_year", "current_month", "current_day", "current_weekday", "current_hour",
    "current_minute", "current_second", "event_type", "event_number", "event_object", "event_action",
    "secure_mode"};

// Each test starts with no sprites, backgrounds or rooms and fresh input state. It has one
// instance, self, of a new object at (0, 0), and every Do and Eval call runs as that instance.
class BuiltinVariableTable : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Sprites().Clear();
    Backgrounds().Clear();
    Rooms().rooms.Clear();
    // Input is reset so that defaults such as keyboard_lastkey reading 0 do not depend on earlier
    // tests.
    Input() = InputState{};
    object = NewObject();
    self = AddInstance(object, 0, 0);
  }
  void TearDown() override {
    // The current room is cleared before the room list, so the current room never refers to a room
    // that has just been removed.
    SetCurrentRoom(nullptr, -1);
    Rooms().rooms.Clear();
    Sprites().Clear();
    Backgrounds().Clear();
    WorldTest::TearDown();
  }

  // Runs code for self; "" or the error text.
  std::string Do(const std::string& text) {
    // Do compiles with the flag false and Eval with true; Eval's texts are lone expressions whose
    // value comes back through result.
    CCode code(text, false);
    // The stage that failed is named in the returned text, and success gives "", which the tests
    // compare against.
    if (!code.Compile()) return "compile: " + ErrorText();
    RValue result;
    return ExecuteCode(self, self, &code, result) ? std::string() : ErrorText();
  }
  RValue Eval(const std::string& text) {
    CCode code(text, true);
    if (!code.Compile()) return RValue("compile: " + ErrorText());
    RValue result;
    // A runtime error comes back as a string value, so Real's IsReal check fails and prints the
    // message.
    if (!ExecuteCode(self, self, &code, result)) return RValue("error: " + ErrorText());
    return result;
  }
  double Real(const std::string& text) {
    const RValue v = Eval(text);
    // On a non-real result the test is marked failed with the text that caused it, but v.real is
    // still returned.
    EXPECT_TRUE(v.IsReal()) << text << " gave " << v.string.str();
    return v.real;
  }
  std::string Text(const std::string& text) { return Eval(text).string.str(); }

  // A sprite of the given number of 4 x 6 opaque frames.
  static int32_t AddSprite(int frames) {
    const int32_t index = SpriteCreateEmpty();
    // One frame holds 4 × 6 = 24 pixels, all of the same value.
    RawBitmap frame{4, 6, std::vector<uint32_t>(24, 0xFF00FF00u)};
    for (int i = 0; i < frames; ++i) SpriteGet(index)->AddFrameFromBitmap(frame, true);
    return index;
  }
  CRoom* EnterRoom() {
    // Two rooms are made and index 1 becomes current, so room reads 1 and room = 0 names an
    // existing other room.
    Rooms().rooms.Add("first", std::make_unique<CRoom>());
    Rooms().rooms.Add("second", std::make_unique<CRoom>());
    CRoom* room = Rooms().rooms.Get(1);
    SetCurrentRoom(room, 1);
    return room;
  }

  int32_t object = 0;
  CInstance* self = nullptr;
};

// Each name's index in kTableOrder must be both its table index and the id FindVariableId gives,
// and every entry needs a getter.
TEST_F(BuiltinVariableTable, TableOrderGivesTheIds) {
  const auto& table = BuiltinVariables();
  constexpr size_t count = std::size(kTableOrder);
  // 151 = 49 instance variables + 102 global variables.
  ASSERT_EQ(count, 151u);
  ASSERT_EQ(table.size(), count);
  for (size_t id = 0; id < count; ++id) {
    EXPECT_EQ(table[id].name, kTableOrder[id]) << "id " << id;
    EXPECT_EQ(FindVariableId(kTableOrder[id]), static_cast<int32_t>(id));
    EXPECT_NE(table[id].get, nullptr) << kTableOrder[id];
  }
  EXPECT_EQ(FindVariableId("x"), 0);
  EXPECT_EQ(FindVariableId("argument_relative"), 49);
  EXPECT_EQ(FindVariableId("error_last"), 150);
}

// The table's writable flag and setter must agree with kReadOnly in both directions. Assigning to
// a read-only name from code must then fail with the assignment error.
TEST_F(BuiltinVariableTable, WritableExactlyWhereTheTableSays) {
  const std::set<std::string> readOnly(std::begin(kReadOnly), std::end(kReadOnly));
  for (const BuiltinVariable& v : BuiltinVariables()) {
    const bool expected = readOnly.count(v.name) == 0;
    EXPECT_EQ(v.writable, expected) << v.name;
    EXPECT_EQ(v.set != nullptr, expected) << v.name;
  }
  // A room is entered first, so the room variables are tried with a current room in place.
  EnterRoom();
  for (const char* name : kReadOnly) {
    const std::string error = Do(std::string(name) + " = 1;");
    EXPECT_NE(error.find("Cannot assign to the variable"), std::string::npos) << name << ": " << error;
  }
}

// Running code reads some real fields straight from the instance; the place it reads must
// be the field the variable's getter gives, for every such variable.
TEST_F(BuiltinVariableTable, DirectReadsFindTheGettersField) {
  const auto& table = BuiltinVariables();
  int direct = 0;
  for (size_t id = 0; id < table.size(); ++id) {
    const BuiltinVariable& v = table[id];
    // realField is a byte offset of a double inside CInstance, or negative when the variable has
    // no directly read field.
    if (v.realField < 0) continue;
    ++direct;
    // Checks that the offset lies within the instance before the raw pointer arithmetic below
    // touches it.
    ASSERT_LE(static_cast<size_t>(v.realField) + sizeof(double), sizeof(CInstance)) << v.name;
    char* field = reinterpret_cast<char*>(self) + v.realField;
    double kept = 0;
    std::memcpy(&kept, field, sizeof kept);
    // A distinct marker per id, for example 1003.25 for id 3; a quarter is exact in binary, so
    // EXPECT_EQ can compare it exactly.
    const double marker = 1000.25 + static_cast<double>(id);
    std::memcpy(field, &marker, sizeof marker);
    RValue viaGetter;
    // Index 0 is passed because these fields are not arrays.
    ASSERT_TRUE(v.get(self, 0, viaGetter)) << v.name;
    EXPECT_EQ(viaGetter.real, marker) << v.name;
    // The same value must also come out through compiled code, which is the path that reads the
    // field directly.
    EXPECT_EQ(Real(v.name), marker) << v.name;
    // The original bytes are restored, so fields coupled to this one stay consistent for later
    // ids.
    std::memcpy(field, &kept, sizeof kept);
  }
  // Guards against the loop passing vacuously if no variable had a direct field.
  EXPECT_GT(direct, 0);
}

TEST_F(BuiltinVariableTable, KindsRoundAndConvert) {
  EnterRoom();
  struct Case {
    const char* assignment;
    const char* expression;
    double expected;
  };
  // score rounds half to even (2.5 → 2, 3.5 → 4, -2.5 → -2), while health, x, background_x and
  // view_angle keep fractions. Flags such as solid round first, so 0.5 → 0 but 7 → 1.
  // error_occurred is true at 0.5 yet false at 0.49, and transition_steps is at least 1.
  const Case cases[] = {
      {"score = 2.5", "score", 2},  // halves to even
      {"score = 3.5", "score", 4},
      {"score = -2.5", "score", -2},
      {"health = 2.5", "health", 2.5},  // stored unrounded
      {"x = 1.25", "x", 1.25},
      {"image_blend = 1.5", "image_blend", 2},
      {"alarm[1] = 4.5", "alarm[1]", 4},
      {"solid = 0.6", "solid", 1},  // rounds to 1
      {"solid = 0.5", "solid", 0},  // rounds to 0
      {"visible = 0.4", "visible", 0},
      {"persistent = 7", "persistent", 1},
      {"room_persistent = 1.2", "room_persistent", 1},
      {"background_x[2] = 3.75", "background_x[2]", 3.75},
      {"background_index[2] = 2.5", "background_index[2]", 2},
      {"view_xview[1] = 10.5", "view_xview[1]", 10},
      {"view_angle[1] = 10.5", "view_angle[1]", 10.5},
      {"transition_steps = 0", "transition_steps", 1},  // at least one step
      {"transition_steps = 12.4", "transition_steps", 12},
      {"error_occurred = 0.5", "error_occurred", 1},  // not rounded first
      {"error_occurred = 0.49", "error_occurred", 0},
      {"score = 'text'", "score", 0},  // a string's real component
  };
  // Each assignment must run without error before its value is read back.
  for (const Case& c : cases) {
    ASSERT_EQ(Do(std::string(c.assignment) + ";"), "") << c.assignment;
    EXPECT_EQ(Real(c.expression), c.expected) << c.assignment;
  }
  // Numbers written to string variables give their (empty) string component.
  ASSERT_EQ(Do("room_caption = 'hello'; room_caption = 5;"), "");
  EXPECT_EQ(Text("room_caption"), "");
  ASSERT_EQ(Do("caption_score = 'Points: '; keyboard_string = 'typed';"), "");
  EXPECT_EQ(Text("caption_score"), "Points: ");
  EXPECT_EQ(Text("keyboard_string"), "typed");
  // The lives and health captions have these defaults without ever being written.
  EXPECT_EQ(Text("caption_lives"), "Lives: ");
  EXPECT_EQ(Text("caption_health"), "Health: ");
}

// Out-of-range indexes fall back to slot 0. alarm[12] writes alarm[0], so alarm has slots 0 to 11;
// argument has 0 to 15, and background_y[8] and view_wport[9] reach slot 0, which leaves 8
// backgrounds and views.
TEST_F(BuiltinVariableTable, ArraysOutsideTheirRangeUseIndexZero) {
  EnterRoom();
  ASSERT_EQ(Do("alarm[12] = 5;"), "");
  EXPECT_EQ(self->alarm[0], 5);
  EXPECT_EQ(Real("alarm[12]"), 5);
  ASSERT_EQ(Do("alarm[11] = 3;"), "");
  EXPECT_EQ(self->alarm[11], 3);

  ASSERT_EQ(Do("argument[20] = 'far';"), "");
  EXPECT_EQ(Text("argument0"), "far");
  ASSERT_EQ(Do("argument0 = 'zero'; argument[15] = 'last';"), "");
  EXPECT_EQ(Text("argument[20]"), "zero");
  EXPECT_EQ(Text("argument15"), "last");

  ASSERT_EQ(Do("background_y[8] = 7; view_wport[9] = 33; view_wport[7] = 44;"), "");
  EXPECT_EQ(CurrentRoom()->backgrounds[0].background_y, 7);
  EXPECT_EQ(CurrentRoom()->views[0].view_wport, 33);
  EXPECT_EQ(CurrentRoom()->views[7].view_wport, 44);
  EXPECT_EQ(Real("view_wport[100]"), 33);

  CInstance* second = AddInstance(object, 5, 5);
  EXPECT_EQ(Real("instance_count"), 2);
  EXPECT_EQ(Real("instance_id[0]"), self->id);
  EXPECT_EQ(Real("instance_id[1]"), second->id);
  // An index one past the last instance reads -4, the same value the collision queries use for no
  // instance.
  EXPECT_EQ(Real("instance_id[instance_count]"), -4);
}

// Writing speed and direction recomputes hspeed and vspeed, and the reverse. With y growing down,
// direction 90 at speed 2 gives vspeed -2. Direction -90 is stored as 270. hspeed 3 with vspeed -4
// gives speed 5 and direction atan2(4, 3) ≈ 53.13°.
TEST_F(BuiltinVariableTable, MotionVariablesStayCoupled) {
  ASSERT_EQ(Do("speed = 2; direction = 90;"), "");
  EXPECT_NEAR(self->hspeed, 0, 1e-9);
  EXPECT_NEAR(self->vspeed, -2, 1e-9);
  ASSERT_EQ(Do("direction = -90;"), "");
  EXPECT_EQ(Real("direction"), 270);
  EXPECT_NEAR(Real("vspeed"), 2, 1e-9);
  ASSERT_EQ(Do("hspeed = 3; vspeed = -4;"), "");
  EXPECT_NEAR(Real("speed"), 5, 1e-9);
  EXPECT_NEAR(Real("direction"), std::atan2(4, 3) * 180 / M_PI, 1e-6);
  ASSERT_EQ(Do("friction = 0.5; gravity = 1; gravity_direction = 180;"), "");
  // Friction and gravity are plain stores and leave speed untouched until motion runs.
  EXPECT_NEAR(Real("speed"), 5, 1e-9);  // plain stores
}

TEST_F(BuiltinVariableTable, PositionAndImageSideEffects) {
  const int32_t twoFrames = AddSprite(2);
  const int32_t fiveFrames = AddSprite(5);
  ASSERT_EQ(Do("sprite_index = " + std::to_string(fiveFrames) + ";"), "");
  // The box edge is taken with the five-frame sprite set, before any move.
  const int32_t left = self->Box().left;
  ASSERT_EQ(Do("x = 10;"), "");
  EXPECT_EQ(self->Box().left, left + 10);  // the box follows at once
  // Writing the previous position does not move the box.
  ASSERT_EQ(Do("xprevious = 50; yprevious = 50;"), "");
  EXPECT_EQ(self->Box().left, left + 10);
  // Scaling doubles the width (4 → 8) while the height stays at 6.
  ASSERT_EQ(Do("image_xscale = 2;"), "");
  EXPECT_EQ(Real("sprite_width"), 8);
  EXPECT_EQ(Real("sprite_height"), 6);
  EXPECT_EQ(Real("image_number"), 5);

  // image_index 3 is kept because the five-frame sprite has a frame 3; switching to the two-frame
  // sprite resets it to 0.
  ASSERT_EQ(Do("image_index = 3; sprite_index = " + std::to_string(fiveFrames) + ";"), "");
  EXPECT_EQ(self->image_index, 3);  // the new sprite has that frame
  ASSERT_EQ(Do("sprite_index = " + std::to_string(twoFrames) + ";"), "");
  EXPECT_EQ(self->image_index, 0);
  // With an unknown sprite, the frame count and size read 0.
  ASSERT_EQ(Do("sprite_index = 99;"), "");  // no such sprite
  EXPECT_EQ(Real("image_number"), 0);
  EXPECT_EQ(Real("sprite_width"), 0);
  EXPECT_EQ(self->Box().left, -100000);

  // image_single = 2 jumps to frame 2 and stops animation by setting image_speed to 0.
  // image_single = -1 restores image_speed 1 and leaves the frame where it is.
  ASSERT_EQ(Do("image_speed = 1; image_single = 2;"), "");
  EXPECT_EQ(self->image_index, 2);
  EXPECT_EQ(self->image_speed, 0);
  EXPECT_EQ(Real("image_single"), 2);
  ASSERT_EQ(Do("image_single = -1;"), "");
  EXPECT_EQ(self->image_speed, 1);
  EXPECT_EQ(self->image_index, 2);
  EXPECT_EQ(Real("image_single"), -1);

  // path_position and path_positionprevious are clamped to the range 0..1.
  ASSERT_EQ(Do("path_position = 1.5; path_positionprevious = -3;"), "");
  EXPECT_EQ(self->path_position, 1);
  EXPECT_EQ(self->path_positionprevious, 0);
}

// self, gone and one more instance share the object, and gone is marked destroyed. Each event
// therefore logs two letters, from self and the third instance.
TEST_F(BuiltinVariableTable, LosingTheLastLifeOrHealthTellsEveryInstance) {
  SetEvent(object, ev_other, 6, {Code("global.log += 'L';")});
  SetEvent(object, ev_other, 9, {Code("global.log += 'H';")});
  CInstance* gone = AddInstance(object, 0, 0);
  AddInstance(object, 0, 0);
  gone->destroyed = true;

  // Lives going from 3 to 0 fires the event; going from 0 to -1 does not, because lives was not
  // above 0 before.
  ASSERT_EQ(Do("lives = 3; lives = 0;"), "");
  EXPECT_EQ(Log(), "LL");
  ASSERT_EQ(Do("lives = -1;"), "");  // was not above 0
  EXPECT_EQ(Log(), "LL");
  // 0.4 rounds to 0, so going from 1 to 0.4 counts as losing the last life.
  ASSERT_EQ(Do("lives = 1; lives = 0.4;"), "");  // rounds to 0
  EXPECT_EQ(Log(), "LLLL");

  // health is stored unrounded, so 0.5 is still above 0 and nothing fires.
  ASSERT_EQ(Do("health = 0.5;"), "");
  EXPECT_EQ(Log(), "LLLL");
  ASSERT_EQ(Do("health = 0;"), "");
  EXPECT_EQ(Log(), "LLLLHH");
  ASSERT_EQ(Do("health = -5;"), "");
  EXPECT_EQ(Log(), "LLLLHH");

  // Nothing runs while a room change is pending.
  ASSERT_EQ(Do("lives = 2;"), "");
  // A pending room request suppresses the event, but the new value is still stored. The request is
  // cleared afterwards so later tests start with none.
  Game().NewRoomRequest = 0;
  ASSERT_EQ(Do("lives = 0;"), "");
  Game().NewRoomRequest = kNoRequest;
  EXPECT_EQ(Log(), "LLLLHH");
  EXPECT_EQ(Game().Lives, 0);
}

// The unqualified score and any instance's score share the game's one value. global.score is
// separate storage, so writing 5 there leaves score at 3.
TEST_F(BuiltinVariableTable, GlobalOwnerHasItsOwnStorage) {
  ASSERT_EQ(Do("score = 3; global.score = 5;"), "");
  EXPECT_EQ(Real("score"), 3);
  EXPECT_EQ(Real("global.score"), 5);
  CInstance* other = AddInstance(object, 0, 0);
  ASSERT_EQ(Do("(" + std::to_string(other->id) + ").score = 8;"), "");
  EXPECT_EQ(Game().Score, 8);  // every instance sees the one score
}

TEST_F(BuiltinVariableTable, RoomVariables) {
  CRoom* room = EnterRoom();
  room->room_width = 800;
  room->room_caption = "Level";
  // room reads 1 because EnterRoom made index 1 current.
  EXPECT_EQ(Real("room"), 1);
  EXPECT_EQ(Real("room_width"), 800);
  EXPECT_EQ(Text("room_caption"), "Level");
  EXPECT_EQ(Real("room_first"), FirstRoom());
  EXPECT_EQ(Real("room_last"), LastRoom());

  // 45.4 is rounded to 45.
  ASSERT_EQ(Do("room_speed = 45.4;"), "");
  EXPECT_EQ(room->room_speed, 45);
  // 0.4 rounds to 0, which is rejected. This gives the assignment error plus one report, and the
  // old speed of 45 stays.
  const std::string error = Do("room_speed = 0.4;");
  EXPECT_NE(error.find("Cannot assign to the variable"), std::string::npos) << error;
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Trying to set the room speed to a value <= 0."), std::string::npos);
  EXPECT_EQ(room->room_speed, 45);

  // Going to a room is only asked for.
  ASSERT_EQ(Do("room = 0;"), "");
  EXPECT_EQ(Game().NewRoomRequest, 0);
  EXPECT_EQ(Real("room"), 1);
  Game().NewRoomRequest = kNoRequest;
  // A room number with no room makes a report and requests that the game end.
  ASSERT_EQ(Do("room = 7;"), "");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[1].find("Unexisting room number: 7"), std::string::npos) << reports[1];
  EXPECT_EQ(Game().NewRoomRequest, kRequestEndAfterError);
  Game().NewRoomRequest = kNoRequest;

  CBackground* image = new CBackground();
  image->CreateColor(24, 12, 0, false);
  const int32_t bg = Backgrounds().Add("bg", std::unique_ptr<CBackground>(image));
  // The background sizes come from the assigned image, 24 × 12. Slot 4 has no image and reads 0.
  ASSERT_EQ(Do("background_index[3] = " + std::to_string(bg) + "; background_visible[3] = 1;"), "");
  EXPECT_EQ(Real("background_width[3]"), 24);
  EXPECT_EQ(Real("background_height[3]"), 12);
  EXPECT_EQ(Real("background_width[4]"), 0);
  EXPECT_TRUE(room->backgrounds[3].background_visible);
  ASSERT_EQ(Do("view_enabled = 1; view_object[2] = " + std::to_string(object) + ";"), "");
  EXPECT_TRUE(room->view_enabled);
  EXPECT_EQ(room->views[2].view_object, object);
  // view_current reads this state directly, and it is set back to 0 afterwards.
  ViewCurrent() = 3;
  EXPECT_EQ(Real("view_current"), 3);
  ViewCurrent() = 0;

  // Without a room the variables read as 0 and writes are lost.
  SetCurrentRoom(nullptr, -1);
  EXPECT_EQ(Real("room_width"), 0);
  EXPECT_EQ(Real("view_xview[1]"), 0);
  EXPECT_EQ(Do("background_x[1] = 5; room_caption = 'lost';"), "");
  EXPECT_EQ(Text("room_caption"), "");
}

TEST_F(BuiltinVariableTable, InputAndCaptionValues) {
  // Only the first character of the assigned string is kept, and an empty string leaves the old
  // character.
  ASSERT_EQ(Do("keyboard_lastchar = 'xyz';"), "");
  EXPECT_EQ(Text("keyboard_lastchar"), "x");
  ASSERT_EQ(Do("keyboard_lastchar = '';"), "");  // nothing changes
  EXPECT_EQ(Text("keyboard_lastchar"), "x");

  // Codes outside the keys and buttons are ignored.
  ASSERT_EQ(Do("keyboard_key = 65; keyboard_key = 300; keyboard_lastkey = -1;"
                "mouse_button = 2; mouse_button = 4; mouse_lastbutton = 3; mouse_lastbutton = 0;"),
            "");
  // 300 is ignored and 65 stays, -1 leaves lastkey at 0, button 4 is ignored, and lastbutton 0 is
  // ignored so 3 stays.
  EXPECT_EQ(Real("keyboard_key"), 65);
  EXPECT_EQ(Real("keyboard_lastkey"), 0);
  EXPECT_EQ(Real("mouse_button"), 2);
  EXPECT_EQ(Real("mouse_lastbutton"), 3);

  // Defaults seen before any writes.
  EXPECT_EQ(Real("cursor_sprite"), -1);
  EXPECT_EQ(Real("lives"), -1);
  EXPECT_EQ(Real("show_score"), 1);
  EXPECT_FALSE(Game().ScoreCaptionSet);
  // Writing show_score marks the score caption as set, even though 1 was already its value.
  ASSERT_EQ(Do("show_score = 1; show_lives = 1;"), "");
  EXPECT_TRUE(Game().ScoreCaptionSet);
  EXPECT_TRUE(Game().ShowLives);
}

TEST_F(BuiltinVariableTable, EngineStateReadThrough) {
  // Engine fields are read live, with no copy taken. Each one is reset after use so other tests
  // see defaults.
  Runner().GameId = 4242;
  Runner().SecureMode = true;
  Game().Fps = 29;
  CurrentEventContext() = EventContext{12, ev_other, 10, 3};
  EXPECT_EQ(Real("game_id"), 4242);
  EXPECT_EQ(Real("secure_mode"), 1);
  EXPECT_EQ(Real("fps"), 29);
  EXPECT_EQ(Real("event_object"), 12);
  EXPECT_EQ(Real("event_type"), ev_other);
  EXPECT_EQ(Real("event_number"), 10);
  EXPECT_EQ(Real("event_action"), 3);
  Runner().SecureMode = false;
  Runner().GameId = 0;

  EXPECT_EQ(Text("temp_directory"), TempDirectory());
  Runner().options.programPath = "/games/space/run.exe";
  // program_directory is the program path without its last component.
  EXPECT_EQ(Text("program_directory"), "/games/space");
  Runner().options.programPath.clear();
  EXPECT_FALSE(Text("working_directory").empty());

  // Argument relative follows the action being run.
  CAction relative = Code("global.log += string(argument_relative);");
  relative.mayBeRelative = true;
  relative.relative = true;
  // The same code runs as a plain action and then as a relative action, logging 0 then 1.
  SetEvent(object, ev_other, 10, {Code("global.log += string(argument_relative);"), relative});
  PerformInstanceEvent(self, self, ev_other, 10);
  EXPECT_EQ(Log(), "01");

  const double weekday = Real("current_weekday");
  EXPECT_GE(weekday, 1);
  EXPECT_LE(weekday, 7);
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_wday from 0, so current_year and current_weekday are shifted
  // to match.
  EXPECT_EQ(Real("current_year"), local.tm_year + 1900);
  EXPECT_EQ(Real("current_weekday"), local.tm_wday + 1);
  EXPECT_GT(Real("current_time"), 0);
}

}  // namespace
}  // namespace hearth
