#pragma once
// Time lines: moments (step numbers in ascending order), each with an action list.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "code/event_context.h"
#include "base/resource_list.h"
#include "base/stream.h"
#include "world/object.h"

namespace hearth {

inline constexpr int32_t kTimeLineRecordVersion = 500;
inline constexpr int32_t TimeLineEventType = kTimeLineEventType;

class CTimeLine {
 public:
  int Count() const { return static_cast<int>(moments_.size()); }
  CEvent* MomentEvent(int i) { return i >= 0 && i < Count() ? &events_[i] : nullptr; }
  int32_t MomentStep(int i) const { return i >= 0 && i < Count() ? moments_[i] : 0; }
  int FindMoment(int32_t step) const;
  // 0 without moments; Count() when the last step is below the position; else the
  // first moment whose step is at least the position.
  int MomentIndexAtOrAfter(double position) const;
  // Inserts an empty moment in order unless one with this step exists; returns its index.
  int AddMoment(int32_t step);
  void RemoveMoment(int32_t step);

  friend std::unique_ptr<CTimeLine> ReadTimeLineRecord(CStream& s);
  friend void WriteTimeLineRecord(CStream& s, const CTimeLine& timeLine);

 private:
  std::vector<int32_t> moments_;
  std::vector<CEvent> events_;
};

std::unique_ptr<CTimeLine> ReadTimeLineRecord(CStream& s);
void WriteTimeLineRecord(CStream& s, const CTimeLine& timeLine);

ResourceList<CTimeLine>& TimeLines();
bool ReadTimeLinesSection(CStream& s);
void WriteTimeLinesSection(CStream& s, const ResourceList<CTimeLine>& timeLines);
int32_t AddTimeLine();  // "__newtimeline" + index
// False when there is no such time line.
bool DeleteTimeLine(int32_t index);
// Prepares every moment's actions with the time line in the event context.
bool PrepareTimeLineActions();

// Index of the time line with exactly this name, or -1; the name an error heading shows.
int FindTimeLineByName(std::string_view name);
std::string TimeLineNameForErrors(int32_t index);

}  // namespace hearth
