global.t += 1;
if (global.t == 10) room_goto_next();
if (global.t == 30) {
  show_debug_message('still looping ' + string(sound_isplaying(tone)));
  sound_stop(tone);
  show_debug_message('stopped ' + string(sound_isplaying(tone)));
}
// A sound whose data cannot be decoded plays as silence.
if (global.t == 45) {
  sound_play(tone);
  sound_play(broken);
  show_debug_message('broken ' + string(sound_isplaying(broken)));
}
if (global.t == 60) {
  show_debug_message('done ' + string(sound_isplaying(tone)));
  game_end();
}
