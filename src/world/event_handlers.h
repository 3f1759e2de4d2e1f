#pragma once
// How events resolve per object (parents included): each object's answer is worked out
// on first use and again after any change to objects (ObjectsGeneration), so the step
// pays for the parent walk once per object and change instead of once per instance.

#include <cstdint>
#include <vector>

#include "world/object.h"

namespace hearth {

template <class T>
class PerObjectCache {
 public:
  // resolve(object) gives the answer for an object not yet known in this generation.
  template <class Resolve>
  T Get(int32_t object, Resolve&& resolve) {
    // Asked once per instance per pass: the known answer costs a few compares.
    const auto at = static_cast<size_t>(object);
    if (generation_ == ObjectsGeneration() && at < known_.size() && known_[at]) [[likely]] {
      return values_[at];
    }
    return Work(object, resolve);
  }

 private:
  template <class Resolve>
  [[gnu::noinline]] T Work(int32_t object, Resolve& resolve) {
    if (generation_ != ObjectsGeneration()) {
      generation_ = ObjectsGeneration();
      known_.assign(known_.size(), 0);
    }
    if (object < 0) return resolve(object);
    const auto at = static_cast<size_t>(object);
    if (at >= known_.size()) {
      known_.resize(at + 1, 0);
      values_.resize(at + 1);
    }
    if (!known_[at]) {
      values_[at] = resolve(object);
      known_[at] = 1;
    }
    return values_[at];
  }

  std::uint64_t generation_ = ObjectsGeneration();
  std::vector<unsigned char> known_;
  std::vector<T> values_;
};

// FindEvent for one event type and number. The answers of the numbers that event
// lists cover are kept for the whole game (until objects change), shared by every pass.
class EventHandlers {
 public:
  EventHandlers(int32_t type, int32_t number);
  EventHandlers(const EventHandlers&) = delete;
  EventHandlers& operator=(const EventHandlers&) = delete;
  FoundEvent For(int32_t object) {
    return cache_->Get(object, [this](int32_t o) { return FindEvent(o, type_, number_); });
  }

 private:
  int32_t type_, number_;
  PerObjectCache<FoundEvent> own_;
  PerObjectCache<FoundEvent>* cache_ = &own_;
};

}  // namespace hearth
