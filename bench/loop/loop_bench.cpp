// The main loop and whole steps: an empty room run back to back (steps per second of
// the loop itself), a room of 10,000 instances with step and alarm events, and
// 10,000 instances whose step event updates a few variables, stepped through StepGame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "base/game_runtime.h"
#include "code/builtin_variables.h"
#include "code/constants.h"
#include "code/function_registry.h"
#include "code/variables.h"
#include "base/runner_state.h"
#include "world/action_list.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/main_loop.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_runtime.h"
#include "runner/assemble.h"

namespace {

using namespace hearth;

void Prepare() {
  NewGameRuntime();
  AssembleRunner();
  DefineBuiltinConstants();
  Objects().Clear();
  Rooms().rooms.Clear();
  Runner().RoomOrder.clear();
  Runner().GameRunning = false;
  Runner().options = RunOptions{};
  Runner().options.headless = true;
  Runner().options.noPace = true;
}

void SetCode(int32_t object, int type, int number, const std::string& text) {
  CAction code;
  code.kind = ActionCode;
  code.execType = ExecCode;
  code.argumentTextCount = 1;
  code.argumentTexts[0] = text;
  CEvent* event = GetOrCreateEvent(object, type, number);
  event->actions.push_back(code);
  PrepareAction(event->actions.back());
}

// A room of `instances` instances of one object, first in the room order.
void AddRoom(int32_t object, int instances) {
  auto room = std::make_unique<CRoom>();
  for (int i = 0; i < instances; ++i) {
    room->placedInstances.push_back(RRoomInstance{static_cast<double>(i % 640), static_cast<double>(i % 480),
                                                  object, 100001 + i, ""});
  }
  Rooms().LastInstanceId = 100001 + instances;
  Runner().RoomOrder.push_back(Rooms().rooms.Add("bench", std::move(room)));
}

void BM_EmptyRoomLoop(benchmark::State& state) {
  Prepare();
  AddRoom(-1, 0);
  const int64_t steps = state.range(0);
  for (auto _ : state) {
    Runner().options.frames = steps;
    RunGame();
  }
  state.counters["steps_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations() * steps), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EmptyRoomLoop)->Arg(100000)->Unit(benchmark::kMillisecond);

// Steps a started game `steps` times per iteration; the game ends afterwards.
template <class Setup>
void StepRoom(benchmark::State& state, Setup setup) {
  Prepare();
  const int instances = static_cast<int>(state.range(0));
  const int32_t object = AddObject();
  setup(object);
  AddRoom(object, instances);
  StartGame();
  Runner().GameRunning = true;
  for (auto _ : state) StepGame();
  state.counters["instance_steps_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * instances, benchmark::Counter::kIsRate);
  EndGame();
  Runner().GameRunning = false;
}

void BM_StepAndAlarmEvents(benchmark::State& state) {
  StepRoom(state, [](int32_t object) {
    SetCode(object, ev_create, 0, "count = 0; alarm[0] = 1 + (id mod 5);");
    SetCode(object, ev_step, 0, "count += 1;");
    SetCode(object, ev_alarm, 0, "alarm[0] = 5;");
  });
}
BENCHMARK(BM_StepAndAlarmEvents)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMillisecond);

void BM_StepEventVariableUpdates(benchmark::State& state) {
  StepRoom(state, [](int32_t object) {
    SetCode(object, ev_create, 0, "count = 0; total = 0; last = 0;");
    SetCode(object, ev_step, 0, "count += 1; total = total + count * 2; last = count mod 7;");
  });
}
BENCHMARK(BM_StepEventVariableUpdates)->Arg(10000)->Iterations(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
