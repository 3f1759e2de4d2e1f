// One thing at a time, with silence between, so that the recording can be measured
// piece by piece: a centred tone, the tone on each side, a fade, an echo, a gargle, MIDI, MIDI
// at twice the tempo.
t = 0;
sound_effect_echo(blip, 50, 0, 100, 200, 0);
sound_effect_gargle(hum, 10, 1);
sound_loop(sine);
