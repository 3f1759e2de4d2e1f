#pragma once
// Creating, destroying, changing, copying, finding and deactivating the current room's
// instances, and the script functions built on them.

#include <cstdint>

namespace hearth {

class CInstance;

// A new instance with id ++LastInstanceId and the object's defaults, appended to the
// room's lists. No event runs.
CInstance* AddInstance(int32_t object, double x, double y);
// As AddInstance but with a given id (instances placed in rooms keep theirs).
CInstance* AddInstanceWithId(int32_t id, int32_t object, double x, double y);
// "instance_create": reports a missing object; runs the create event. The new id, or
// -4 (no one) when nothing was created.
int32_t CreateInstance(int32_t object, double x, double y);
void DestroyInstance(CInstance* instance);
void ChangeInstance(CInstance* instance, int32_t object, bool perform);
int32_t CopyInstance(CInstance* source, bool perform);
// The guarded sprite change of actions and "instance_sprite".
void SetInstanceSpriteChecked(CInstance* instance, int32_t sprite);
// Whether the instance's collision shape contains the point (precise when asked).
bool InstanceContainsPoint(const CInstance& instance, double px, double py);

void RegisterInstanceFunctions();

}  // namespace hearth
