steps += 1;
if (steps == 2) {
  // The sprite is still worn and drawn by the other instance: both go on without it.
  show_debug_message("deleted: " + string(sprite_delete(copy)) + ", exists " + string(sprite_exists(copy)));
  show_debug_message("wearer width " + string(wearer.sprite_width));
  sprite_delete(lights);
}
if (steps == 4) game_end();
