#include "base/game_runtime.h"

#include <algorithm>

namespace hearth {

namespace runtime_detail {

// Never destroyed at exit by itself: parts reach subsystems whose statics may already
// be gone then. The runner ends it in order (EndGameRuntime); what is left at exit
// stays reachable from here.
GameRuntime* current = nullptr;

GameRuntime& StartFirst() {
  if (!current) current = new GameRuntime;
  return *current;
}

}  // namespace runtime_detail

size_t GameRuntime::NextIndex() {
  static size_t next = 0;
  return next++;
}

void GameRuntime::Adopt(size_t index, void* part, void (*destroy)(void*), bool renewedAtGameStart) {
  if (index >= slots_.size()) slots_.resize(index + 1, nullptr);
  slots_[index] = part;
  created_.push_back({index, destroy, renewedAtGameStart});
}

void GameRuntime::DestroyLast() {
  const Created last = created_.back();
  created_.pop_back();
  // The slot is cleared after the destructor: a part that reaches itself while it goes
  // finds itself, not a new copy.
  last.destroy(slots_[last.index]);
  slots_[last.index] = nullptr;
}

GameRuntime::~GameRuntime() {
  // A destructor that reaches a part already gone makes it again; that one is then
  // destroyed in turn.
  while (!created_.empty()) DestroyLast();
}

void GameRuntime::RenewGameStartParts() {
  // The kept parts stay in their order; the renewed ones go, the latest first.
  for (size_t i = created_.size(); i-- > 0;) {
    if (!created_[i].renewedAtGameStart) continue;
    const Created c = created_[i];
    created_.erase(created_.begin() + static_cast<std::ptrdiff_t>(i));
    c.destroy(slots_[c.index]);
    slots_[c.index] = nullptr;
    i = std::min(i, created_.size());
  }
}

void NewGameRuntime() {
  EndGameRuntime();
  runtime_detail::current = new GameRuntime;
}

void EndGameRuntime() {
  GameRuntime* old = runtime_detail::current;
  if (!old) return;
  // Still current while its parts go, so that their destructors reach their own
  // runtime's parts.
  delete old;
  runtime_detail::current = nullptr;
}

void RenewGameStartParts() { CurrentGameRuntime().RenewGameStartParts(); }

}  // namespace hearth
