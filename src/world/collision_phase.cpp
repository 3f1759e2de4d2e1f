#include "world/collision_phase.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "world/collision.h"
#include "world/event_dispatch.h"
#include "world/event_lists.h"
#include "world/event_names.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/path_following.h"

namespace hearth {

namespace {

struct Box {
  int32_t left, top, right, bottom;
  friend bool operator==(const Box&, const Box&) = default;
};

Box BoxOf(const CInstance& i) {
  const InstanceBox& b = i.Box();
  return {b.left, b.top, b.right, b.bottom};
}

// Boxes include their right and bottom edges; compared without adding, which would
// overflow for boxes at the end of the range.
bool Overlap(const Box& a, const Box& b) {
  return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

// A uniform grid over the boxes of one object's instances, so that the instances an
// instance may touch are found without looking at all of them. Entries remember the
// box they were filed under; instances whose box was recomputed since (the change
// log) are refiled before the next question.
class BroadPhase {
 public:
  void Build(const std::vector<CInstance*>& list) {
    list_ = &list;
    items_.assign(list.begin(), list.end());
    boxes_.resize(items_.size());
    int64_t sumW = 0, sumH = 0;
    minX_ = minY_ = INT32_MAX;
    int32_t maxX = INT32_MIN, maxY = INT32_MIN;
    for (size_t i = 0; i < items_.size(); ++i) {
      const Box b = BoxOf(*items_[i]);
      boxes_[i] = b;
      sumW += static_cast<int64_t>(b.right) - b.left + 1;
      sumH += static_cast<int64_t>(b.bottom) - b.top + 1;
      minX_ = std::min(minX_, b.left);
      minY_ = std::min(minY_, b.top);
      maxX = std::max(maxX, b.right);
      maxY = std::max(maxY, b.bottom);
    }
    const int64_t n = std::max<int64_t>(1, static_cast<int64_t>(items_.size()));
    cell_ = static_cast<int32_t>(std::clamp<int64_t>(2 * std::max(sumW, sumH) / n, 8, 1 << 20));
    const int64_t spanX = static_cast<int64_t>(maxX) - minX_ + 1, spanY = static_cast<int64_t>(maxY) - minY_ + 1;
    // Far-away boxes would make the grid huge: cells grow until it has a sane size.
    while ((spanX / cell_ + 1) * (spanY / cell_ + 1) > 4 * n + 1024) cell_ *= 2;
    cols_ = static_cast<int32_t>(spanX / cell_ + 1);
    rows_ = static_cast<int32_t>(spanY / cell_ + 1);
    cells_.resize(static_cast<size_t>(cols_) * rows_);
    for (auto& c : cells_) c.clear();
    index_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
      File(static_cast<uint32_t>(i), true);
      index_.emplace_back(items_[i], static_cast<uint32_t>(i));
    }
    std::sort(index_.begin(), index_.end());
    stamp_.assign(items_.size(), 0);
    epoch_ = 0;
    changes_.clear();
  }

  // Brings the grid up to date with the change log and the list; false when the list
  // lost instances (the caller builds it again).
  bool Refresh() {
    const auto& list = *list_;
    if (list.size() < items_.size()) return false;
    for (CInstance* moved : changes_) {
      const auto it = std::lower_bound(index_.begin(), index_.end(), std::pair<CInstance*, uint32_t>(moved, 0));
      if (it == index_.end() || it->first != moved) continue;
      const uint32_t i = it->second;
      const Box b = BoxOf(*moved);
      if (b == boxes_[i]) continue;
      File(i, false);
      boxes_[i] = b;
      File(i, true);
    }
    changes_.clear();
    for (size_t i = items_.size(); i < list.size(); ++i) {
      items_.push_back(list[i]);
      boxes_.push_back(BoxOf(*list[i]));
      stamp_.push_back(0);
      File(static_cast<uint32_t>(i), true);
      const std::pair<CInstance*, uint32_t> entry(list[i], static_cast<uint32_t>(i));
      index_.insert(std::upper_bound(index_.begin(), index_.end(), entry), entry);
    }
    return true;
  }

  // Indices above after of the instances whose box meets the box, in list order.
  void Query(const Box& box, int64_t after, std::vector<uint32_t>& out) {
    out.clear();
    if (++epoch_ == 0) {
      std::fill(stamp_.begin(), stamp_.end(), 0);
      epoch_ = 1;
    }
    int32_t c0, r0, c1, r1;
    CellRange(box, c0, r0, c1, r1);
    for (int32_t r = r0; r <= r1; ++r) {
      for (int32_t c = c0; c <= c1; ++c) {
        for (uint32_t i : cells_[static_cast<size_t>(r) * cols_ + c]) {
          if (stamp_[i] == epoch_) continue;
          stamp_[i] = epoch_;
          if (static_cast<int64_t>(i) > after && Overlap(box, boxes_[i])) out.push_back(i);
        }
      }
    }
    std::sort(out.begin(), out.end());
  }

  // Where UpdateBoundingBox notes the instances whose boxes changed.
  std::vector<CInstance*>* ChangeLog() { return &changes_; }

 private:
  int32_t Clamp(int64_t v, int32_t hi) const { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, hi - 1)); }

