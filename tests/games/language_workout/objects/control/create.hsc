var i, j, words, cells, steps;
for (i = 0; i < 40; i += 1) instance_create(i, 0, ball)
total = 0
skipped = 0
with (ball) {
  if (v == 3) {
    other.skipped += 1
    continue
  }
  other.total += v
  if (other.total > 100) break
}
show_debug_message('with: ' + string(total) + ' ' + string(skipped))
for (i = 0; i < 30; i += 1) {
  for (j = 0; j < 20; j += 1) grid[i, j] = i * 100 + j
}
cells = 0
for (i = 0; i < 30; i += 1) {
  for (j = 0; j < 20; j += 1) cells += grid[i, j]
}
show_debug_message('grid: ' + string(grid[29, 19] + grid[3, 4]) + ' ' + string(cells))
words = ''
for (i = 0; i < 6; i += 1) words += describe(i) + ' '
show_debug_message('switch: ' + words)
show_debug_message('fib: ' + string(fib(15)))
show_debug_message('last: ' + string(last_value(21)))
i = 0
repeat (10) {
  i += 1
  if (i mod 2 == 0) continue
  do i += 1 until (i mod 3 == 0)
}
steps = 0
for (j = 0; j < 5; j += 1) steps += j
show_debug_message('loops: ' + string(i) + ' ' + string(steps))
game_end()
