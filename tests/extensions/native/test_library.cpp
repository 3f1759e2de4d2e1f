// A native library for the tests of external calls: functions taking and returning
// reals and strings, and a counter that shows whether a call reached the library.
#include <cstring>
#include <string>

namespace {
int calls = 0;
std::string text;
}  // namespace

extern "C" {

double calls_made() { return calls; }

double add_reals(double a, double b) {
  ++calls;
  return a + b;
}

const char* greet(const char* name) {
  ++calls;
  text = std::string("Hello, ") + name;
  return text.c_str();
}

// Mixed kinds: the text repeated n times, overwriting the buffer of the last result.
const char* repeat_text(const char* s, double n) {
  ++calls;
  text.clear();
  for (int i = 0; i < static_cast<int>(n); ++i) text += s;
  return text.c_str();
}

double text_length(const char* s) {
  ++calls;
  return static_cast<double>(std::strlen(s));
}

const char* no_text() {
  ++calls;
  return nullptr;
}

double weigh5(double a, double b, double c, double d, double e) {
  ++calls;
  return a + 10 * b + 100 * c + 1000 * d + 10000 * e;
}

double sum11(double a, double b, double c, double d, double e, double f, double g, double h, double i, double j,
             double k) {
  ++calls;
  return a + b + c + d + e + f + g + h + i + j + k;
}

double sum16(double a, double b, double c, double d, double e, double f, double g, double h, double i, double j,
             double k, double l, double m, double n, double o, double p) {
  ++calls;
  return a + b + c + d + e + f + g + h + i + j + k + l + m + n + o + p;
}
}
