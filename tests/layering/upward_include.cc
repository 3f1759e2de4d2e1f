// Compiled against the language's include root by the build's layering test: the
// language sits below the game world, so this include must not be found.
#include "code/rvalue.h"
#include "world/instance.h"
