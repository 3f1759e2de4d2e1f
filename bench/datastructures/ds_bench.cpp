// Each kind of data structure filled and queried with a million entries, next to the
// same work on the standard containers: holding plain doubles (the floor), and, where
// the difference is mostly the size of a script value (24 bytes against 8), holding
// script values with plain comparisons (the value floor).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "code/function_registry.h"
#include "datastructures/ds_tables.h"
#include "runner/assemble.h"

namespace hearth {
namespace {

// Every container benchmark below holds this many entries. One such pass takes long enough that
// Unit(kMillisecond) at registration reads well.
constexpr int kN = 1000000;

// Distinct pseudo-random reals, the same every run.
const std::vector<double>& Keys() {
  // A function-local static is built once, on the first call. List, Map, Priority and
  // MapThroughFunctions call Keys() before their timing loops, so generating the keys is never
  // timed and each of them sees the same sequence.
  static const std::vector<double> keys = [] {
    std::vector<double> k(kN);
    uint64_t s = 88172645463325252ull;
    for (double& d : k) {
      // Three shift-and-xor steps (13, 7, 17) advance a 64-bit xorshift state. The fixed starting
      // state makes every run repeat the same sequence.
      s ^= s << 13;
      s ^= s >> 7;
      s ^= s << 17;
      // Shifting out the low 11 bits leaves a 53-bit integer, which a double holds exactly, before
      // the scale by 1e-3.
      d = static_cast<double>(s >> 11) * 1e-3;
    }
    return k;
  }();
  return keys;
}

// The stack is constructed inside the loop, so each iteration starts from an empty stack and also
// pays for creating and destroying it.
void Stack(benchmark::State& state) {
  for (auto _ : state) {
    CDS_Stack s;
    for (int i = 0; i < kN; ++i) s.Push(i);
    double sum = 0;
    while (s.Size() > 0) sum += s.Top().real, s.Pop();
    benchmark::DoNotOptimize(sum);
  }
}
// Pushes 0 to 999999 and pops them all, so sum reaches 999999 × 1000000 / 2 = 499999500000 in
// every iteration.
void StackFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> s;
    for (int i = 0; i < kN; ++i) s.push_back(i);
    double sum = 0;
    while (!s.empty()) sum += s.back(), s.pop_back();
    benchmark::DoNotOptimize(sum);
  }
}

// Each int is pushed through RValue's converting constructor, and the real member is read back, so
// the only change from StackFloor is the element type.
void StackValueFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<RValue> s;
    for (int i = 0; i < kN; ++i) s.push_back(i);
    double sum = 0;
    while (!s.empty()) sum += s.back().real, s.pop_back();
    benchmark::DoNotOptimize(sum);
  }
}

// One dequeue after every third enqueue (i = 2, 5, ..., 999998) removes 333333 entries while
// filling. That leaves 666667 for the drain loop, so head and tail both move while the queue
// grows.
void Queue(benchmark::State& state) {
  for (auto _ : state) {
    CDS_Queue q;
    double sum = 0;
    for (int i = 0; i < kN; ++i) {
      q.Enqueue(i);
      if (i % 3 == 2) sum += q.Dequeue().real;
    }
    while (q.Size() > 0) sum += q.Head().real, q.Dequeue();
    benchmark::DoNotOptimize(sum);
  }
}
void QueueFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::deque<double> q;
    double sum = 0;
    for (int i = 0; i < kN; ++i) {
      q.push_back(i);
      if (i % 3 == 2) sum += q.front(), q.pop_front();
    }
    while (!q.empty()) sum += q.front(), q.pop_front();
    benchmark::DoNotOptimize(sum);
  }
}

void QueueValueFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::deque<RValue> q;
    double sum = 0;
    for (int i = 0; i < kN; ++i) {
      q.push_back(i);
      if (i % 3 == 2) sum += q.front().real, q.pop_front();
    }
    while (!q.empty()) sum += q.front().real, q.pop_front();
    benchmark::DoNotOptimize(sum);
  }
}

// Adds the keys in their generated, unsorted order, reads back positions 0 to kN − 1, then sorts.
// ListFloor reads l[i] where this calls FindValue(i), and uses a stable sort where this calls
// Sort(true).
void List(benchmark::State& state) {
  const auto& keys = Keys();
  for (auto _ : state) {
    CDS_List l;
    for (double k : keys) l.Add(k);
    double sum = 0;
    for (int i = 0; i < kN; ++i) sum += l.FindValue(i).real;
    l.Sort(true);
    benchmark::DoNotOptimize(sum);
  }
}
void ListFloor(benchmark::State& state) {
  const auto& keys = Keys();
  for (auto _ : state) {
    std::vector<double> l;
    for (double k : keys) l.push_back(k);
    double sum = 0;
    for (int i = 0; i < kN; ++i) sum += l[static_cast<size_t>(i)];
    std::stable_sort(l.begin(), l.end());
    benchmark::DoNotOptimize(sum);
  }
}

