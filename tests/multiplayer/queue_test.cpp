// The queue of received messages: order, senders, the fixed size and compaction.
#include <gtest/gtest.h>

#include "multiplayer/mp_queue.h"

namespace hearth {
namespace {

NetMessage From(int32_t player, int32_t id) {
  NetMessage m;
  m.player = player;
  m.user = 1;
  m.id = id;
  return m;
}

TEST(MultiplayerQueue, TakesTheOldestUnreadOfTheSender) {
  MessageQueue q;
  q.Add(From(1, 10));
  q.Add(From(2, 20));
  q.Add(From(1, 11));
  NetMessage m;
  EXPECT_EQ(q.CountUnread(0), 3);
  EXPECT_EQ(q.CountUnread(1), 2);
  ASSERT_TRUE(q.Take(2, m));
  EXPECT_EQ(m.id, 20);
  ASSERT_TRUE(q.Take(0, m));
  EXPECT_EQ(m.id, 10);
  EXPECT_FALSE(q.Take(2, m));
  EXPECT_FALSE(q.Take(-1, m)) << "a negative player matches nobody";
  EXPECT_EQ(q.CountUnread(-1), 0);
  ASSERT_TRUE(q.Take(1, m));
  EXPECT_EQ(m.id, 11);
  EXPECT_FALSE(q.Take(0, m));
}

TEST(MultiplayerQueue, AFullQueueDropsNewMessagesUntilSomeAreRead) {
  MessageQueue q;
  for (int i = 0; i < 4000; ++i) ASSERT_TRUE(q.Add(From(1 + i % 2, i)));
  EXPECT_FALSE(q.Add(From(1, 9999)));
  EXPECT_EQ(q.CountUnread(0), 4000);
  NetMessage m;
  ASSERT_TRUE(q.Take(2, m));  // a read entry in the middle is dropped by the compaction
  EXPECT_TRUE(q.Add(From(1, 5000)));
  EXPECT_FALSE(q.Add(From(1, 5001)));
  q.MarkRead(1);
  EXPECT_EQ(q.CountUnread(0), 1999);
  EXPECT_EQ(q.size(), 1999u);
  ASSERT_TRUE(q.Take(0, m));
  EXPECT_EQ(m.id, 3) << "order survives the compaction";
}

}  // namespace
}  // namespace hearth
