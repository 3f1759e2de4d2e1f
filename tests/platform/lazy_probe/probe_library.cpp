// A library that the lazy stub tests open through stubs of their own: each function's
// result shows whether every argument arrived where its caller put it.
#include <cstdarg>
#include <cstddef>
#include <cstdio>

extern "C" {

double hearth_probe_mixed(int a, long b, int c, long d, int e, long f, double x0, double x1, double x2, double x3,
                          double x4, double x5, double x6, double x7, int g, double x8) {
  // Every argument weighted by its place, so that a lost or swapped one changes the sum.
  return 1.0 * a + 2.0 * b + 3.0 * c + 4.0 * d + 5.0 * e + 6.0 * f + 7 * x0 + 8 * x1 + 9 * x2 + 10 * x3 + 11 * x4 +
         12 * x5 + 13 * x6 + 14 * x7 + 15.0 * g + 16 * x8;
}

float hearth_probe_half(float x) { return x / 2; }

int hearth_probe_format(char* out, size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(out, size, format, arguments);
  va_end(arguments);
  return length;
}
}
