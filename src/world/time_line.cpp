/*
 * Keeps each time line as two parallel vectors, moments_ of ascending steps and events_ of their
 * action lists, which every change keeps aligned index for index. Lookups binary-search moments_.
 * AddMoment and RemoveMoment build events_ anew as a copy and hand the old vector to RetireValue,
 * so a moment event that is running is not moved under it. Records read and write the pairs in
 * stored order, and the list itself is a part of the game runtime reached through TimeLines().
 */
#include "world/time_line.h"

#include <algorithm>

#include "base/game_runtime.h"
#include "code/constants.h"
#include "code/event_context.h"
#include "world/action_list.h"
#include "world/retired_code.h"
#include "base/sections.h"

namespace hearth {

int FindTimeLineByName(std::string_view name) { return TimeLines().Find(name); }
std::string TimeLineNameForErrors(int32_t index) { return TimeLines().Name(index); }

// Only an exact step matches: for moments {10, 20}, step 20 gives 1 and step 15 gives -1.
int CTimeLine::FindMoment(int32_t step) const {
  auto it = std::lower_bound(moments_.begin(), moments_.end(), step);
  return it != moments_.end() && *it == step ? static_cast<int>(it - moments_.begin()) : -1;
}

int CTimeLine::MomentIndexAtOrAfter(double position) const {
  // Moments are ascending, so the first with position <= step is a binary search.
  auto it = std::lower_bound(moments_.begin(), moments_.end(), position,
                             [](int32_t step, double pos) { return step < pos; });
  // Example with moments {10, 20}: position 10.5 gives 1, 20 gives 1 and 25 gives 2. StepTimeLines
  // runs the indices from the old position's result up to the new one's, so a moment exactly at
  // the new position waits for the next step.
  return static_cast<int>(it - moments_.begin());
}

int CTimeLine::AddMoment(int32_t step) {
  auto it = std::lower_bound(moments_.begin(), moments_.end(), step);
  const auto index = it - moments_.begin();
  // A duplicate step returns the existing index and leaves events_ untouched.
  if (it != moments_.end() && *it == step) return static_cast<int>(index);
  // The index was taken before the insert, so it is where the new step now sits and where its
  // event must go.
  moments_.insert(it, step);
  // A moment of this time line may be running: its event stays where it is, in the
  // retired list, while the live list becomes a changed copy.
  std::vector<CEvent> changed;
  changed.reserve(events_.size() + 1);
  changed.insert(changed.end(), events_.begin(), events_.begin() + index);
  // The new moment's empty event goes in at the same index, keeping both vectors aligned.
  changed.emplace_back();
  changed.insert(changed.end(), events_.begin() + index, events_.end());
  RetireValue(std::move(events_));
  events_ = std::move(changed);
  return static_cast<int>(index);
}

void CTimeLine::RemoveMoment(int32_t step) {
  const int i = FindMoment(step);
  // A step with no moment does nothing.
  if (i < 0) return;
  moments_.erase(moments_.begin() + i);
  std::vector<CEvent> changed;
  // FindMoment found an index, so events_ has at least one entry and the size minus one does not
  // wrap.
  changed.reserve(events_.size() - 1);
  changed.insert(changed.end(), events_.begin(), events_.begin() + i);
  changed.insert(changed.end(), events_.begin() + i + 1, events_.end());
  RetireValue(std::move(events_));
  events_ = std::move(changed);
}

std::unique_ptr<CTimeLine> ReadTimeLineRecord(CStream& s) {
  // A different record version, or any event record that fails to read, returns nullptr, and the
  // partly built time line is freed.
  if (s.ReadInteger() != kTimeLineRecordVersion) return nullptr;
  auto t = std::make_unique<CTimeLine>();
  const int32_t count = s.ReadInteger();
  for (int32_t i = 0; i < count; ++i) {
    const int32_t step = s.ReadInteger();
    CEvent event;
    if (!ReadEventRecord(s, event)) return nullptr;
    // Stored in ascending order; kept as stored.
    t->moments_.push_back(step);
    t->events_.push_back(std::move(event));
  }
  return t;
}

// Writes the layout ReadTimeLineRecord expects: the version, the count, then a step and its event
// for each moment.
void WriteTimeLineRecord(CStream& s, const CTimeLine& t) {
  s.WriteInteger(kTimeLineRecordVersion);
  s.WriteInteger(t.Count());
  for (int i = 0; i < t.Count(); ++i) {
    s.WriteInteger(t.moments_[i]);
    WriteEventRecord(s, t.events_[i]);
  }
}

ResourceList<CTimeLine>& TimeLines() {
  return RuntimePart<ResourceList<CTimeLine>>();
}

bool ReadTimeLinesSection(CStream& s) {
  return ReadResourceList(s, kTimeLinesSectionVersion, TimeLines(), &ReadTimeLineRecord);
}

void WriteTimeLinesSection(CStream& s, const ResourceList<CTimeLine>& timeLines) {
  WriteResourceList(s, kTimeLinesSectionVersion, timeLines, &WriteTimeLineRecord);
}

// Empty slots are skipped. The first action that fails to prepare returns false at once, with the
// event context left set to that time line, moment step and action index.
bool PrepareTimeLineActions() {
  EventContext& context = CurrentEventContext();
  for (int32_t t = 0; t < TimeLines().Count(); ++t) {
    CTimeLine* line = TimeLines().Get(t);
    if (!line) continue;
    for (int m = 0; m < line->Count(); ++m) {
      CEvent* event = line->MomentEvent(m);
      for (int i = 0; i < event->Count(); ++i) {
        context = {t, TimeLineEventType, line->MomentStep(m), i};
        if (!PrepareAction(event->actions[i])) return false;
      }
    }
  }
  return true;
}

int32_t AddTimeLine() {
  const int32_t index = TimeLines().Count();
  // The name uses the count before adding: with 3 time lines the new one is named __newtimeline3.
  return TimeLines().Add("__newtimeline" + std::to_string(index), std::make_unique<CTimeLine>());
}

bool DeleteTimeLine(int32_t index) {
  if (!TimeLines().Exists(index)) return false;
  // One of its moments may be running the code that deletes it.
  auto& slot = TimeLines().SlotAt(index);
  KeepUntilIdle(std::shared_ptr<CTimeLine>(std::move(slot.item)));
  // The slot is emptied in place instead of being removed from the list.
  slot = {};
  return true;
}

}  // namespace hearth
