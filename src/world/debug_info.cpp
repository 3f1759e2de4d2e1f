/*
 * Builds the plain texts of the debug window. DebugValueText formats values and DebugVariableLine
 * turns name/value pairs into CR LF lines. The listing functions read the room's instance list in
 * order, skip destroyed instances, and join groups of builtin variables, separated by a rule,
 * ahead of the user variables.
 */
#include "world/debug_info.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "code/variables.h"
#include "resources/sprite_list.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/instance_ops.h"
#include "world/object.h"

namespace hearth {

namespace {

// Absolute tolerance, so a value within 1e-12 of an integer counts as whole, whatever its size.
constexpr double kExact = 1e-12;
// The separator between groups in every listing: 32 underscores and CR LF.
const std::string kRule = std::string(32, '_') + "\r\n";

bool Whole(double v) { return std::fabs(v - std::nearbyint(v)) < kExact; }

// Fixed notation with the decimals, the value first cut to 10 significant digits; from
// 10 digits before the point on, scientific notation.
std::string Fixed(double v, int decimals) {
  char text[400];
  // An infinity also takes this branch, since its magnitude exceeds the bound.
  if (std::fabs(v) >= 1e10) {
    std::snprintf(text, sizeof text, "%.9E", v);
    return text;
  }
  // Printing with %.9e and reading the text back cuts the value to 10 significant digits, so
  // 0.1234567890123 at 10 decimals prints 0.1234567890.
  std::snprintf(text, sizeof text, "%.9e", v);
  std::snprintf(text, sizeof text, "%.*f", decimals, std::strtod(text, nullptr));
  return text;
}

std::string BuiltinLine(std::string_view name, CInstance* instance) {
  RValue value;
  // An unknown name, or a variable without a getter, leaves the value as default-constructed; the
  // line is still written.
  const int index = FindBuiltinVariable(name);
  if (index >= 0) {
    const BuiltinVariable& v = BuiltinVariables()[static_cast<size_t>(index)];
    // Reads element 0 of the variable for this instance.
    if (v.get) v.get(instance, 0, value);
  }
  return DebugVariableLine(name, DebugValueText(value));
}

std::string BuiltinLines(std::initializer_list<std::string_view> names, CInstance* instance) {
  std::string text;
  for (std::string_view name : names) text += BuiltinLine(name, instance);
  return text;
}

std::string UserLines(const CVariableList& list) {
  std::string text;
  for (const RVariable& v : list.Entries()) text += DebugVariableLine(VariableName(v.id), DebugValueText(v.value));
  return text;
}

bool Live(const CInstance* instance) { return !instance->destroyed; }

}  // namespace

// A value within 1e-12 of an integer is printed as that integer. Otherwise the scale grows by 100
// per round until the scaled value is whole.
std::string DebugValueText(const RValue& value) {
  if (value.IsString()) return value.string.str();
  const double v = value.real;
  if (!std::isfinite(v)) return Fixed(v, 0);
  if (Whole(v)) {
    char text[400];
    // Adding 0.0 turns a negative zero into a plain zero, so it prints "0" and not "-0".
    std::snprintf(text, sizeof text, "%.0f", std::nearbyint(v) + 0.0);
    return text;
  }
  double scale = 1;
  // For 0.125, the value times 100 gives 12.5, which is not whole, and times 10000 gives 1250,
  // which is, so the text is "0.1250".
  for (int d = 2; d <= 8; d += 2) {
    scale *= 100;
    if (Whole(v * scale)) return Fixed(v, d);
  }
  return Fixed(v, 10);
}

std::string DebugVariableLine(std::string_view name, std::string_view value) {
  std::string line(name);
  line += ':';
  // "x" becomes "x:" followed by 18 spaces; a name of 19 or more characters gets no padding.
  if (line.size() < 20) line.resize(20, ' ');
  line += value;
  std::erase(line, '\0');
  return line + "\r\n";
}

std::string GlobalVariablesText() {
  // Every builtin getter in the global listing is called with this temporary instance.
  CInstance temporary(0, 0);
  return BuiltinLines({"mouse_x", "mouse_y", "mouse_button", "mouse_lastbutton", "keyboard_key", "keyboard_lastkey",
                       "keyboard_lastchar", "keyboard_string"},
                      &temporary) +
         kRule +
         BuiltinLines({"score", "lives", "health", "room", "room_width", "room_height", "room_speed",
                       "room_persistent", "cursor_sprite"},
                      &temporary) +
         kRule +
         BuiltinLines({"working_directory", "temp_directory", "program_directory", "secure_mode", "error_occurred",
                       "error_last"},
                      &temporary) +
         kRule + UserLines(GlobalVariables());
}

CInstance* FindDebugInstance(int32_t id, std::string_view objectName) {
  for (CInstance* instance : RoomInstances().All()) {
    // The first live match in room order wins, whether it matched on the id or on the exact object
    // name.
    if (Live(instance) && (instance->id == id || ObjectName(instance->object_index) == objectName)) return instance;
  }
  return nullptr;
}

std::string LocalVariablesText(int32_t id, std::string_view objectName) {
  CInstance* instance = FindDebugInstance(id, objectName);
  if (!instance) return "NO SUCH INSTANCE EXISTS";
  return BuiltinLines({"x", "y", "direction", "speed", "hspeed", "vspeed", "friction", "gravity", "gravity_direction"},
                      instance) +
         kRule +
         BuiltinLines({"id", "object_index", "sprite_index", "image_index", "image_single", "image_speed",
                       "mask_index", "solid", "visible", "persistent", "depth"},
                      instance) +
         kRule + BuiltinLines({"path_index", "path_position", "path_orientation", "path_scale"}, instance) + kRule +
         UserLines(instance->localVariables);
}

std::string InstancesText() {
  std::string text = "   Id     Object Name    Sprite Name\r\n____________________________________\r\n";
  for (const CInstance* instance : RoomInstances().All()) {
    if (!Live(instance)) continue;
    const std::string& object = ObjectName(instance->object_index);
    const std::string& sprite = SpriteGetName(instance->sprite_index);
    // Room for both names, their padding to 14 characters and the id, so snprintf does not cut the
    // line.
    std::vector<char> line(object.size() + sprite.size() + 64);
    std::snprintf(line.data(), line.size(), "%6d %14s %14s\r\n", instance->id, object.c_str(), sprite.c_str());
    text += line.data();
  }
  return text;
}

std::string MouseInstanceText(double x, double y) {
  std::string text = "mouse id: ";
  const std::vector<CInstance*>& all = RoomInstances().All();
  // Walked from the end, so the last live instance in room order that contains the point is the
  // one named.
  for (auto it = all.rbegin(); it != all.rend(); ++it) {
    if (Live(*it) && InstanceContainsPoint(**it, x, y)) return text + std::to_string((*it)->id);
  }
  return text;
}

}  // namespace hearth