  void CellRange(const Box& b, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1) const {
    c0 = Clamp((static_cast<int64_t>(b.left) - minX_) / cell_, cols_);
    c1 = Clamp((static_cast<int64_t>(b.right) - minX_) / cell_, cols_);
    r0 = Clamp((static_cast<int64_t>(b.top) - minY_) / cell_, rows_);
    r1 = Clamp((static_cast<int64_t>(b.bottom) - minY_) / cell_, rows_);
    if (b.left < minX_) c0 = 0;
    if (b.top < minY_) r0 = 0;
  }

  void File(uint32_t index, bool add) {
    int32_t c0, r0, c1, r1;
    CellRange(boxes_[index], c0, r0, c1, r1);
    for (int32_t r = r0; r <= r1; ++r) {
      for (int32_t c = c0; c <= c1; ++c) {
        auto& cell = cells_[static_cast<size_t>(r) * cols_ + c];
        if (add) {
          cell.push_back(index);
        } else {
          cell.erase(std::find(cell.begin(), cell.end(), index));
        }
      }
    }
  }

  const std::vector<CInstance*>* list_ = nullptr;
  std::vector<CInstance*> items_;
  std::vector<Box> boxes_;
  std::vector<std::pair<CInstance*, uint32_t>> index_;  // sorted by instance
  std::vector<std::vector<uint32_t>> cells_;
  std::vector<uint32_t> stamp_;
  std::vector<CInstance*> changes_;
  uint32_t epoch_ = 0;
  int32_t minX_ = 0, minY_ = 0, cell_ = 64, cols_ = 1, rows_ = 1;
};

// Below this many instances of the second object a plain scan is quicker.
constexpr size_t kGridThreshold = 24;

void MoveBack(CInstance& inst) {
  inst.SetPosition(inst.xprevious, inst.yprevious);
  inst.path_position = inst.path_positionprevious;
}

// The work for one touching pair.
void HandleCollision(CInstance& a, CInstance& b) {
  if (a.solid || b.solid) {
    MoveBack(a);
    MoveBack(b);
  }
  PerformInstanceEvent(&a, &b, ev_collision, b.object_index);
  PerformInstanceEvent(&b, &a, ev_collision, a.object_index);
  if (!a.solid && !b.solid) return;
  PathAdvance(a);
  PathAdvance(b);
  a.SetPosition(a.x + a.hspeed, a.y + a.vspeed);
  b.SetPosition(b.x + b.hspeed, b.y + b.vspeed);
  if (InstancesCollide(a, b, true)) {
    MoveBack(a);
    MoveBack(b);
  }
}

void CollidePlain(CInstance& a, const std::vector<CInstance*>& listB) {
  const size_t countB = listB.size();
  for (size_t j = 0; j < countB && j < listB.size(); ++j) {
    CInstance* b = listB[j];
    if (InstancesCollide(a, *b, true)) HandleCollision(a, *b);
  }
}

// As CollidePlain, but only the instances whose boxes meet a's are tested: the others
// cannot collide with it. After every collision the grid follows whatever moved and the
// question is asked again for the rest of the list.
void CollideWithGrid(CInstance& a, const std::vector<CInstance*>& listB, BroadPhase& grid,
                     std::vector<uint32_t>& candidates) {
  const size_t countB = listB.size();
  int64_t done = -1;
  bool ask = true;
  while (ask) {
    ask = false;
    grid.Query(BoxOf(a), done, candidates);
    for (uint32_t j : candidates) {
      if (j >= countB || j >= listB.size()) return;
      done = j;
      CInstance* b = listB[j];
      if (!InstancesCollide(a, *b, true)) continue;
      HandleCollision(a, *b);
      if (!grid.Refresh()) {
        // Instances left the list: the rest is scanned as it is now.
        for (size_t k = j + 1; k < countB && k < listB.size(); ++k) {
          if (InstancesCollide(a, *listB[k], true)) HandleCollision(a, *listB[k]);
        }
        grid.Build(listB);
        return;
      }
      ask = true;
      break;
    }
  }
}

void CollidePair(int32_t objectA, int32_t objectB, BroadPhase& grid, std::vector<uint32_t>& candidates) {
  InstanceLists& room = RoomInstances();
  const auto& listA = room.OfExactObject(objectA);
  const auto& listB = room.OfExactObject(objectB);
  const size_t countA = listA.size();
  const bool useGrid = listB.size() >= kGridThreshold;
  if (useGrid) grid.Build(listB);
  for (size_t i = 0; i < countA && i < listA.size(); ++i) {
    CInstance* a = listA[i];
    if (a->destroyed) continue;
    if (useGrid) {
      CollideWithGrid(*a, listB, grid, candidates);
    } else {
      CollidePlain(*a, listB);
    }
  }
}

}  // namespace

void CollisionEvents() {
  static BroadPhase grid;
  static std::vector<uint32_t> candidates;
  // The log is given back even when an error escapes an event.
  struct Watch {
    std::vector<CInstance*>* saved = BoxChangeLog;
    ~Watch() { BoxChangeLog = saved; }
  } watch;
  BoxChangeLog = grid.ChangeLog();
  for (const auto& [objectA, objectB] : CollisionPairs()) CollidePair(objectA, objectB, grid, candidates);
}

}  // namespace hearth
