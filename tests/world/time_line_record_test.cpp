/*
 * Tests CTimeLine's moment list, which is kept ordered by step without duplicates and found by
 * position, and the time line section as it is written, read back into the global TimeLines() and
 * refused when malformed.
 */
#include <gtest/gtest.h>

#include "world/time_line.h"

namespace hearth {
namespace {

// An event holding one code action whose only argument is the given source text.
CEvent OneAction(const std::string& code) {
  CAction a;
  a.kind = ActionCode;
  a.execType = ExecCode;
  a.argumentTextCount = 1;
  a.argumentTexts[0] = code;
  CEvent e;
  e.actions.push_back(a);
  return e;
}

TEST(TimeLine, MomentsStayOrderedAndUnique) {
  CTimeLine t;
  EXPECT_EQ(t.MomentIndexAtOrAfter(5), 0);
  // Step 10 is added twice but kept once, and the moments come out sorted whatever the order they
  // were added in.
  for (int32_t step : {10, 0, 5, 10}) t.AddMoment(step);
  ASSERT_EQ(t.Count(), 3);
  EXPECT_EQ(t.MomentStep(0), 0);
  EXPECT_EQ(t.MomentStep(1), 5);
  EXPECT_EQ(t.MomentStep(2), 10);
  // An index past the end gives step 0 and a null event instead of failing.
  EXPECT_EQ(t.MomentStep(3), 0);
  EXPECT_EQ(t.MomentEvent(3), nullptr);
  t.MomentEvent(1)->actions = OneAction("x = 5;").actions;

  const struct {
    double position;
    int index;
  } cases[] = {{-1, 0}, {0, 0}, {0.5, 1}, {5, 1}, {5.0001, 2}, {10, 2}, {10.5, 3}};
  for (const auto& c : cases) EXPECT_EQ(t.MomentIndexAtOrAfter(c.position), c.index) << c.position;

  // Adding a step that exists returns its index and keeps its event with the one action set above.
  EXPECT_EQ(t.AddMoment(5), 1);  // exists: unchanged, same event
  EXPECT_EQ(t.MomentEvent(1)->Count(), 1);
  // Removing step 0 shifts step 5 down to index 0.
  t.RemoveMoment(0);
  t.RemoveMoment(7);  // absent: nothing
  ASSERT_EQ(t.Count(), 2);
  EXPECT_EQ(t.FindMoment(5), 0);
  EXPECT_EQ(t.MomentEvent(0)->actions[0].argumentTexts[0], "x = 5;");
  EXPECT_EQ(t.FindMoment(0), -1);
}

// Slot 0 is left empty and slot 1 holds "waves"; reading replaces the global list, so the empty
// slot and the names come back as written.
TEST(TimeLine, SectionRoundTrip) {
  ResourceList<CTimeLine> list;
  auto t = std::make_unique<CTimeLine>();
  t->AddMoment(3);
  t->AddMoment(30);
  t->MomentEvent(1)->actions = OneAction("instance_destroy();").actions;
  list.AddEmpty();
  list.Add("waves", std::move(t));
  CStream s;
  WriteTimeLinesSection(s, list);
  s.Seek(0);
  ASSERT_TRUE(ReadTimeLinesSection(s));
  // Nothing is left over: the reader consumed exactly what the writer produced.
  EXPECT_EQ(s.Remaining(), 0);
  ASSERT_EQ(TimeLines().Count(), 2);
  EXPECT_FALSE(TimeLines().Exists(0));
  CTimeLine* back = TimeLines().Get(1);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->MomentStep(1), 30);
  EXPECT_EQ(back->MomentEvent(1)->actions[0].argumentTexts[0], "instance_destroy();");
  EXPECT_EQ(AddTimeLine(), 2);
  EXPECT_EQ(TimeLines().Name(2), "__newtimeline2");

  // A hand-built stream that the reader must reject with false.
  CStream bad;
  bad.WriteInteger(500);
  bad.WriteInteger(1);
  bad.WriteBoolean(true);
  bad.WriteString("broken");
  bad.WriteInteger(501);
  bad.Seek(0);
  EXPECT_FALSE(ReadTimeLinesSection(bad));
}

}  // namespace
}  // namespace hearth
