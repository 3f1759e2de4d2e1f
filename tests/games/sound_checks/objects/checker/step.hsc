t += 1;
if (t == 15 || t == 30 || t == 45) sound_stop(sine);
if (t == 20) {
  sound_pan(sine, -1);
  sound_loop(sine);
}
if (t == 35) {
  sound_pan(sine, 1);
  sound_loop(sine);
}
// From full level to 24 dB down over one second.
if (t == 50) {
  sound_pan(sine, 0);
  sound_loop(sine);
  sound_fade(sine, 0.75, 1000);
}
if (t == 95) sound_stop(sine);
if (t == 100) sound_play(blip);
if (t == 115) sound_loop(hum);
if (t == 130) sound_stop(hum);
if (t == 135) {
  sound_play(tune);
  show_debug_message('tune kind ' + string(sound_get_kind(tune)));
}
// The same song again at twice the tempo: its notes come twice as fast, at the same pitch.
if (t == 200) {
  sound_background_tempo(2);
  sound_play(tune);
}
if (t == 270) game_end();
