#include "code/instance_access.h"

namespace hearth {

namespace detail {
// Constant-initialized (every entry starts null), so it is ready before any start-up code runs.
InstanceAccess instanceAccess;
}  // namespace detail

}  // namespace hearth
