/*
 * Maps event numbers to and from the names a project file may use. Each event type has a name
 * field and a name table, chosen by NameField and NameTableOf, which agree case by case.
 * ReadEventNumber takes either the name or a plain "number" and then checks the result with
 * NumberFits. WriteEventNumber writes the name when the table has one, and the number otherwise.
 * The tables are built on first use through function-local statics, and when several names share a
 * number, lookup by number returns the first.
 */
#include "event_numbers.h"

#include <vector>

#include "world/event_names.h"

namespace hearth::pack {

namespace {

struct Named {
  std::string name;
  int32_t number;
};

// The first entry for a number is the name written back; later ones are accepted too.
std::vector<Named> KeyNames() {
  // Special keys keep their key codes; aliases such as "return" follow the name that is written
  // back.
  std::vector<Named> keys = {
      {"nokey", 0},     {"anykey", 1},      {"backspace", 8},    {"tab", 9},         {"enter", 13},
      {"return", 13},   {"shift", 16},      {"control", 17},     {"alt", 18},        {"pause", 19},
      {"escape", 27},   {"space", 32},      {"pageup", 33},      {"pagedown", 34},   {"end", 35},
      {"home", 36},     {"left", 37},       {"up", 38},          {"right", 39},      {"down", 40},
      {"printscreen", 44}, {"insert", 45},  {"delete", 46},      {"multiply", 106},  {"add", 107},
      {"subtract", 109}, {"decimal", 110},  {"divide", 111},     {"lshift", 160},    {"rshift", 161},
      {"lcontrol", 162}, {"rcontrol", 163}, {"lalt", 164},       {"ralt", 165}};
  // Digits keep their character code, e.g. "0" is 48; letters map to the upper-case code, e.g. "a"
  // is 65.
  for (char c = '0'; c <= '9'; ++c) keys.push_back({std::string(1, c), c});
  for (char c = 'a'; c <= 'z'; ++c) keys.push_back({std::string(1, c), c - 'a' + 'A'});
  // numpad0 to numpad9 are 96 to 105, and f1 to f12 are 112 to 123.
  for (int i = 0; i <= 9; ++i) keys.push_back({"numpad" + std::to_string(i), 96 + i});
  for (int i = 1; i <= 12; ++i) keys.push_back({"f" + std::to_string(i), 111 + i});
  return keys;
}

std::vector<Named> MouseNames() {
  std::vector<Named> mouse;
  const char* const buttons[] = {"left", "right", "middle"};
  for (int b = 0; b < 3; ++b) {
    const std::string n = buttons[b];
    // For button b (0 left, 1 right, 2 middle), held is b, pressed 4+b and released 7+b, and the
    // global versions add 50; e.g. "right_released" is 8 and "global_right_released" is 57. The
    // short spellings come after the ones written back.
    mouse.push_back({n + "_button", b});
    mouse.push_back({n + "_pressed", 4 + b});
    mouse.push_back({n + "_press", 4 + b});
    mouse.push_back({n + "_released", 7 + b});
    mouse.push_back({n + "_release", 7 + b});
    mouse.push_back({"global_" + n + "_button", 50 + b});
    mouse.push_back({"global_" + n + "_pressed", 53 + b});
    mouse.push_back({"global_" + n + "_press", 53 + b});
    mouse.push_back({"global_" + n + "_released", 56 + b});
    mouse.push_back({"global_" + n + "_release", 56 + b});
  }
  mouse.push_back({"no_button", 3});
  mouse.push_back({"mouse_enter", 10});
  mouse.push_back({"mouse_leave", 11});
  const char* const directions[] = {"left", "right", "up", "down"};
  for (int j = 1; j <= 2; ++j) {
    // Joystick 1 starts at 16 and joystick 2 at 31; directions take base to base+3 and buttons
    // base+5 to base+12, e.g. joystick2_button1 is 36.
    const int base = j == 1 ? 16 : 31;
    const std::string prefix = "joystick" + std::to_string(j) + "_";
    for (int d = 0; d < 4; ++d) mouse.push_back({prefix + directions[d], base + d});
    for (int b = 1; b <= 8; ++b) mouse.push_back({prefix + "button" + std::to_string(b), base + 4 + b});
  }
  // wheel_up and wheel_down are the names written back for 60 and 61.
  mouse.push_back({"wheel_up", 60});
  mouse.push_back({"mouse_wheel_up", 60});
  mouse.push_back({"wheel_down", 61});
  mouse.push_back({"mouse_wheel_down", 61});
  return mouse;
}

std::vector<Named> OtherNames() {
  std::vector<Named> other = {{"outside_room", 0}, {"outside", 0},       {"intersect_boundary", 1},
                              {"boundary", 1},     {"game_start", 2},    {"game_end", 3},
                              {"room_start", 4},   {"room_end", 5},      {"no_more_lives", 6},
                              {"animation_end", 7}, {"end_of_path", 8},  {"no_more_health", 9},
                              {"close_button", 30}};
  // user0 to user15 are 10 to 25, outside_view0 to 7 are 40 to 47, and boundary_view0 to 7 are 50
  // to 57.
  for (int i = 0; i <= 15; ++i) other.push_back({"user" + std::to_string(i), 10 + i});
  for (int i = 0; i <= 7; ++i) other.push_back({"outside_view" + std::to_string(i), 40 + i});
  for (int i = 0; i <= 7; ++i) other.push_back({"boundary_view" + std::to_string(i), 50 + i});
  return other;
}

const std::vector<Named> kStepNames = {{"normal", 0}, {"begin", 1}, {"end", 2}};

// Each table is built on the first call and kept, so the returned references stay valid.
const std::vector<Named>& Keys() {
  static const std::vector<Named> table = KeyNames();
  return table;
}
const std::vector<Named>& Mouse() {
  static const std::vector<Named> table = MouseNames();
  return table;
}
const std::vector<Named>& Other() {
  static const std::vector<Named> table = OtherNames();
  return table;
}

// Linear scan returning the first name for the number, or an empty string when there is none.
std::string NameOf(const std::vector<Named>& table, int32_t number) {
  for (const Named& n : table) {
    if (n.number == number) return n.name;
  }
  return {};
}

// The field that names the number, per event type (nullptr: only "number").
const char* NameField(int type) {
  switch (type) {
    case ev_keyboard:
    case ev_keypress:
    case ev_keyrelease: return "key";
    case ev_mouse: return "mouse";
    case ev_other: return "other";
    case ev_step: return "step";
    default: return nullptr;
  }
}

// Must give a table for every type NameField gives a field for, because ReadEventNumber
// dereferences the result whenever that field is present.
const std::vector<Named>* NameTableOf(int type) {
  switch (type) {
    case ev_keyboard:
    case ev_keypress:
    case ev_keyrelease: return &Keys();
    case ev_mouse: return &Mouse();
    case ev_other: return &Other();
    case ev_step: return &kStepNames;
    default: return nullptr;
  }
}

// Mouse and other numbers are valid only when they have a name, because their ranges have gaps;
// e.g. mouse 12 has no name and is refused. Key codes pass anywhere in 0 to 255, named or not.
bool NumberFits(int type, int32_t n) {
  switch (type) {
    case ev_create:
    case ev_destroy:
    case ev_draw: return n == 0;
    case ev_alarm: return n >= 0 && n <= 11;
    case ev_step: return n >= 0 && n <= 2;
    case ev_keyboard:
    case ev_keypress:
    case ev_keyrelease: return n >= 0 && n <= 255;
    case ev_mouse: return !MouseEventName(n).empty();
    case ev_other: return !OtherEventName(n).empty();
    default: return false;
  }
}

// The explanation added to an out-of-range error, one text per branch of NumberFits.
std::string RangeText(int type) {
  switch (type) {
    case ev_alarm: return "alarms are numbered 0 to 11";
    case ev_step: return "step events are 0 (normal), 1 (begin) and 2 (end)";
    case ev_keyboard:
    case ev_keypress:
    case ev_keyrelease: return "key codes are 0 to 255";
    case ev_mouse: return "not a mouse event";
    case ev_other: return "not an other event";
    default: return "this event has only number 0";
  }
}

}  // namespace

std::string KeyEventName(int32_t key) { return NameOf(Keys(), key); }
std::string MouseEventName(int32_t number) { return NameOf(Mouse(), number); }
std::string OtherEventName(int32_t number) { return NameOf(Other(), number); }

int32_t ReadEventNumber(const Fields& e, int type, const ProjectNames& names) {
  // A collision's number is an object index resolved from its name, so the range checks below do
  // not apply.
  if (type == ev_collision) {
    if (!e.Has("with")) e.Fail("a collision event needs \"with\": the object it collides with");
    return ResolveName(e, "with", names.objects, "object");
  }
  const char* nameField = NameField(type);
  const bool byName = nameField && e.Has(nameField);
  const bool byNumber = e.Has("number");
  if (byName && byNumber) e.Fail(std::string("give either \"number\" or \"") + nameField + "\", not both");
  // Stays 0 when neither field is given: the normal step for step events, and the only number for
  // create, destroy and draw.
  int32_t number = 0;
  if (byName) {
    const std::string name = e.String(nameField, "");
    bool found = false;
    for (const Named& n : *NameTableOf(type)) {
      if (n.name == name) {
        number = n.number;
        found = true;
        break;
      }
    }
    if (!found) e.Fail(std::string("field \"") + nameField + "\": unknown name \"" + name + "\"");
  } else if (byNumber) {
    number = e.Int("number", 0);
  } else if (type == ev_alarm || nameField != nullptr) {
    // Only the step event has an obvious default (the normal step).
    if (type != ev_step) {
      // Reached by alarm, key, mouse and other events; the message offers the name field when the
      // type has one.
      e.Fail(std::string("missing field \"number\"") + (nameField ? std::string(" (or \"") + nameField + "\")" : ""));
    }
  }
  // Names from the tables always fit, so this catches numbers given directly, e.g. alarm 12 or key
  // 300.
  if (!NumberFits(type, number)) {
    e.Fail("field \"number\": " + std::to_string(number) + " is out of range (" + RangeText(type) + ")");
  }
  return number;
}

void WriteEventNumber(Json& e, int type, int32_t number, const ProjectNames& names) {
  if (type == ev_collision) {
    e["with"] = NameOrNull(names.objects, number);
    return;
  }
  // 0 is what ReadEventNumber assumes for these types, so it is left out.
  if (type == ev_create || type == ev_destroy || type == ev_draw) {
    if (number != 0) e["number"] = number;
    return;
  }
  const char* nameField = NameField(type);
  // Alarms have no name field and always get "number"; a key with no name, e.g. 200, is also
  // written as a number.
  const std::string name = nameField ? NameOf(*NameTableOf(type), number) : std::string();
  if (!name.empty()) {
    e[nameField] = name;
  } else {
    e["number"] = number;
  }
}

}  // namespace hearth::pack
