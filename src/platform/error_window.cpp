#include "platform/error_window.h"

#include <cstdio>

namespace hearth {

bool ShowErrorWindow(std::string_view text, bool fatal) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  return !fatal;
}

}  // namespace hearth
