#pragma once
// The id tables of the six kinds of data structure: process-wide, living for the whole
// run (restarts and loaded games leave them alone). An id is a slot index; creation
// takes the lowest empty slot.

#include <functional>
#include <memory>
#include <queue>
#include <vector>

#include "datastructures/ds_grid.h"
#include "datastructures/ds_list.h"
#include "datastructures/ds_map.h"
#include "datastructures/ds_priority.h"
#include "datastructures/ds_queue.h"
#include "datastructures/ds_stack.h"

namespace hearth {

template <typename T>
class DsTable {
 public:
  template <typename... Args>
  int Create(Args&&... args) {
    auto made = std::make_unique<T>(std::forward<Args>(args)...);
    if (!free_.empty()) {
      int id = free_.top();
      free_.pop();
      slots_[static_cast<size_t>(id)] = std::move(made);
      return id;
    }
    slots_.push_back(std::move(made));
    return static_cast<int>(slots_.size()) - 1;
  }
  // Null when the id names no structure.
  T* Get(int id) const {
    if (id < 0 || static_cast<size_t>(id) >= slots_.size()) return nullptr;
    return slots_[static_cast<size_t>(id)].get();
  }
  bool Destroy(int id) {
    if (!Get(id)) return false;
    slots_[static_cast<size_t>(id)].reset();
    free_.push(id);
    return true;
  }

 private:
  std::vector<std::unique_ptr<T>> slots_;
  std::priority_queue<int, std::vector<int>, std::greater<int>> free_;  // lowest first
};

struct DataStructureTables {
  DsTable<CDS_Stack> stacks;
  DsTable<CDS_Queue> queues;
  DsTable<CDS_List> lists;
  DsTable<CDS_Map> maps;
  DsTable<CDS_Priority> priorities;
  DsTable<CDS_Grid> grids;
};

DataStructureTables& DsTables();

}  // namespace hearth
