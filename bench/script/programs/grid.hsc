// a 2-D array held in an instance variable: fill, then sum four times
var i, j, s;
for (i = 0; i < 500; i += 1) {
  for (j = 0; j < 500; j += 1) grid[i, j] = (i * j) mod 10
}
s = 0
repeat (4) {
  for (i = 0; i < 500; i += 1) {
    for (j = 0; j < 500; j += 1) s += grid[i, j]
  }
}
show_debug_message(string(s))
