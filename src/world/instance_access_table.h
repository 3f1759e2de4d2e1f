#pragma once
// The game world's side of what the language reaches of instances.

#include "code/instance_access.h"

namespace hearth {

// The table the runner installs as the language's access to instances.
InstanceAccess WorldInstanceAccess();
// "image_index" of an instance, for drawing functions given a negative subimage.
double InstanceImageIndex(CInstance* instance);

}  // namespace hearth
