n += 1;
show_debug_message('step ' + string(n));
// Leave the first room after two steps; end the game in the second after three.
if (n == 2 && !variable_global_exists('left')) {
  global.left = 1;
  room_goto_next();
}
if (n == 3) game_end();
