if (kept == 1) {
  kept = 2;
  room_goto(arena);
} else if (ds_list_size(global.notes) == 1) {
  // Back after the arena was changed: change this room too, then load the save.
  kept = 99;
  ds_list_add(global.notes, 'store');
  show_debug_message('loading');
  game_load(global.file);
} else {
  show_debug_message('kept ' + string(kept) + ' g=' + string(global.g));
  game_end();
}
