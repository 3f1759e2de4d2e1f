#include "code/error_report.h"

#include <cstdio>

namespace hearth {

ErrorState& GetErrorState() {
  static ErrorState state;
  return state;
}

void ReportRunError(std::string_view message, bool fatal) { ReportError(message, fatal); }

void ReportError(std::string_view text, bool fatal) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  ErrorState& s = GetErrorState();
  s.occurred = true;
  s.last = std::string(text);
}

}  // namespace hearth