void ListValueFloor(benchmark::State& state) {
  const auto& keys = Keys();
  for (auto _ : state) {
    std::vector<RValue> l;
    for (double k : keys) l.push_back(k);
    double sum = 0;
    for (int i = 0; i < kN; ++i) sum += l[static_cast<size_t>(i)].real;
    // The comparator reads only the real member, so the elements are ordered by their stored
    // double, as in ListFloor.
    std::stable_sort(l.begin(), l.end(), [](const RValue& a, const RValue& b) { return a.real < b.real; });
    benchmark::DoNotOptimize(sum);
  }
}

// Each key is stored as its own value. For every key three lookups follow: the key itself, then
// the entries after it and before it.
void Map(benchmark::State& state) {
  const auto& keys = Keys();
  for (auto _ : state) {
    CDS_Map m;
    for (double k : keys) m.Add(k, k);
    double sum = 0;
    for (double k : keys) {
      sum += m.FindValue(k).real;
      sum += m.FindNext(k).real;
      sum += m.FindPrevious(k).real;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void MapFloor(benchmark::State& state) {
  const auto& keys = Keys();
  for (auto _ : state) {
    // A multimap is the counterpart of CDS_Map here. Because every value equals its key, adding a
    // neighbour's key below adds the same number as adding its value.
    std::multimap<double, double> m;
    for (double k : keys) m.emplace(k, k);
    double sum = 0;
    for (double k : keys) {
      // lower_bound yields the first entry not below k, which is k itself whenever k is present.
      auto it = m.lower_bound(k);
      if (it != m.end() && it->first == k) sum += it->second;
      // upper_bound skips every entry equal to k, giving the next larger key, or end() after the
      // largest key.
      auto next = m.upper_bound(k);
      if (next != m.end()) sum += next->first;
      // Because it is the first entry not below k, the entry before it holds the largest key below
      // k. For the smallest key, it is begin() and nothing is added.
      if (it != m.begin()) sum += std::prev(it)->first;
    }
    benchmark::DoNotOptimize(sum);
  }
}

// Value i gets priority keys[i]. Each round reads the minimum and maximum, then removes both, so
// the million entries are gone after 500000 rounds.
void Priority(benchmark::State& state) {
  const auto& keys = Keys();
  for (auto _ : state) {
    CDS_Priority p;
    for (int i = 0; i < kN; ++i) p.Add(i, keys[static_cast<size_t>(i)]);
    double sum = 0;
    while (p.Size() > 0) {
      sum += p.FindMin().real + p.FindMax().real;
      sum += p.DeleteMin().real;
      sum += p.DeleteMax().real;
    }
    benchmark::DoNotOptimize(sum);
  }
}
void PriorityFloor(benchmark::State& state) {
  const auto& keys = Keys();
  for (auto _ : state) {
    // Keyed by priority, so begin() is the minimum and the last entry is the maximum.
    std::multimap<double, double> p;
    for (int i = 0; i < kN; ++i) p.emplace(keys[static_cast<size_t>(i)], i);
    double sum = 0;
    while (!p.empty()) {
      sum += p.begin()->second + p.rbegin()->second;
      sum += p.begin()->second;
      p.erase(p.begin());
      // With kN even, the map holds an odd, nonzero count at this point, so this exit is never
      // taken. It matters only for an odd count, where the last round removes a single entry.
      if (p.empty()) break;
      sum += std::prev(p.end())->second;
      p.erase(std::prev(p.end()));
    }
    benchmark::DoNotOptimize(sum);
  }
}

constexpr int kSide = 1000;

// Fills a 1000 × 1000 grid with x + y and adds 1 everywhere with one region call. It then reads
// every cell, takes the maximum over the whole grid, and sums a disc of radius 400 around (500,
// 500).
void Grid(benchmark::State& state) {
  for (auto _ : state) {
    CDS_Grid g(kSide, kSide);
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) g.Apply(CellOp::Set, x, y, x + y);
    g.ApplyRegion(CellOp::Add, g.Region(0, 0, kSide - 1, kSide - 1), 1);
    double sum = 0;
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) sum += g.Get(x, y).real;
    sum += g.RegionStats(g.Region(0, 0, kSide - 1, kSide - 1)).max;
    sum += g.DiskStats(g.Disk(500, 500, 400)).sum;
    benchmark::DoNotOptimize(sum);
  }
}
void GridFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<double> g(static_cast<size_t>(kSide) * kSide);
    // Cell (x, y) sits at x × 1000 + y, so the inner loop over y walks memory in order. After the
    // add, the largest cell is 999 + 999 + 1 = 1999.
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) g[static_cast<size_t>(x) * kSide + y] = x + y;
    for (double& c : g) c += 1;
    double sum = 0;
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) sum += g[static_cast<size_t>(x) * kSide + y];
    sum += *std::max_element(g.begin(), g.end());
    double disk = 0;
    // The range 100 to 900 is the square bounding the disc of radius 400 centred on 500. The test
    // keeps only cells whose squared distance is at most 400² = 160000.
    for (int x = 100; x <= 900; ++x)
      for (int y = 100; y <= 900; ++y)
        if ((x - 500) * (x - 500) + (y - 500) * (y - 500) <= 400 * 400) disk += g[static_cast<size_t>(x) * kSide + y];
    benchmark::DoNotOptimize(sum + disk);
  }
}

