// with over 1,000 instances, a thousand times
var i;
for (i = 0; i < 1000; i += 1) instance_create(i, 0, dot)
total = 0
repeat (1000) {
  with (dot) {
    v += 1
    other.total += v
  }
}
show_debug_message(string(total))
game_end()
