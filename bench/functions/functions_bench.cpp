// Built-in functions called as compiled code calls them, and the constant lookups
// the compiler makes.
#include <benchmark/benchmark.h>

#include "code/constants.h"
#include "code/function_registry.h"
#include "runner/assemble.h"

namespace hearth {
namespace {

// Assembles the runner on every call, then indexes the registered functions at the position
// FindBuiltinFunction returns for the name.
BuiltinFunction Handler(const char* name) {
  AssembleRunner();
  return RegisteredFunctions()[FindBuiltinFunction(name)].handler;
}

// Looks the handler up once and copies the arguments into a fixed array before timing starts, so
// each iteration times only the call itself; the initializer list must hold no more than
// kMaxFunctionArguments values.
void CallBench(benchmark::State& state, const char* name, std::initializer_list<RValue> arguments) {
  const BuiltinFunction f = Handler(name);
  RValue args[kMaxFunctionArguments];
  int argc = 0;
  for (const RValue& a : arguments) args[argc++] = a;
  for (auto _ : state) {
    RValue result;
    // Self and other are both null, and the result goes into a fresh RValue each iteration.
    f(nullptr, nullptr, argc, args, result);
    // Keeps the result from being optimised away, which would leave nothing to time.
    benchmark::DoNotOptimize(result);
  }
}

void BM_StringOfInteger(benchmark::State& s) { CallBench(s, "string", {123456}); }
void BM_StringOfFraction(benchmark::State& s) { CallBench(s, "string", {2.0 / 3}); }
void BM_StringFormat(benchmark::State& s) { CallBench(s, "string_format", {3.14159, 8, 2}); }
void BM_Real(benchmark::State& s) { CallBench(s, "real", {" -12.5e3 "}); }
void BM_Random(benchmark::State& s) { CallBench(s, "random", {100}); }
void BM_Round(benchmark::State& s) { CallBench(s, "round", {2.5}); }
void BM_PointDirection(benchmark::State& s) { CallBench(s, "point_direction", {0, 0, 10, -10}); }
void BM_StringCopy(benchmark::State& s) { CallBench(s, "string_copy", {"hello world", 7, 5}); }
void BM_StringReplaceAll(benchmark::State& s) {
  CallBench(s, "string_replace_all", {"the cat sat on the mat with the hat", "at", "og"});
}
void BM_DateGetDay(benchmark::State& s) { CallBench(s, "date_get_day", {36526.75}); }
void BM_DateIncMonth(benchmark::State& s) { CallBench(s, "date_inc_month", {36556.0, 1}); }

void BM_Abs(benchmark::State& s) { CallBench(s, "abs", {-3.5}); }
void BM_Max(benchmark::State& s) { CallBench(s, "max", {1, 5, 3}); }
void BM_StringLength(benchmark::State& s) { CallBench(s, "string_length", {"hello world"}); }
void BM_MakeColorRgb(benchmark::State& s) { CallBench(s, "make_color_rgb", {10, 20, 30}); }
// Builds a list of ten values before timing: i * 1.5 for i from 0 to 9, so 0, 1.5, … 13.5.
void BM_DsListFindValue(benchmark::State& s) {
  const BuiltinFunction create = Handler("ds_list_create");
  const BuiltinFunction add = Handler("ds_list_add");
  RValue args[kMaxFunctionArguments];
  RValue list;
  create(nullptr, nullptr, 0, args, list);
  // The list stays in the first argument for every add, and only the second argument changes.
  args[0] = list;
  for (int i = 0; i < 10; ++i) {
    args[1] = RValue(i * 1.5);
    RValue ignored;
    add(nullptr, nullptr, 2, args, ignored);
  }
  // The list is passed by value as the first argument, with 5 as the second; the set-up above runs
  // outside CallBench's timed loop.
  CallBench(s, "ds_list_find_value", {list, 5});
}

// The lookup the compiler makes for a name that is a built-in constant.
void BM_FindBuiltinConstant(benchmark::State& state) {
  RValue v;
  for (auto _ : state) benchmark::DoNotOptimize(FindConstant("ev_joystick2_button8", v));
}
// The same lookup for a name that the file's header counts as a miss.
void BM_FindMissingConstant(benchmark::State& state) {
  RValue v;
  for (auto _ : state) benchmark::DoNotOptimize(FindConstant("player_speed", v));
}

BENCHMARK(BM_StringOfInteger);
BENCHMARK(BM_StringOfFraction);
BENCHMARK(BM_StringFormat);
BENCHMARK(BM_Real);
BENCHMARK(BM_Random);
BENCHMARK(BM_Round);
BENCHMARK(BM_PointDirection);
BENCHMARK(BM_StringCopy);
BENCHMARK(BM_StringReplaceAll);
BENCHMARK(BM_DateGetDay);
BENCHMARK(BM_DateIncMonth);
BENCHMARK(BM_Abs);
BENCHMARK(BM_Max);
BENCHMARK(BM_StringLength);
BENCHMARK(BM_MakeColorRgb);
BENCHMARK(BM_DsListFindValue);
BENCHMARK(BM_FindBuiltinConstant);
BENCHMARK(BM_FindMissingConstant);

}  // namespace
}  // namespace hearth

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
