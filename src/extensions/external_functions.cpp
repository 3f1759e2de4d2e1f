/*
 * Registers the game-facing "external" builtins and turns their arguments into calls on the
 * external-call table. Every define, call and free entry first checks secure mode and stops there
 * when it is on. Define entries build one string flag per argument for Define, whose id, or -1,
 * goes back to the game as a real. Call entries take the id from the first argument and pass the
 * rest to CallExternal.
 */
#include "extensions/external_functions.h"

#include <string>

#include "base/runner_state.h"
#include "code/builtin.h"
#include "code/error_report.h"
#include "extensions/external_calls.h"

namespace hearth {

namespace {

constexpr const char* kSecureModeMessage = "In secure mode you cannot use DLLs";

// Outside secure mode nothing is reported and false comes back; inside it the error is reported
// and true lets the caller return before any library is touched.
bool RefusedInSecureMode() {
  if (!Runner().SecureMode) return false;
  ReportRunError(kSecureModeMessage, false);
  return true;
}

// Only a result type of exactly 1 means a string result; any other value means a real. A negative
// id is still returned after the error, so the game gets -1.
int32_t Define(std::string_view library, std::string_view name, int32_t callType, int64_t resultType,
               const std::array<bool, kMaxExternalArguments>& strings, int count) {
  const int32_t id = DefineExternal(library, name, callType, resultType == 1, strings, count);
  if (id < 0) ReportRunError("Error defining an external function.", false);
  return id;
}

// external_define(library, name, call type, result type, n, n argument types)
double DefineAny(Arguments a) {
  if (RefusedInSecureMode()) return 0;
  // Five fixed arguments plus the declared n are required, so n = 2 needs 7. The size test comes
  // first so that a[4] is never read from a shorter list. Once the size is at least 5, a passing n
  // can never be negative.
  if (a.size() < 5 || a.size() != RoundToInt64(a[4].real) + 5) {
    ReportRunError("Wrong number of arguments to external_define()", false);
    return 0;
  }
  const int64_t count = RoundToInt64(a[4].real);
  if (count > kMaxExternalArguments) {
    ReportRunError("DLL functions can have at most 16 arguments", false);
    return 0;
  }
  std::array<bool, kMaxExternalArguments> strings{};
  for (int i = 0; i < count; ++i) {
    const int64_t type = RoundToInt64(a[5 + i].real);
    // With more than four arguments every type must be 0, so n = 5 with one type of 1 is refused.
    // With four or fewer, a type of 1 marks a string and any other value a real.
    if (count > kMaxExternalStringArguments && type != 0) {
      ReportRunError("DLL functions with more than 4 arguments cannot have string arguments", false);
      return 0;
    }
    strings[static_cast<size_t>(i)] = type == 1;
  }
  return Define(a[0].string, a[1].string, RoundToInt32(a[2].real), RoundToInt64(a[3].real), strings,
                static_cast<int>(count));
}

// external_defineN with up to four typed arguments: library, name, the types, result type.
template <class... Types>
double DefineTyped(std::string_view library, std::string_view name, int64_t resultType, Types... types) {
  if (RefusedInSecureMode()) return 0;
  // The fold fills the flags in argument order, so t1..tN land at positions 0..N-1; these forms
  // always use kCallerCleans.
  std::array<bool, kMaxExternalArguments> strings{};
  size_t i = 0;
  ((strings[i++] = types == 1), ...);
  return Define(library, name, kCallerCleans, resultType, strings, static_cast<int>(sizeof...(Types)));
}

// The empty flag array makes all N arguments reals.
template <int N>
double DefineReals(std::string_view library, std::string_view name, int64_t resultType) {
  if (RefusedInSecureMode()) return 0;
  return Define(library, name, kCallerCleans, resultType, {}, N);
}

// values[0] holds the id, rounded to int32, and the count arguments follow it; in secure mode
// result is left as passed in.
void CallWith(const RValue* values, int count, RValue& result) {
  if (RefusedInSecureMode()) return;
  CallExternal(RoundToInt32(values[0].real), count, values + 1, result);
}

// external_callN: the id, then exactly N arguments.
template <int N>
void CallFixed(CInstance*, CInstance*, int, RValue* args, RValue& result) {
  // N is used instead of argc because each of these is registered with exactly N+1 arguments.
  CallWith(args, N, result);
}

void CallAny(CInstance*, CInstance*, int argc, RValue* args, RValue& result) {
  // Without even an id nothing is called, though the secure-mode error is still reported when it
  // applies.
  if (argc < 1) {
    RefusedInSecureMode();
    return;
  }
  CallWith(args, argc - 1, result);
}

template <int N>
BuiltinDefinition CallDefinition() {
  // For N = 3 this registers external_call3 with four arguments: the id and three values.
  return {"external_call" + std::to_string(N), &CallFixed<N>, N + 1};
}

}  // namespace

void RegisterExternalFunctions() {
  RegisterFunctions("external", {
      Builtin<&DefineAny>("external_define"),
      {"external_call", &CallAny, -1},
      Builtin("external_free",
              [](std::string_view library) {
                if (!RefusedInSecureMode()) FreeExternalLibrary(library);
              }),
      Builtin("external_define0",
              [](std::string_view library, std::string_view name, int64_t result) {
                return DefineTyped(library, name, result);
              }),
      CallDefinition<0>(),
      Builtin("external_define1",
              [](std::string_view library, std::string_view name, int64_t t1, int64_t result) {
                return DefineTyped(library, name, result, t1);
              }),
      CallDefinition<1>(),
      Builtin("external_define2",
              [](std::string_view library, std::string_view name, int64_t t1, int64_t t2, int64_t result) {
                return DefineTyped(library, name, result, t1, t2);
              }),
      CallDefinition<2>(),
      Builtin("external_define3",
              [](std::string_view library, std::string_view name, int64_t t1, int64_t t2, int64_t t3,
                 int64_t result) { return DefineTyped(library, name, result, t1, t2, t3); }),
      CallDefinition<3>(),
      Builtin("external_define4",
              [](std::string_view library, std::string_view name, int64_t t1, int64_t t2, int64_t t3, int64_t t4,
                 int64_t result) { return DefineTyped(library, name, result, t1, t2, t3, t4); }),
      CallDefinition<4>(),
      Builtin<&DefineReals<5>>("external_define5"),
      CallDefinition<5>(),
      Builtin<&DefineReals<6>>("external_define6"),
      CallDefinition<6>(),
      Builtin<&DefineReals<7>>("external_define7"),
      CallDefinition<7>(),
      Builtin<&DefineReals<8>>("external_define8"),
      CallDefinition<8>(),
  });
}

}  // namespace hearth
