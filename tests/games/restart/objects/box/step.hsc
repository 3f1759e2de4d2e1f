// First run: leave the persistent room once, come back, then restart. Second run: end.
if (ds_map_find_value(0, 'runs') == 1) {
  if (v == 1) room_goto(away); else game_restart();
} else {
  game_end();
}
