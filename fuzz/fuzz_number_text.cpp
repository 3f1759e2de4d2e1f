// Numbers read from text and written as text: "real" either takes the text or refuses
// it, whole numbers written by "string" read back exactly, and no real, however odd,
// trips up the formatters or the date decoding.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "code/date_time.h"
#include "code/function_string.h"

using namespace hearth;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double parsed = 0;
  if (StringToReal(text, parsed)) {
    (void)RealToString(parsed);
    (void)FormatReal(parsed, 0, 18);
  }

  if (size < 10) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  const int64_t decimals = static_cast<int8_t>(data[8]);
  const int64_t total = data[9] % 64;
  const std::string shown = RealToString(x);
  const std::string formatted = FormatReal(x, total, decimals);
  if (static_cast<int64_t>(formatted.size()) < total) std::abort();
  if (x == std::nearbyint(x) && std::fabs(x) < 9007199254740992.0) {
    double back = 0;
    if (!StringToReal(shown, back) || back != x) std::abort();
  }
  const DateParts parts = DecodeDateTime(x);
  if (parts.millisecond < 0 || parts.millisecond >= 86400000) std::abort();
  (void)DateTimeString(x);
  (void)LinearToDate(DateToLinear(x));
  return 0;
}
