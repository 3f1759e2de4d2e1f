n += 1;
// The tile moves down: the next frame shows it there.
if (n == 1) tile_set_position(tile, 40, 24);
if (n == 2) {
  transition_kind = 20;
  transition_steps = 4;
  room_goto_next();
}
