#pragma once
// The received game messages in arrival order, each with a read flag. Reading takes
// the oldest unread message of a sender; the queue holds a fixed number and compacts
// itself (dropping read messages) before it refuses a new one.

#include <cstdint>
#include <vector>

#include "multiplayer/mp_wire.h"

namespace hearth {

inline constexpr size_t kMessageQueueCapacity = 4000;

class MessageQueue {
 public:
  // False when the queue is full of unread messages: the message is dropped.
  bool Add(const NetMessage& message);
  // The oldest unread message of the player (0: anyone; negative: nobody), marked read.
  bool Take(int32_t player, NetMessage& out);
  int32_t CountUnread(int32_t player) const;
  // Marks every message of the player (0: all) read and compacts.
  void MarkRead(int32_t player);
  void Clear();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    NetMessage message;
    bool read = false;
  };
  static bool Matches(int32_t player, const NetMessage& m) { return player == 0 || (player > 0 && m.player == player); }
  void Compact();

  std::vector<Entry> entries_;
  size_t start_ = 0;  // every entry before it has been read
};

}  // namespace hearth
