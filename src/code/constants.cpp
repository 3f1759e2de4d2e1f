/*
 * Holds one process-wide constant table, built on first use with the built-in names, and answers
 * name lookups. A lookup tries the registered resource-name lookups in ResourceKind order and only
 * then the table. In the table the latest definition of a name wins, while every earlier entry
 * stays listed. Game constants come from the settings: each value text is compiled as an
 * expression and evaluated once. A constant can therefore use those defined before it.
 */
#include "code/constants.h"

#include <algorithm>
#include <array>
#include <numbers>
#include <string>
#include <unordered_map>
#include <utility>

#include "code/code.h"
#include "code/instance_access.h"
#include "code/interpreter.h"
#include "code/scripts.h"
#include "base/messages.h"
#include "base/runner_state.h"

namespace hearth {

namespace {

// is_transparent, paired with std::equal_to<>, lets find take a string_view without building a
// std::string.
struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct Constants {
  // Every definition is kept in order, hidden duplicates included; ConstantTable exposes this
  // list.
  std::vector<ConstantEntry> entries;
  // The last entry of each name: later definitions hide earlier ones.
  std::unordered_map<std::string, size_t, NameHash, std::equal_to<>> lastByName;
  // One slot per resource kind, in enum order; a null slot is skipped by FindConstant.
  std::array<ResourceNameLookup, static_cast<int>(ResourceKind::Count)> lookups{};

  // insert_or_assign points the name at the newest entry. Defining "x" twice leaves two entries,
  // and lastByName indexes the second.
  void Define(std::string_view name, RValue value) {
    entries.push_back({std::string(name), std::move(value)});
    lastByName.insert_or_assign(std::string(name), entries.size() - 1);
  }
  // Names given one after another take consecutive values from first.
  void DefineRun(std::initializer_list<const char*> names, int first) {
    // DefineRun({"fa_left", "fa_center", "fa_right"}, 0) gives 0, 1 and 2.
    for (const char* name : names) Define(name, first++);
  }
  void DefineNumbered(const char* prefix, int from, int to, int firstValue) {
    // Both ends are included: DefineNumbered("vk_f", 1, 12, 112) gives vk_f1 = 112 up to vk_f12 =
    // 123.
    for (int i = from; i <= to; ++i) Define(prefix + std::to_string(i), firstValue + (i - from));
  }
  Constants();
};

// A function-local static, so the constructor runs once, on the first call from any entry point.
Constants& Table() {
  static Constants table;
  return table;
}

}  // namespace

Constants::Constants() {
  // Scripts live beside the table in the language itself; other resource kinds
  // register their lookups when their lists are built.
  lookups[static_cast<int>(ResourceKind::Script)] = [](std::string_view name) { return int{FindScript(name)}; };
  // Room for every built-in constant plus 32 more, so the first game constants add no
  // reallocation.
  entries.reserve(kBuiltinConstantCount + 32);
  // The owner keywords are negative codes, and "true" and "false" are ordinary constants 1 and 0.
  const std::pair<const char*, int> owners[] = {{"self", -1},   {"other", -2}, {"all", -3}, {"noone", -4},
                                                {"global", -5}, {"local", -7}, {"true", 1}, {"false", 0}};
  for (const auto& [name, value] : owners) Define(name, value);
  Define("pi", std::numbers::pi);
  DefineRun({"pr_pointlist", "pr_linelist", "pr_linestrip", "pr_trianglelist", "pr_trianglestrip",
             "pr_trianglefan"},
            1);

  // Colours are blue * 65536 + green * 256 + red.
  const std::pair<const char*, int> colours[] = {
      {"c_aqua", 16776960},  {"c_black", 0},          {"c_blue", 16711680},  {"c_dkgray", 4210752},
      {"c_fuchsia", 16711935}, {"c_gray", 8421504},   {"c_green", 32768},    {"c_lime", 65280},
      {"c_ltgray", 12632256}, {"c_maroon", 128},      {"c_navy", 8388608},   {"c_olive", 32896},
      {"c_purple", 8388736}, {"c_red", 255},          {"c_silver", 12632256}, {"c_teal", 8421376},
      {"c_white", 16777215}, {"c_yellow", 65535},     {"c_orange", 4235519}};
  // c_orange, 4235519, is 64 * 65536 + 160 * 256 + 255: blue 64, green 160 and red 255.
  for (const auto& [name, value] : colours) Define(name, value);

  // Two runs: bm_normal to bm_subtract take 0 to 3, and the blend factors bm_zero to
  // bm_src_alpha_sat take 1 to 11.
  DefineRun({"bm_normal", "bm_add", "bm_max", "bm_subtract"}, 0);
  DefineRun({"bm_zero", "bm_one", "bm_src_color", "bm_inv_src_color", "bm_src_alpha", "bm_inv_src_alpha",
             "bm_dest_alpha", "bm_inv_dest_alpha", "bm_dest_color", "bm_inv_dest_color", "bm_src_alpha_sat"},
            1);
  // Past se_none each value is a distinct power of two, so any sum of different effects is unique.
  const std::pair<const char*, int> effects[] = {{"se_none", 0},    {"se_chorus", 1},     {"se_echo", 2},
                                                 {"se_flanger", 4}, {"se_gargle", 8},     {"se_reverb", 16},
                                                 {"se_compressor", 32}, {"se_equalizer", 64}};
  for (const auto& [name, value] : effects) Define(name, value);
  DefineRun({"fa_left", "fa_center", "fa_right"}, 0);
  DefineRun({"fa_top", "fa_middle", "fa_bottom"}, 0);
  // The run starts at -1: mb_any -1, mb_none 0, mb_left 1, mb_right 2, mb_middle 3.
  DefineRun({"mb_any", "mb_none", "mb_left", "mb_right", "mb_middle"}, -1);
  DefineRun({"vk_nokey", "vk_anykey"}, 0);

  // Virtual-key codes of the keys games name.
  const std::pair<const char*, int> keys[] = {
      {"vk_enter", 13},   {"vk_return", 13}, {"vk_shift", 16},      {"vk_control", 17},    {"vk_alt", 18},
      {"vk_escape", 27},  {"vk_space", 32},  {"vk_backspace", 8},   {"vk_tab", 9},         {"vk_pause", 19},
      {"vk_printscreen", 44}, {"vk_left", 37}, {"vk_right", 39},    {"vk_up", 38},         {"vk_down", 40},
      {"vk_home", 36},    {"vk_end", 35},    {"vk_delete", 46},     {"vk_insert", 45},     {"vk_pageup", 33},
      {"vk_pagedown", 34}};
  for (const auto& [name, value] : keys) Define(name, value);
  // vk_f1 to vk_f12 take 112 to 123.
  DefineNumbered("vk_f", 1, 12, 112);
  // vk_numpad0 to vk_numpad9 take 96 to 105.
  DefineNumbered("vk_numpad", 0, 9, 96);
  const std::pair<const char*, int> keys2[] = {
      {"vk_divide", 111}, {"vk_multiply", 106}, {"vk_subtract", 109}, {"vk_add", 107},     {"vk_decimal", 110},
      {"vk_lshift", 160}, {"vk_lcontrol", 162}, {"vk_lalt", 164},     {"vk_rshift", 161},  {"vk_rcontrol", 163},
      {"vk_ralt", 165}};
  for (const auto& [name, value] : keys2) Define(name, value);

  const std::pair<const char*, int> eventTypes[] = {
      {"ev_create", 0}, {"ev_destroy", 1}, {"ev_step", 3},  {"ev_alarm", 2},     {"ev_keyboard", 5},
      {"ev_mouse", 6},  {"ev_collision", 4}, {"ev_other", 7}, {"ev_draw", 8},    {"ev_keypress", 9},
      {"ev_keyrelease", 10}};
  // The values are not in list order (ev_alarm 2 comes after ev_step 3), so they are listed one by
  // one rather than as a run.
  for (const auto& [name, value] : eventTypes) Define(name, value);
  // The mouse event numbers run from 0 for ev_left_button to 13 for ev_global_release.
  DefineRun({"ev_left_button", "ev_right_button", "ev_middle_button", "ev_no_button", "ev_left_press",
             "ev_right_press", "ev_middle_press", "ev_left_release", "ev_right_release", "ev_middle_release",
             "ev_mouse_enter", "ev_mouse_leave", "ev_global_press", "ev_global_release"},
            0);
  // Joystick 1 directions take 16 to 19 and its buttons 21 to 28. Joystick 2 directions take 31 to
  // 34 and its buttons 36 to 43.
  DefineRun({"ev_joystick1_left", "ev_joystick1_right", "ev_joystick1_up", "ev_joystick1_down"}, 16);
  DefineNumbered("ev_joystick1_button", 1, 8, 21);
  DefineRun({"ev_joystick2_left", "ev_joystick2_right", "ev_joystick2_up", "ev_joystick2_down"}, 31);
  DefineNumbered("ev_joystick2_button", 1, 8, 36);
  // ev_global_left_button to ev_global_middle_release take 50 to 58; the wheel pair takes 60 and
  // 61.
  DefineRun({"ev_global_left_button", "ev_global_right_button", "ev_global_middle_button",
             "ev_global_left_press", "ev_global_right_press", "ev_global_middle_press",
             "ev_global_left_release", "ev_global_right_release", "ev_global_middle_release"},
            50);
  DefineRun({"ev_mouse_wheel_up", "ev_mouse_wheel_down"}, 60);
  // This run starts again at 0: ev_outside 0 to ev_no_more_health 9.
  DefineRun({"ev_outside", "ev_boundary", "ev_game_start", "ev_game_end", "ev_room_start", "ev_room_end",
             "ev_no_more_lives", "ev_animation_end", "ev_end_of_path", "ev_no_more_health"},
            0);
  // ev_user0 to ev_user15 take 10 to 25; ev_close_button then takes 30.
  DefineNumbered("ev_user", 0, 15, 10);
  DefineRun({"ev_close_button"}, 30);
  DefineRun({"ev_step_normal", "ev_step_begin", "ev_step_end"}, 0);
  DefineRun({"ty_real", "ty_string"}, 0);
  DefineRun({"dll_cdecl", "dll_stdcall"}, 0);
  const std::pair<const char*, int> attributes[] = {{"fa_readonly", 1}, {"fa_hidden", 2},    {"fa_sysfile", 4},
                                                    {"fa_volumeid", 8}, {"fa_directory", 16}, {"fa_archive", 32}};
  // The file attributes are single bits, 1 to 32.
  for (const auto& [name, value] : attributes) Define(name, value);
  // "cr_arrrow" is an old misspelling kept beside "cr_arrow"; no cursor has -5.
  const std::pair<const char*, int> cursors[] = {{"cr_default", 0}, {"cr_none", -1},  {"cr_arrow", -2},
                                                 {"cr_arrrow", -2}, {"cr_cross", -3}, {"cr_beam", -4}};
  for (const auto& [name, value] : cursors) Define(name, value);
  // After cr_beam at -4 the list goes on from -6 downward: cr_size_nesw -6 to cr_size_all -22 for
  // the 17 names.
  int cursor = -6;
  for (const char* name : {"cr_size_nesw", "cr_size_ns", "cr_size_nwse", "cr_size_we", "cr_uparrow",
                           "cr_hourglass", "cr_drag", "cr_nodrop", "cr_hsplit", "cr_vsplit", "cr_multidrag",
                           "cr_sqlwait", "cr_no", "cr_appstart", "cr_help", "cr_handpoint", "cr_size_all"}) {
    Define(name, cursor--);
  }
  DefineRun({"pt_shape_pixel", "pt_shape_disk", "pt_shape_square", "pt_shape_line", "pt_shape_star",
             "pt_shape_circle", "pt_shape_ring", "pt_shape_sphere", "pt_shape_flare", "pt_shape_spark",
             "pt_shape_explosion", "pt_shape_cloud", "pt_shape_smoke", "pt_shape_snow"},
            0);
  DefineRun({"ps_distr_linear", "ps_distr_gaussian", "ps_distr_invgaussian"}, 0);
  DefineRun({"ps_shape_rectangle", "ps_shape_ellipse", "ps_shape_diamond", "ps_shape_line"}, 0);
  DefineRun({"ps_force_constant", "ps_force_linear", "ps_force_quadratic"}, 0);
  DefineRun({"ps_deflect_vertical", "ps_deflect_horizontal"}, 0);
  DefineRun({"ps_change_all", "ps_change_shape", "ps_change_motion"}, 0);
  DefineRun({"ef_explosion", "ef_ring", "ef_ellipse", "ef_firework", "ef_smoke", "ef_smokeup", "ef_star",
             "ef_spark", "ef_flare", "ef_cloud", "ef_rain", "ef_snow"},
            0);
}

// Gives null for a kind that has no lookup registered.
ResourceNameLookup GetResourceNameLookup(ResourceKind kind) { return Table().lookups[static_cast<int>(kind)]; }

ResourceNameLookup SetResourceNameLookup(ResourceKind kind, ResourceNameLookup lookup) {
  // std::exchange hands back the previous lookup, so a caller can put it back later.
  return std::exchange(Table().lookups[static_cast<int>(kind)], lookup);
}

// Only appends; entries are never removed, and a redefinition hides the earlier value.
void DefineConstant(std::string_view name, RValue value) { Table().Define(name, std::move(value)); }

bool FindConstant(std::string_view name, RValue& out) {
  const Constants& t = Table();
  // Resource names shadow every table constant: a resource named like a built-in constant is found
  // as that resource's index. An index of 0 counts as found; only a negative index moves on to the
  // next kind.
  for (ResourceNameLookup lookup : t.lookups) {
    if (!lookup) continue;
    const int index = lookup(name);
    if (index >= 0) {
      out.SetReal(index);
      return true;
    }
  }
  // The transparent hash looks the view up without copying it into a string.
  auto it = t.lastByName.find(name);
  if (it == t.lastByName.end()) return false;
  out = t.entries[it->second].value;
  return true;
}

// Calling Table() is enough, since its first call builds the table.
void DefineBuiltinConstants() { Table(); }

const std::vector<ConstantEntry>& ConstantTable() { return Table().entries; }

namespace {

// An identifier is an ASCII letter or underscore followed by letters, underscores or digits. The
// names "2x", "a-b" and the empty name are rejected.
bool IsIdentifier(std::string_view name) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
  if (name.empty() || !letter(name[0])) return false;
  for (char c : name.substr(1)) {
    if (!letter(c) && !(c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Every byte at or below a space is stripped from both ends. The unsigned cast keeps bytes above
// 127, which are not stripped.
std::string_view TrimSpacesAndControls(std::string_view text) {
  while (!text.empty() && static_cast<unsigned char>(text.front()) <= ' ') text.remove_prefix(1);
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

bool DefineUserConstant(std::string_view rawName, std::string_view valueText) {
  // Only the name is trimmed; the value text is compiled as given.
  const std::string_view name = TrimSpacesAndControls(rawName);
  if (!IsIdentifier(name)) {
    ShowMessage("Constant name " + std::string(name) + "  is not valid.");
    return false;
  }
  // The value is evaluated once, now, for an instance that belongs to no room, so it
  // may use earlier constants, resource names and functions, but no variables.
  CCode code(std::string(valueText), true);
  RValue value;
  bool ok = code.Compile();
  if (ok) {
    // One detached instance serves as both self and other.
    CInstance* scratch = Instances().detached();
    ok = ExecuteCodeValue(scratch, scratch, &code, value);
  }
  // A compile failure and an evaluation failure give the same message.
  if (!ok) {
    ShowMessage("Value for constant " + std::string(name) + "  is not valid.");
    return false;
  }
  // The constant is defined only after evaluation succeeds, so an invalid constant adds no entry.
  DefineConstant(name, std::move(value));
  return true;
}

bool DefineGameConstants() {
  const GameSettingsRecord& settings = Runner().GameSettings;
  // Unpaired trailing names or values are ignored: 5 names and 3 values define 3 constants.
  const size_t count = std::min(settings.ConstantNames.size(), settings.ConstantValues.size());
  for (size_t i = 0; i < count; ++i) {
    // The first invalid constant stops the step; those before it stay defined.
    if (!DefineUserConstant(settings.ConstantNames[i], settings.ConstantValues[i])) return false;
  }
  return true;
}

}  // namespace hearth
