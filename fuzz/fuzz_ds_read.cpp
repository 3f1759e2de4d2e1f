// Feeds arbitrary text to every data structure reader: each read either takes the
// text or leaves the structure as it was, and whatever it takes must stay usable and
// write back to the same text. The input is tried as text and, so that the fuzzer
// reaches the layouts, as the bytes behind a hex text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>

#include "datastructures/ds_tables.h"
#include "base/stream.h"

namespace {

using namespace hearth;

template <typename T, typename Exercise>
void TryRead(T& target, std::string_view text, Exercise exercise) {
  std::string before = target.Write();
  bool ok = false;
  try {
    ok = target.Read(text);
  } catch (const std::invalid_argument&) {
  }
  std::string after = target.Write();
  if (!ok && after != before) std::abort();  // a refused read changes nothing
  if (ok) {
    T copy = target;
    if (!copy.Read(after) || copy.Write() != after) std::abort();
  }
  exercise(target);
}

void ReadEverything(std::string_view text) {
  CDS_Stack stack;
  stack.Push("seed");
  TryRead(stack, text, [](CDS_Stack& s) {
    s.Push(1);
    s.Top();
    while (s.Size() > 0) s.Pop();
  });
  CDS_Queue queue;
  queue.Enqueue(1);
  TryRead(queue, text, [](CDS_Queue& q) {
    for (int i = 0; i < 40; ++i) q.Enqueue(i);
    q.Head();
    q.Tail();
    while (q.Size() > 0) q.Dequeue();
  });
  CDS_List list;
  TryRead(list, text, [](CDS_List& l) {
    l.Insert(l.Size(), "end");
    l.FindIndex("end");
    l.Sort(true);
    l.Sort(false);
    l.Delete(0);
  });
  CDS_Map map;
  TryRead(map, text, [](CDS_Map& m) {
    m.Add(0.5, 1);
    m.FindNext(0.0);
    m.FindPrevious("zzz");
    m.FindFirst();
    m.FindLast();
    // NaN keys equal nothing, not even themselves, so the loop is bounded.
    for (int i = 0, n = m.Size(); i < n; ++i) m.Delete(m.FindFirst());
  });
  CDS_Priority priority;
  TryRead(priority, text, [](CDS_Priority& p) {
    p.Add("v", 2);
    p.ChangePriority("v", -1);
    p.FindMax();
    for (int i = 0; p.Size() > 0; ++i) (i % 2 ? p.DeleteMin() : p.DeleteMax());
  });
  CDS_Grid grid(2, 2);
  TryRead(grid, text, [](CDS_Grid& g) {
    g.Apply(CellOp::Add, 0, 0, "x");
    g.RegionStats(g.Region(0, 0, 100, 100));
    g.ApplyGridRegion(CellOp::Set, g, 0, 0, 3, 3, 1, 1);
    g.ApplyDisk(CellOp::Multiply, g.Disk(1, 1, 2), 3);
    int x, y;
    g.FindInDisk(g.Disk(0, 0, 5), 0, x, y);
    if (static_cast<int64_t>(g.Width()) * g.Height() <= 4096) g.Shuffle();
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ReadEverything(std::string_view(reinterpret_cast<const char*>(data), size));
  CStream bytes(std::vector<uint8_t>(data, data + size));
  ReadEverything(StreamToHex(bytes));
  return 0;
}
