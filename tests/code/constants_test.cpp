// The constant table: built-in constants in their order, and how names are found.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "code/constants.h"
#include "code_fixture.h"
#include "test_support.h"

namespace hearth {
namespace {

// Marks the test failed when the name is unknown and still returns v.real, so this helper reads
// only the real part of a constant.
double Value(const std::string& name) {
  RValue v;
  EXPECT_TRUE(FindConstant(name, v)) << name;
  return v.real;
}

// The index of a name among the built-in entries only. Entries appended later by DefineConstant
// are outside the searched range and give -1.
int PositionOf(const std::string& name) {
  const auto& table = ConstantTable();
  for (size_t i = 0; i < kBuiltinConstantCount && i < table.size(); ++i) {
    if (table[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Every built-in entry must hold a real and have a unique name; the landmarks then pin each
// group's first and last position, so inserting or removing an entry shifts a landmark and fails.
TEST(Constants, BuiltinTableHasEveryEntryOnceInOrder) {
  const auto& table = ConstantTable();
  ASSERT_GE(table.size(), static_cast<size_t>(kBuiltinConstantCount));
  std::set<std::string> names;
  for (int i = 0; i < kBuiltinConstantCount; ++i) {
    EXPECT_TRUE(table[i].value.IsReal()) << table[i].name;
    EXPECT_TRUE(names.insert(table[i].name).second) << table[i].name << " is defined twice";
  }
  // Landmarks along the table: where each group starts and ends.
  const struct {
    // The expected index in ConstantTable, checked against PositionOf.
    int position;
    const char* name;
    double value;
  } landmarks[] = {
      {0, "self", -1},
      {5, "local", -7},
      {8, "pi", std::numbers::pi},
      {9, "pr_pointlist", 1},
      {14, "pr_trianglefan", 6},
      {15, "c_aqua", 16776960},
      {33, "c_orange", 4235519},
      {34, "bm_normal", 0},
      {48, "bm_src_alpha_sat", 11},
      {56, "se_equalizer", 64},
      {70, "vk_enter", 13},
      {90, "vk_pagedown", 34},
      {102, "vk_f12", 123},
      {112, "vk_numpad9", 105},
      {123, "vk_ralt", 165},
      {124, "ev_create", 0},
      {134, "ev_keyrelease", 10},
      {153, "ev_joystick1_button1", 21},
      {160, "ev_joystick1_button8", 28},
      {165, "ev_joystick2_button1", 36},
      {181, "ev_global_middle_release", 58},
      {183, "ev_mouse_wheel_down", 61},
      {193, "ev_no_more_health", 9},
      {209, "ev_user15", 25},
      {210, "ev_close_button", 30},
      {223, "fa_archive", 32},
      {226, "cr_arrow", -2},
      {227, "cr_arrrow", -2},
      {230, "cr_size_nesw", -6},
      {246, "cr_size_all", -22},
      {247, "pt_shape_pixel", 0},
      {260, "pt_shape_snow", 13},
      {275, "ps_change_motion", 2},
      {276, "ef_explosion", 0},
      {287, "ef_snow", 11},
  };
  for (const auto& l : landmarks) {
    EXPECT_EQ(PositionOf(l.name), l.position) << l.name;
    EXPECT_EQ(Value(l.name), l.value) << l.name;
  }
  // No cursor constant may hold -5.
  for (int i = 0; i < kBuiltinConstantCount; ++i) {
    if (table[i].name.starts_with("cr_")) {
      EXPECT_NE(table[i].value.real, -5) << table[i].name;
    }
  }
  // Some names are aliases: c_silver equals c_ltgray, and vk_return shares 13 with vk_enter.
  EXPECT_EQ(Value("c_silver"), Value("c_ltgray"));
  EXPECT_EQ(Value("vk_return"), 13);
  EXPECT_EQ(Value("ev_step"), 3);
  EXPECT_EQ(Value("ev_collision"), 4);
}

// Lookup stubs: "thing" is both sprite 4 and object 7, "sprOnly" is only a sprite, and room 2
// takes the name of the built-in colour c_red.
int SpriteNamed(std::string_view name) { return name == "thing" || name == "sprOnly" ? 4 : -1; }
int ObjectNamed(std::string_view name) { return name == "thing" ? 7 : -1; }
int RoomNamed(std::string_view name) { return name == "c_red" ? 2 : -1; }

TEST(Constants, ResourceNamesComeFirstAndLaterDefinitionsWin) {
  // SetResourceNameLookup returns the lookup it replaces; the three are put back below so later
  // tests see no stub names.
  const ResourceNameLookup sprites = SetResourceNameLookup(ResourceKind::Sprite, &SpriteNamed);
  const ResourceNameLookup objects = SetResourceNameLookup(ResourceKind::Object, &ObjectNamed);
  const ResourceNameLookup rooms = SetResourceNameLookup(ResourceKind::Room, &RoomNamed);
  EXPECT_EQ(Value("thing"), 7);   // the object hides the sprite of the same name
  EXPECT_EQ(Value("sprOnly"), 4);
  // Once the room lookup is restored, c_red falls back to its built-in value, 255.
  EXPECT_EQ(Value("c_red"), 2);   // a resource hides a built-in constant
  SetResourceNameLookup(ResourceKind::Sprite, sprites);
  SetResourceNameLookup(ResourceKind::Object, objects);
  SetResourceNameLookup(ResourceKind::Room, rooms);
  EXPECT_EQ(Value("c_red"), 255);

  // Defining an existing name again replaces its value, even when it turns a string into a real.
  DefineConstant("test_greeting", RValue("hello"));
  RValue v;
  ASSERT_TRUE(FindConstant("test_greeting", v));
  EXPECT_TRUE(v.IsString());
  EXPECT_EQ(v.string.view(), "hello");
  DefineConstant("test_greeting", 3);
  ASSERT_TRUE(FindConstant("test_greeting", v));
  EXPECT_EQ(v.real, 3);
  EXPECT_FALSE(FindConstant("Self", v));  // names are case-sensitive
  // An empty name matches no constant.
  EXPECT_FALSE(FindConstant("", v));
}


// The game's own constants, compiled and evaluated while the game is prepared.
class GameConstants : public test::CodeTest {
 protected:
  // Collects the messages shown while constants are defined; each refused definition adds one.
  test::MessageCapture messages;
};

TEST_F(GameConstants, ValuesAreEvaluatedOnceWithEarlierConstantsInView) {
  // The name is trimmed of spaces, tabs and CR LF. The value is evaluated once, at definition, so
  // two_pi is stored as the number 2*pi = 6.283185307179586.
  ASSERT_TRUE(DefineUserConstant(" \ttwo_pi\r\n ", "2*pi"));
  RValue v;
  ASSERT_TRUE(FindConstant("two_pi", v));
  EXPECT_EQ(v.real, 6.283185307179586);
  ASSERT_TRUE(DefineUserConstant("greeting", "'hello' + \" world\""));
  EXPECT_EQ(Eval("greeting").string.view(), "hello world");
  // Later values can read earlier user constants and call built-in functions; this one divides
  // back out to sqrt(2).
  ASSERT_TRUE(DefineUserConstant("sqrt_two", "sqrt(2) * two_pi / two_pi"));
  EXPECT_DOUBLE_EQ(Eval("sqrt_two").real, std::sqrt(2.0));
  EXPECT_TRUE(messages.messages().empty());
}

TEST_F(GameConstants, ScriptNamesStandForTheirNumbers) {
  // A script's number is its position in the list. The nullopt slot leaves index 1 empty, so
  // ef_cloud is 2 and not 1.
  SetScriptsFromSources({ScriptSource{"scr_first", "return 1;"}, std::nullopt, ScriptSource{"ef_cloud", "return 2;"}});
  EXPECT_EQ(Eval("scr_first").real, 0);
  EXPECT_EQ(Eval("ef_cloud").real, 2);  // a script hides the built-in constant
  // The value is computed now from the script number, 2 + 1, and keeps 3 even after the scripts
  // are cleared.
  ASSERT_TRUE(DefineUserConstant("script_plus_one", "ef_cloud + 1"));
  EXPECT_EQ(Eval("script_plus_one").real, 3);
  ClearScripts();
  // With no scripts left, ef_cloud reads its built-in value, 9.
  EXPECT_EQ(Eval("ef_cloud").real, 9);
}

// Each message inserts the name or value exactly as given, followed by two spaces; the name "  "
// therefore yields four spaces in a row.
TEST_F(GameConstants, InvalidNamesAndValuesAreRefusedWithTheirMessage) {
  const struct {
    const char* name;
    const char* value;
    const char* message;
  } cases[] = {
      {"1st", "1", "Constant name 1st  is not valid."},
      {"  ", "1", "Constant name   is not valid."},
      {"has space", "1", "Constant name has space  is not valid."},
      {"dash-ed", "1", "Constant name dash-ed  is not valid."},
      {"broken", "1 +", "Value for constant broken  is not valid."},
      {"unknown_call", "no_such_function(1)", "Value for constant unknown_call  is not valid."},
      {"reads_variable", "some_variable_never_set + 1", "Value for constant reads_variable  is not valid."},
  };
  // Each refused definition must add exactly one message, and that message must be the expected
  // text.
  for (const auto& c : cases) {
    const size_t before = messages.messages().size();
    EXPECT_FALSE(DefineUserConstant(c.name, c.value)) << c.name;
    ASSERT_EQ(messages.messages().size(), before + 1) << c.name;
    EXPECT_EQ(messages.last(), c.message);
  }
  // A refused value defines nothing, while a name that starts with an underscore and contains a
  // digit is accepted.
  RValue v;
  EXPECT_FALSE(FindConstant("broken", v));
  EXPECT_TRUE(DefineUserConstant("_under_score9", "1"));
}

TEST_F(GameConstants, UninitializedVariablesReadAsZeroWhenTheGameSaysSo) {
  // With this setting an unknown variable reads as 0 instead of failing the value; the setting is
  // reset so later tests see the default.
  Runner().GameSettings.UninitializedIsZero = true;
  EXPECT_TRUE(DefineUserConstant("from_nothing", "never_assigned_anywhere"));
  EXPECT_EQ(Eval("from_nothing").real, 0);
  Runner().GameSettings.UninitializedIsZero = false;
}

TEST_F(GameConstants, GameConstantsHideBuiltinOnesAndStopAtTheFirstFailure) {
  // Names and values pair up by index and are defined in order. ef_rain = 70 hides the built-in
  // constant, double_rain sees it and gets 140, and "9wrong" stops the run, so never_defined is
  // never reached.
  Runner().GameSettings.ConstantNames = {"ef_rain", "double_rain", "9wrong", "never_defined"};
  Runner().GameSettings.ConstantValues = {"70", "ef_rain * 2", "1", "2"};
  EXPECT_FALSE(DefineGameConstants());
  EXPECT_EQ(messages.messages(), std::vector<std::string>{"Constant name 9wrong  is not valid."});
  EXPECT_EQ(Eval("ef_rain").real, 70);
  EXPECT_EQ(Eval("double_rain").real, 140);
  RValue v;
  EXPECT_FALSE(FindConstant("never_defined", v));

  // A list where every entry succeeds returns true.
  Runner().GameSettings.ConstantNames = {"all_good"};
  Runner().GameSettings.ConstantValues = {"string_upper('ok')"};
  EXPECT_TRUE(DefineGameConstants());
  EXPECT_EQ(Eval("all_good").string.view(), "OK");
}

}  // namespace
}  // namespace hearth
