#include "world/retired_code.h"

#include <vector>

#include "base/game_runtime.h"

namespace hearth {

namespace {

struct RetiredStore {
  std::vector<std::shared_ptr<void>> items;
  int running = 0;
};

RetiredStore& Store() { return RuntimePart<RetiredStore>(); }

}  // namespace

void KeepUntilIdle(std::shared_ptr<void> item) { Store().items.push_back(std::move(item)); }

RunningActionList::RunningActionList() { ++Store().running; }
RunningActionList::~RunningActionList() { --Store().running; }

void FreeRetiredWhenIdle() {
  RetiredStore& store = Store();
  if (store.running > 0) return;
  // Freeing an action list frees its code, whose destruction runs no game code, so
  // nothing is retired while the list is emptied; swap first all the same.
  std::vector<std::shared_ptr<void>> items;
  items.swap(store.items);
}

size_t RetiredCount() { return Store().items.size(); }

}  // namespace hearth
