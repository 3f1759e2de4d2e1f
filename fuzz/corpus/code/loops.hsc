// nested loops of arithmetic, 10^7 iterations
var i, j, s;
s = 0
for (i = 0; i < 10000; i += 1) {
  for (j = 0; j < 1000; j += 1) {
    s += (i * j + 3) mod 7 - j / 1000
  }
}
show_debug_message(string(s))
