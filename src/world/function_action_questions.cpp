/*
 * Implements the question actions, plus the actions that run a script, call the inherited event
 * and draw a value, and registers each under its action name. Most questions take the calling
 * instance from Self and answer false when there is none. Some delegate to other script functions
 * through NamedFunction objects kept in function-local statics, so each name is looked up on the
 * first call only. The comparing questions share Compare, which reads only the sign of a
 * difference.
 */
#include "world/function_action_questions.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "code/function_string.h"
#include "code/random_generator.h"
#include "code/scripts.h"
#include "world/action_support.h"
#include "world/collision.h"
#include "world/input.h"
#include "world/input_state.h"
#include "world/motion.h"
#include "world/named_function.h"

namespace hearth {

namespace {

// Answer of InstancePlace when no instance is found.
constexpr int32_t kNoOne = -4;

// Operation 1 asks "smaller", 2 "larger", anything else "equal".
bool Compare(double d, int32_t operation) {
  // Only the sign of d counts, so callers pass a difference. For example, 3 instances asked
  // "smaller than 5" gives -2, which is true.
  if (operation == 1) return d < 0;
  if (operation == 2) return d > 0;
  return d == 0;
}

bool IfEmpty(Self self, double x, double y, int32_t objects) {
  // Without a calling instance there is no place to test, so the answer is false, not "empty".
  if (!self.instance) return false;
  CInstance& inst = *self.instance;
  const double px = RelativeX(inst, x), py = RelativeY(inst, y);
  // A nonzero objects argument selects PlaceEmpty. Zero selects PlaceFree. Both test the point
  // after RelativeX and RelativeY.
  return objects != 0 ? PlaceEmpty(inst, px, py) : PlaceFree(inst, px, py);
}

bool IfCollision(Self self, double x, double y, int32_t objects) {
  // The self check comes first. Negating IfEmpty alone would turn its false for a missing instance
  // into true.
  return self.instance && !IfEmpty(self, x, y, objects);
}

bool IfNumber(Self self, Other other, int32_t object, int32_t number, int32_t operation) {
  static NamedFunction instanceNumber("instance_number");
  // The count comes from the script function instance_number, called with the same self and other.
  const double n = instanceNumber.Call(self.instance, other.instance, {object}).real;
  return Compare(n - number, operation);
}

bool IfObject(Self self, int32_t object, double x, double y) {
  if (!self.instance) return false;
  CInstance& inst = *self.instance;
  // Any answer other than kNoOne means some instance of object overlaps that place.
  return InstancePlace(inst, RelativeX(inst, x), RelativeY(inst, y), object) != kNoOne;
}

// With two sides one chance in two (slightly above: 1001 of 2000); never a draw for
// one side or fewer.
bool IfDice(double sides) {
  // Written as a negated test so that a NaN side count also gives true.
  if (!(sides > 1)) return true;
  // The range grows with the sides while the threshold stays at 1001. Six sides give a range of
  // 6000, so about one draw in six succeeds. The clamp keeps the rounded product within uint32 for
  // huge side counts.
  const int64_t range = std::min<int64_t>(RoundToInt64(sides * 1000), std::numeric_limits<uint32_t>::max());
  return RandomInteger(static_cast<uint32_t>(range)) < 1001;
}

// A click that began and ended between two steps still counts.
bool IfMouse(int32_t button) {
  if (button >= 1 && button <= 3) {
    const KeyboardMouseState& state = KeyboardMouse();
    // For buttons 1 to 3, a button released this step counts as well as one held down.
    return state.ButtonDown[button] || state.ButtonReleased[button];
  }
  // Any other value, 0 included, is true only when Input reports no mouse button.
  return Input().mouse_button == 0;
}

bool IfAligned(Self self, double hsnap, double vsnap) {
  return self.instance && PlaceSnapped(*self.instance, hsnap, vsnap);
}

RValue ExecuteScript(Self self, Other other, int32_t script, const RValue& a1, const RValue& a2, const RValue& a3,
                     const RValue& a4, const RValue& a5) {
  RValue result;
  // The five arguments are gathered into one array because CallScript takes a pointer and a count.
  const RValue arguments[5] = {a1, a2, a3, a4, a5};
  if (!ScriptExists(script)) {
    // A missing script reports a run error and yields the default RValue.
    ReportRunError("Executing non-existing script: " + std::to_string(script), false);
    return result;
  }
  // On failure the message comes from ErrorText, and whatever result holds is still returned.
  if (!CallScript(script, self.instance, other.instance, result, arguments, 5)) ReportRunError(ErrorText(), false);
  return result;
}

bool IfVariable(const RValue& a, const RValue& b, int32_t operation) {
  // A string never compares with a real. Mismatched kinds report an error and answer false
  // whatever the operation.
  if (a.kind != b.kind) {
    ReportRunError("Cannot compare arguments.", false);
    return false;
  }
  // string_view::compare gives a negative, zero or positive number, which Compare reads as a
  // difference. For example, "abc" against "abd" with operation 1 is true.
  if (a.kind == ValueKind::String) return Compare(a.string.view().compare(b.string.view()), operation);
  return Compare(a.real - b.real, operation);
}

void DrawVariable(Self self, const RValue& value, double x, double y) {
  static NamedFunction drawText("draw_text");
  // Reals are turned into text with RealToString before drawing. Strings pass through unchanged.
  const RValue text = value.kind == ValueKind::String ? value : RValue(RealToString(value.real));
  // The calling instance is passed as both self and other of draw_text.
  drawText.Call(self.instance, self.instance, {RelativeX(self.instance, x), RelativeY(self.instance, y), text});
}

}  // namespace

// Registers every question action under the "action" group. The lambdas cover the cases too small
// for a named helper.
void RegisterActionQuestionFunctions() {
  RegisterFunctions("action", {
      Builtin<&IfEmpty>("action_if_empty"),
      Builtin<&IfCollision>("action_if_collision"),
      Builtin("action_if", [](const RValue& value) -> const RValue& { return value; }),
      Builtin<&IfNumber>("action_if_number"),
      Builtin<&IfObject>("action_if_object"),
      Builtin("action_if_question",
              [](const RValue& text) {
                static NamedFunction showQuestion("show_question");
                // Any answer of show_question at 0.5 or more counts as yes.
                return showQuestion.Call({text}).real >= 0.5;
              }),
      Builtin<&IfDice>("action_if_dice"),
      Builtin<&IfMouse>("action_if_mouse"),
      Builtin<&IfAligned>("action_if_aligned"),
      Builtin<&ExecuteScript>("action_execute_script"),
      Builtin("action_inherited",
              [](Self self, Other other) {
                static NamedFunction eventInherited("event_inherited");
                // The inherited event runs with the caller's self and other and no arguments.
                eventInherited.Call(self.instance, other.instance, {});
              }),
      Builtin<&IfVariable>("action_if_variable"),
      Builtin<&DrawVariable>("action_draw_variable"),
  });
}

}  // namespace hearth
