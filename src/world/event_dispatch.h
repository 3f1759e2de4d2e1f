#pragma once
// Running events for instances: the event context, inheritance through FindEvent and
// the per-event object lists.

#include <cstdint>

namespace hearth {

class CInstance;
struct FoundEvent;

void PerformEvent(CInstance* self, CInstance* other, int32_t object, int32_t type, int32_t number);
void PerformInstanceEvent(CInstance* self, CInstance* other, int32_t type, int32_t number);
// PerformInstanceEvent with the event already resolved for the instance's object (by
// an EventHandlers of this type and number).
void PerformResolvedEvent(CInstance* self, CInstance* other, const FoundEvent& found, int32_t type, int32_t number);
// Every active, not destroyed instance of the room in list order.
void PerformEventForAll(int32_t type, int32_t number);
// Every listed object's own instances (exact lists), in list order.
void DispatchEvent(int32_t type, int32_t number);

// "event_perform", "event_perform_object", "event_user", "event_inherited".
void RegisterEventFunctions();

}  // namespace hearth
