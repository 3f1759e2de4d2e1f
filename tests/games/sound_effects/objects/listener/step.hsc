t += 1;
// Ten units to the right of the listener: a tenth of the level, right side only.
if (t == 30) {
  sound_3d_set_sound_distance(tone, 1, 100);
  sound_3d_set_sound_position(tone, 10, 0, 0);
  sound_play(tone);
}
// Global volume 0 silences everything.
if (t == 45) {
  sound_global_volume(0);
  sound_play(echoed);
  show_debug_message('kinds ' + string(sound_get_kind(echoed)) + ' ' + string(sound_get_kind(tone)));
}
if (t == 60) game_end();
