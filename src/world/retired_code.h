#pragma once
// Game code may change or remove the very action list, event table, object or time
// line that is running it. What is replaced is kept here instead of freed, so the
// running list and the code under it stay where they are; it is freed once no action
// list is running (the main loop asks for that between steps).

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "base/game_runtime.h"

namespace hearth {

// Keeps the item alive until FreeRetiredWhenIdle finds no action list running.
void KeepUntilIdle(std::shared_ptr<void> item);

template <class T>
void RetireValue(T&& value) {
  KeepUntilIdle(std::make_shared<std::decay_t<T>>(std::forward<T>(value)));
}

namespace retired_detail {
// How many action lists are running now.
struct RunningLists {
  int count = 0;
};
}  // namespace retired_detail

// Marks an action list as running for its lifetime. Inline: every event run makes one.
class RunningActionList {
 public:
  RunningActionList() { ++RuntimePart<retired_detail::RunningLists>().count; }
  ~RunningActionList() { --RuntimePart<retired_detail::RunningLists>().count; }
  RunningActionList(const RunningActionList&) = delete;
  RunningActionList& operator=(const RunningActionList&) = delete;
};

// Frees what was kept, unless an action list is running.
void FreeRetiredWhenIdle();
// How many items wait to be freed.
size_t RetiredCount();

}  // namespace hearth
