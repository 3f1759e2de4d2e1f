// A room of moving solid instances of two objects with collision events between them
// and precise masks: steps per second and the share of the step spent in the
// collision phase, at two room sizes with the same density. With the broad phase the
// collision time grows with the number of instances (and touching pairs), not with
// its square.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "base/game_runtime.h"
#include "code/builtin_variables.h"
#include "code/constants.h"
#include "code/function_registry.h"
#include "code/variables.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "world/action_list.h"
#include "world/collision_phase.h"
#include "world/current_room.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/instance_ops.h"
#include "world/object.h"
#include "world/room.h"
#include "runner/assemble.h"

namespace hearth {
namespace {

constexpr int kSize = 16;

int32_t DiscSprite() {
  RawBitmap picture{kSize, kSize, std::vector<uint32_t>(kSize * kSize, 0)};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const int dx = 2 * x - kSize + 1, dy = 2 * y - kSize + 1;
      if (dx * dx + dy * dy < kSize * kSize) picture.pixels[y * kSize + x] = 0xFFFF0000u;
    }
  }
  auto s = std::make_unique<CSprite>();
  s->CreateFromBitmap(picture, true, true, false, false, kSize / 2, kSize / 2, true);
  return Sprites().Add("disc", std::move(s));
}

CAction CodeAction(const std::string& text) {
  CAction a;
  a.kind = ActionCode;
  a.execType = ExecCode;
  a.canApplyTo = true;
  a.argumentCount = a.argumentKindCount = a.argumentTextCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTexts[0] = text;
  return a;
}

// A room of n instances (half of each object) at about one per 40 × 40 pixels.
double SetUpRoom(int n, CRoom& room) {
  NewGameRuntime();
  AssembleRunner();
  DefineBuiltinConstants();
  Sprites().Clear();
  Objects().Clear();
  RoomInstances().Clear();
  const int32_t sprite = DiscSprite();
  int32_t objects[2];
  for (int32_t& o : objects) {
    o = AddObject();
    GetObject(o)->sprite = sprite;
    GetObject(o)->solid = true;
  }
  CEvent* e = GetOrCreateEvent(objects[0], ev_collision, objects[1]);
  e->actions.push_back(CodeAction("direction += 90;"));
  for (CAction& a : e->actions) PrepareAction(a);
  BuildEventLists();
  const double side = std::sqrt(static_cast<double>(n) * 1600.0);
  room.room_width = room.room_height = static_cast<int32_t>(side);
  SetCurrentRoom(&room, 0);
  uint32_t seed = 12345;
  auto next = [&seed](double range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) / static_cast<double>(1u << 24) * range;
  };
  for (int i = 0; i < n; ++i) {
    CInstance* inst = AddInstance(objects[i % 2], next(side), next(side));
    inst->SetDirection(next(360));
    inst->SetSpeed(2);
  }
  return side;
}

void Step(double side, double& collisionSeconds) {
  for (CInstance* i : RoomInstances().All()) {
    i->xprevious = i->x;
    i->yprevious = i->y;
    double x = i->x + i->hspeed, y = i->y + i->vspeed;
    if (x < 0) x += side;
    if (x >= side) x -= side;
    if (y < 0) y += side;
    if (y >= side) y -= side;
    i->SetPosition(x, y);
  }
  const auto start = std::chrono::steady_clock::now();
  CollisionEvents();
  collisionSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CollisionRoom(benchmark::State& state) {
  CRoom room;
  const double side = SetUpRoom(static_cast<int>(state.range(0)), room);
  double collisionSeconds = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) Step(side, collisionSeconds);
  const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  state.counters["steps_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) / total);
  state.counters["collision_share"] = collisionSeconds / total;
  SetCurrentRoom(nullptr, -1);
  RoomInstances().Clear();
}
BENCHMARK(BM_CollisionRoom)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hearth

BENCHMARK_MAIN();
