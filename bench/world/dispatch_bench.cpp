// Event dispatch on a busy room: 10,000 instances whose step event updates a few
// variables, stepped 1,000 times. Reports instances x events per second.
#include <benchmark/benchmark.h>

#include <memory>

#include "base/game_runtime.h"
#include "code/builtin_variables.h"
#include "code/constants.h"
#include "code/function_registry.h"
#include "code/variables.h"
#include "world/action_list.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/instance_ops.h"
#include "world/object.h"
#include "runner/assemble.h"

namespace {

using namespace hearth;

// Starts a fresh runtime with one object whose step event runs stepCode, then places `instances`
// instances of it.
void SetUpRoom(int instances, const char* stepCode) {
  NewGameRuntime();
  AssembleRunner();
  DefineBuiltinConstants();
  Objects().Clear();
  RoomInstances().Clear();
  const int32_t object = AddObject();
  CAction code;
  code.kind = ActionCode;
  code.execType = ExecCode;
  code.argumentTextCount = 1;
  code.argumentTexts[0] = stepCode;
  CEvent* step = GetOrCreateEvent(object, ev_step, 0);
  step->actions.push_back(code);
  // Prepares the action where the event holds it, after it has been added.
  PrepareAction(step->actions[0]);
  // Built after the step event exists, so that DispatchEvent finds it.
  BuildEventLists();
  const int32_t ids[] = {FindVariableId("count"), FindVariableId("total"), FindVariableId("last")};
  for (int i = 0; i < instances; ++i) {
    CInstance* inst = AddInstance(object, i, i);
    // Each instance starts with count, total and last at 0, so the step code's first reads find a
    // value.
    for (int32_t id : ids) inst->localVariables.SetValue(id, 0, RValue(0));
  }
}

void BM_StepEventDispatch(benchmark::State& state) {
  const int instances = static_cast<int>(state.range(0));
  SetUpRoom(instances, "count += 1; total = total + count * 2; last = count mod 7;");
  // One dispatch runs the step event once for every instance.
  for (auto _ : state) DispatchEvent(ev_step, 0);
  // Items and the rate both count instances times iterations: 1,000 iterations over 10,000
  // instances give 10,000,000 events.
  state.SetItemsProcessed(state.iterations() * instances);
  state.counters["events_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * instances, benchmark::Counter::kIsRate);
  // Removes the instances so they do not carry over past the benchmark.
  RoomInstances().Clear();
}

// A fixed 1,000 iterations, matching the 1,000 steps in the header.
BENCHMARK(BM_StepEventDispatch)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
