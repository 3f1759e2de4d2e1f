#include "world/retired_code.h"

#include <vector>

#include "base/game_runtime.h"

namespace hearth {

namespace {

struct RetiredStore {
  std::vector<std::shared_ptr<void>> items;
};

RetiredStore& Store() { return RuntimePart<RetiredStore>(); }

}  // namespace

void KeepUntilIdle(std::shared_ptr<void> item) { Store().items.push_back(std::move(item)); }

void FreeRetiredWhenIdle() {
  RetiredStore& store = Store();
  if (RuntimePart<retired_detail::RunningLists>().count > 0) return;
  // Freeing an action list frees its code, whose destruction runs no game code, so
  // nothing is retired while the list is emptied; swap first all the same.
  std::vector<std::shared_ptr<void>> items;
  items.swap(store.items);
}

size_t RetiredCount() { return Store().items.size(); }

}  // namespace hearth
