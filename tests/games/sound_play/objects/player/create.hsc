// The loop starts once, in the first room, and goes on in the second.
if (!variable_global_exists('t')) {
  global.t = 0;
  sound_loop(tone);
  show_debug_message('looping ' + string(sound_isplaying(tone)));
  show_debug_message('names ' + sound_get_name(tone) + ' ' + sound_get_name(broken));
}
