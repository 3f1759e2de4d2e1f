/*
 * Registers the script-argument and error-state built-in variables, each as a getter and setter
 * pair of free functions. The "argument" array form and the numbered argument0 to argument15 read
 * and write the script argument slots. error_occurred and error_last read and write the shared
 * error state. Every accessor here returns true.
 */
#include "code/builtin_variables.h"

#include <utility>

#include "code/error_report.h"
#include "code/scripts.h"
#include "code/variables.h"

namespace hearth {

namespace {

template <int N>
bool GetArgument(CInstance*, int32_t, RValue& out) {
  ReadScriptArgument(N, out);
  return true;
}

template <int N>
bool SetArgument(CInstance*, int32_t, const RValue& value) {
  WritableScriptArgument(N) = value;
  return true;
}

// An out-of-range index falls back to slot 0: both 20 and -1 map to slot 0, so the array form
// never reaches past the 16 slots.
int32_t ArgumentSlot(int32_t index) { return index >= 0 && index < 16 ? index : 0; }

bool GetArgumentArray(CInstance*, int32_t index, RValue& out) {
  ReadScriptArgument(ArgumentSlot(index), out);
  return true;
}

bool SetArgumentArray(CInstance*, int32_t index, const RValue& value) {
  WritableScriptArgument(ArgumentSlot(index)) = value;
  return true;
}

// The fold runs one registration per N: for 0 to 15 it binds argument0 to GetArgument<0> and so on
// up to argument15.
template <int... N>
void RegisterNumberedArguments(std::integer_sequence<int, N...>) {
  (RegisterBuiltinVariable("argument" + std::to_string(N), &GetArgument<N>, &SetArgument<N>, true), ...);
}

bool GetErrorOccurred(CInstance*, int32_t, RValue& out) {
  out.SetReal(GetErrorState().occurred ? 1 : 0);
  return true;
}

bool SetErrorOccurred(CInstance*, int32_t, const RValue& value) {
  // A value of 0.5 or more sets the flag: 0.5 sets it, 0.4 clears it.
  GetErrorState().occurred = value.real >= 0.5;
  return true;
}

bool GetErrorLast(CInstance*, int32_t, RValue& out) {
  out.SetString(RString(GetErrorState().last));
  return true;
}

bool SetErrorLast(CInstance*, int32_t, const RValue& value) {
  GetErrorState().last = value.string.str();
  return true;
}

}  // namespace

void RegisterArgumentVariables() {
  RegisterBuiltinVariable("argument", &GetArgumentArray, &SetArgumentArray, true);
  RegisterNumberedArguments(std::make_integer_sequence<int, 16>());
}

void RegisterErrorVariables() {
  RegisterBuiltinVariable("error_occurred", &GetErrorOccurred, &SetErrorOccurred, true);
  RegisterBuiltinVariable("error_last", &GetErrorLast, &SetErrorLast, true);
}

}  // namespace hearth
