#include "world/event_lists.h"

#include <array>
#include <memory>

#include "base/game_runtime.h"
#include "world/event_handlers.h"
#include "world/event_names.h"
#include "world/object.h"
#include "world/retired_code.h"

namespace hearth {

namespace {

struct EventListTable {
  std::array<std::array<std::vector<int32_t>, kEventNumbersPerType>, kEventTypeCount> lists;
  std::vector<std::pair<int32_t, int32_t>> collisionPairs;
};

// The table in use; dispatch holds its own reference while it walks a list, so a rebuild
// in the middle of an event leaves that walk its table (see retired_code.h).
struct EventListTables {
  std::shared_ptr<EventListTable> table = std::make_shared<EventListTable>();
};

std::shared_ptr<EventListTable>& TablePointer() { return RuntimePart<EventListTables>().table; }

EventListTable& Table() { return *TablePointer(); }

// The highest event number listed per type (inclusive); collisions use pairs instead.
constexpr std::array<int32_t, kEventTypeCount> kLimits = {0, 0, 12, 16, -1, 128, 128, 128, 0, 128, 128};

}  // namespace

void BuildEventLists() {
  // Game code that changes objects rebuilds the lists while an event dispatch walks
  // one of them: the walked table stays as it is until nothing runs.
  auto fresh = std::make_shared<EventListTable>();
  EventListTable& t = *fresh;
  const int32_t objectCount = ObjectCount();
  for (int type = 0; type < kEventTypeCount; ++type) {
    for (int32_t number = 0; number <= kLimits[type]; ++number) {
      for (int32_t object = 0; object < objectCount; ++object) {
        if (ObjectExists(object) && FindEvent(object, type, number).event) t.lists[type][number].push_back(object);
      }
    }
  }
  t.collisionPairs.clear();
  for (int32_t a = 0; a < objectCount; ++a) {
    if (!ObjectExists(a)) continue;
    for (int32_t b = 0; b < objectCount; ++b) {
      if (FindEvent(a, ev_collision, b).event) t.collisionPairs.emplace_back(a, b);
    }
  }
  KeepUntilIdle(std::move(TablePointer()));
  TablePointer() = std::move(fresh);
}

const std::vector<int32_t>& EventObjects(int32_t type, int32_t number) {
  static const std::vector<int32_t> none;
  if (type < 0 || type >= kEventTypeCount || number < 0 || number >= kEventNumbersPerType) return none;
  return Table().lists[type][number];
}

const std::vector<std::pair<int32_t, int32_t>>& CollisionPairs() { return Table().collisionPairs; }

namespace {

// The answers kept for the game, per event type and listed number.
struct KeptHandlers {
  std::array<std::array<PerObjectCache<FoundEvent>, kEventNumbersPerType>, kEventTypeCount> caches;
};

}  // namespace

EventHandlers::EventHandlers(int32_t type, int32_t number) : type_(type), number_(number) {
  if (type >= 0 && type < kEventTypeCount && number >= 0 && number < kEventNumbersPerType) {
    cache_ = &RuntimePart<KeptHandlers>().caches[static_cast<size_t>(type)][static_cast<size_t>(number)];
  }
}

}  // namespace hearth
