// Game code that changes or removes the very event, object, time line or event list
// that is running it: the running actions finish and nothing freed is touched (the
// sanitizer builds catch any use after free).
#include "world/event_names.h"
#include "world/retired_code.h"
#include "loop_fixture.h"

namespace hearth::test {
namespace {

class RunningCodeChanges : public LoopTest {};

TEST_F(RunningCodeChanges, MomentClearsAndRefillsItsOwnTimeLine) {
  const int32_t o = NewObject();
  const int32_t tl = AddTimeLine();
  const std::string t = std::to_string(tl);
  TimeLines().Get(tl)->AddMoment(0);
  TimeLines().Get(tl)->MomentEvent(0)->actions = {
      Code("timeline_moment_clear(" + t + ", 0); timeline_moment_add(" + t + ", 1, 'test_log(\"added\")');"
           "timeline_moment_add(" + t + ", 0, 'test_log(\"again\")'); test_log('cleared');"),
      LogAction("rest")};
  ASSERT_TRUE(PrepareTimeLineActions());
  SetEvent(o, ev_create, 0, {Code("test_timeline(" + t + ", 1);")});
  NewRoom({Placed(o, 100001)});
  // The moment finishes as it was; the moments it added run in their own steps.
  EXPECT_EQ(Play(3), "cleared rest added");
  EXPECT_TRUE(reports.empty()) << reports[0];
}

TEST_F(RunningCodeChanges, MomentDeletesItsOwnTimeLine) {
  const int32_t o = NewObject();
  const int32_t tl = AddTimeLine();
  const std::string t = std::to_string(tl);
  TimeLines().Get(tl)->AddMoment(0);
  TimeLines().Get(tl)->AddMoment(1);
  TimeLines().Get(tl)->MomentEvent(0)->actions = {Code("timeline_delete(" + t + "); test_log('deleted');"),
                                                   LogAction("rest")};
  TimeLines().Get(tl)->MomentEvent(1)->actions = {LogAction("never")};
  ASSERT_TRUE(PrepareTimeLineActions());
  // Both moments fall in the first step: the second must not run.
  SetEvent(o, ev_create, 0, {Code("test_timeline(" + t + ", 2);")});
  NewRoom({Placed(o, 100001)});
  EXPECT_EQ(Play(3), "deleted rest");
}

TEST_F(RunningCodeChanges, EventReplacesItself) {
  const int32_t o = NewObject();
  const std::string obj = std::to_string(o);
  SetEvent(o, ev_step, 0,
           {Code("object_event_clear(" + obj + ", ev_step, 0);"
                 "object_event_add(" + obj + ", ev_step, 0, 'test_log(\"new\")'); test_log('old');"),
            LogAction("dropped")});
  NewRoom({Placed(o, 100001)});
  // The cleared list ends the running event after its current action.
  EXPECT_EQ(Play(3), "old new new");
}

TEST_F(RunningCodeChanges, ActionAddedToTheRunningEventRunsAtItsEnd) {
  const int32_t o = NewObject();
  SetEvent(o, ev_step, 0,
           {Code("if (test_first_time()) object_event_add(" + std::to_string(o) +
                 ", ev_step, 0, 'test_log(\"appended\")'); test_log('first');"),
            LogAction("second")});
  NewRoom({Placed(o, 100001)});
  EXPECT_EQ(Play(2), "first second appended first second appended");
}

TEST_F(RunningCodeChanges, EventAddsToItselfAndGrowsItsEventTable) {
  const int32_t o = NewObject();
  const std::string obj = std::to_string(o);
  // Alarm 11 makes the alarm table grow under the running alarm 0 event; the action
  // added to the running event joins it at its end.
  SetEvent(o, ev_alarm, 0,
           {Code("object_event_add(" + obj + ", ev_alarm, 11, 'test_log(\"eleven\")');"
                 "object_event_add(" + obj + ", ev_alarm, 0, 'test_log(\"appended\")');"
                 "test_log('zero'); test_alarm(11, 1);"),
            LogAction("second")});
  SetEvent(o, ev_create, 0, {Code("test_alarm(0, 1);")});
  NewRoom({Placed(o, 100001)});
  EXPECT_EQ(Play(3), "zero second eleven");
  ASSERT_NE(GetEvent(o, ev_alarm, 0), nullptr);
  EXPECT_EQ(GetEvent(o, ev_alarm, 0)->Count(), 3);
}

TEST_F(RunningCodeChanges, EventDeletesItsOwnObject) {
  const int32_t o = NewObject();
  SetEvent(o, ev_step, 0, {Code("object_delete(" + std::to_string(o) + "); test_log('gone');"), LogAction("rest")});
  NewRoom({Placed(o, 100001)});
  EXPECT_EQ(Play(3), "gone rest");
}

TEST_F(RunningCodeChanges, EventListsRebuiltDuringADispatch) {
  // The first object's step event gives step events to many others while the step
  // dispatch walks the list of objects that have one; the second is still to come.
  const int32_t first = NewObject();
  const int32_t second = NewObject();
  SetEvent(second, ev_step, 0, {LogAction("second")});
  std::string adds;
  int32_t other = -1;
  for (int i = 0; i < 40; ++i) {
    const int32_t added = NewObject();
    if (other < 0) other = added;
    adds += "object_event_add(" + std::to_string(added) + ", ev_step, 0, 'test_log(\"o\")');";
  }
  SetEvent(first, ev_step, 0, {Code("if test_first_time() { " + adds + " test_log('added'); }")});
  NewRoom({Placed(first, 100001), Placed(second, 100002), Placed(other, 100003)});
  EXPECT_EQ(Play(2), "added second second o");
}

TEST_F(RunningCodeChanges, RetiredListsAreFreedBetweenSteps) {
  const int32_t o = NewObject();
  SetEvent(o, ev_step, 0, {Code("object_event_add(" + std::to_string(o) + ", ev_draw, 0, 'x = 1');")});
  NewRoom({Placed(o, 100001)});
  Play(2);
  EXPECT_EQ(RetiredCount(), 0u);  // the game's end frees the last step's
}

}  // namespace
}  // namespace hearth::test