void GridValueFloor(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<RValue> g(static_cast<size_t>(kSide) * kSide);
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) g[static_cast<size_t>(x) * kSide + y] = RValue(x + y);
    for (RValue& c : g) c.real += 1;
    double sum = 0;
    for (int x = 0; x < kSide; ++x)
      for (int y = 0; y < kSide; ++y) sum += g[static_cast<size_t>(x) * kSide + y].real;
    // Every cell is at least 1 after the add, so a start of -1e8 lies below all of them.
    double max = -1e8;
    for (const RValue& c : g) max = std::max(max, c.real);
    double disk = 0;
    for (int x = 100; x <= 900; ++x)
      for (int y = 100; y <= 900; ++y)
        if ((x - 500) * (x - 500) + (y - 500) * (y - 500) <= 400 * 400)
          disk += g[static_cast<size_t>(x) * kSide + y].real;
    benchmark::DoNotOptimize(sum + max + disk);
  }
}

// The same map work through the built-in functions, as compiled code reaches it.
void MapThroughFunctions(benchmark::State& state) {
  // Runs before any lookup by name and before the timing loop, so it is not part of the measured
  // time.
  AssembleRunner();
  const auto& fs = RegisteredFunctions();
  // Takes the index FindBuiltinFunction returns and reads that entry's handler from the registry.
  auto handler = [&fs](const char* name) { return fs[static_cast<size_t>(FindBuiltinFunction(name))].handler; };
  BuiltinFunction create = handler("ds_map_create"), add = handler("ds_map_add"),
                  find = handler("ds_map_find_value"), next = handler("ds_map_find_next"),
                  previous = handler("ds_map_find_previous"), destroy = handler("ds_map_destroy");
  const auto& keys = Keys();
  for (auto _ : state) {
    RValue args[kMaxFunctionArguments];
    RValue result;
    create(nullptr, nullptr, 0, args, result);
    // The handle ds_map_create returned stays in args[0] for every later call, so add, the lookups
    // and destroy all act on this one map.
    args[0] = result;
    double sum = 0;
    for (double k : keys) {
      args[1] = k;
      args[2] = k;
      // Three arguments: map, key and value. The lookups below pass only the map and the key.
      add(nullptr, nullptr, 3, args, result);
    }
    for (double k : keys) {
      args[1] = k;
      find(nullptr, nullptr, 2, args, result);
      sum += result.real;
      next(nullptr, nullptr, 2, args, result);
      sum += result.real;
      previous(nullptr, nullptr, 2, args, result);
      sum += result.real;
    }
    // Destroying the map at the end of each iteration means every iteration builds its map from
    // empty.
    destroy(nullptr, nullptr, 1, args, result);
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(Stack)->Unit(benchmark::kMillisecond);
BENCHMARK(StackFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(StackValueFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Queue)->Unit(benchmark::kMillisecond);
BENCHMARK(QueueFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(QueueValueFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(List)->Unit(benchmark::kMillisecond);
BENCHMARK(ListFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(ListValueFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Map)->Unit(benchmark::kMillisecond);
BENCHMARK(MapFloor)->Unit(benchmark::kMillisecond);
// Registered next to Map and MapFloor, so the three map measurements are listed together.
BENCHMARK(MapThroughFunctions)->Unit(benchmark::kMillisecond);
BENCHMARK(Priority)->Unit(benchmark::kMillisecond);
BENCHMARK(PriorityFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(Grid)->Unit(benchmark::kMillisecond);
BENCHMARK(GridFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(GridValueFloor)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hearth

BENCHMARK_MAIN();
