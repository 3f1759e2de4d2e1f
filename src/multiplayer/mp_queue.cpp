/*
 * Keeps messages in a vector with read flags. Take and CountUnread scan from start_, the first
 * entry not yet read, and Compact erases every read entry and resets start_ to 0. The vector
 * therefore shrinks only when Add finds it full or MarkRead runs.
 */
#include "multiplayer/mp_queue.h"

namespace hearth {

bool MessageQueue::Add(const NetMessage& message) {
  // Read entries still count toward the capacity until a compaction removes them.
  if (entries_.size() >= kMessageQueueCapacity) Compact();
  if (entries_.size() >= kMessageQueueCapacity) return false;
  entries_.push_back({message, false});
  return true;
}

bool MessageQueue::Take(int32_t player, NetMessage& out) {
  bool found = false;
  for (size_t i = start_; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (!e.read && Matches(player, e.message)) {
      out = e.message;
      e.read = true;
      found = true;
      break;
    }
  }
  while (start_ < entries_.size() && entries_[start_].read) ++start_;
  return found;
}

int32_t MessageQueue::CountUnread(int32_t player) const {
  int32_t count = 0;
  for (size_t i = start_; i < entries_.size(); ++i)
    if (!entries_[i].read && Matches(player, entries_[i].message)) ++count;
  return count;
}

void MessageQueue::MarkRead(int32_t player) {
  for (size_t i = start_; i < entries_.size(); ++i)
    if (Matches(player, entries_[i].message)) entries_[i].read = true;
  Compact();
}

void MessageQueue::Compact() {
  std::erase_if(entries_, [](const Entry& e) { return e.read; });
  start_ = 0;
}

void MessageQueue::Clear() {
  entries_.clear();
  start_ = 0;
}

}  // namespace hearth
