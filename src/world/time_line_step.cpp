#include "world/time_line_step.h"

#include "code/event_context.h"
#include "world/action_list.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/time_line.h"

namespace hearth {

void StepTimeLines() {
  InstanceLists& room = RoomInstances();
  room.ForEachWorking(kTimeLineWork, [](CInstance* inst) {
    if (inst->destroyed || inst->timeline_index < 0) return;
    const int32_t index = inst->timeline_index;
    CTimeLine* timeLine = TimeLines().Get(index);
    if (!timeLine) return;
    const int first = timeLine->MomentIndexAtOrAfter(inst->timeline_position);
    inst->timeline_position += inst->timeline_speed;
    // The range is fixed before any moment runs: a moment that moves the position
    // takes effect in the next step.
    const int end = timeLine->MomentIndexAtOrAfter(inst->timeline_position);
    for (int k = first; k < end; ++k) {
      if (RoomChangePending()) break;
      // A moment may delete its own time line; then nothing more of it runs.
      CTimeLine* current = TimeLines().Get(index);
      if (current != timeLine) break;
      CEvent* moment = timeLine->MomentEvent(k);
      if (!moment) break;
      EventContext& context = CurrentEventContext();
      const EventContext saved = context;
      context.objectIndex = index;
      context.eventType = TimeLineEventType;
      context.eventNumber = timeLine->MomentStep(k);
      ExecuteActionList(inst, inst, *moment);
      context.objectIndex = saved.objectIndex;
      context.eventType = saved.eventType;
      context.eventNumber = saved.eventNumber;
    }
  });
  room.TidyWork(kTimeLineWork);
}

}  // namespace hearth
