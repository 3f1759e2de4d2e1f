#include "code/instance_access.h"

namespace hearth {

InstanceAccess& Instances() {
  static InstanceAccess access;
  return access;
}

}  // namespace hearth
