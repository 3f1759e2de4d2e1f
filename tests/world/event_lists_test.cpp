/*
 * Checks the lists of objects that BuildEventLists builds for each event. An object answers the
 * events it defines and those of its ancestors. Keyboard number 128 is listed and 129 is not, and
 * the deleted object 2 appears nowhere. The collision event leaves its list empty and shows up in
 * CollisionPairs instead.
 */
#include <gtest/gtest.h>

#include "world/event_lists.h"
#include "world/object.h"

namespace hearth {
namespace {

// GetOrCreateEvent makes the event if it is absent, and the appended action gives it content.
void SetEvent(int32_t object, int type, int number) {
  CAction a;
  a.kind = ActionExit;
  GetOrCreateEvent(object, type, number)->actions.push_back(a);
}

TEST(EventLists, InheritedEventsAndLimits) {
  Objects().Clear();
  for (int i = 0; i < 4; ++i) AddObject();
  DeleteObject(2);
  GetObject(1)->parent = 0;
  GetObject(3)->parent = 1;
  SetEvent(0, 3, 0);    // step, inherited by 1 and 3
  SetEvent(3, 5, 128);  // keyboard at the limit
  SetEvent(3, 5, 129);  // beyond it: never listed
  SetEvent(1, 2, 12);
  SetEvent(1, 4, 0);    // collision with 0 serves 0's descendants too
  BuildEventLists();
  EXPECT_EQ(EventObjects(3, 0), (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(EventObjects(5, 128), (std::vector<int32_t>{3}));
  EXPECT_TRUE(EventObjects(5, 129).empty());
  EXPECT_EQ(EventObjects(2, 12), (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(EventObjects(4, 0).empty());
  EXPECT_TRUE(EventObjects(12, 0).empty());
  // The collision of 1 with 0 applies to 1 and its descendant 3 on one side. On the other side it
  // applies to 0 and its descendants 1 and 3, so there are 2 × 3 = 6 pairs. Deleted object 2 is in
  // none of them.
  const std::vector<std::pair<int32_t, int32_t>> pairs = {{1, 0}, {1, 1}, {1, 3}, {3, 0}, {3, 1}, {3, 3}};
  EXPECT_EQ(CollisionPairs(), pairs);
}

}  // namespace
}  // namespace hearth
