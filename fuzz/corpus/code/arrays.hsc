// 1D and 2D array fill and sum
var a, b, i, j, k, s;
s = 0
for (k = 0; k < 20; k += 1) {
  for (i = 0; i < 30000; i += 1) a[i] = i + k
  for (i = 0; i < 30000; i += 1) s += a[i]
}
for (i = 0; i < 1000; i += 1) {
  for (j = 0; j < 1000; j += 1) b[i, j] = i - j
}
for (i = 0; i < 1000; i += 1) {
  for (j = 0; j < 1000; j += 1) s += b[i, j]
}
show_debug_message(string(s))
