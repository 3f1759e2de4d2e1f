// Half dry, half echo 300 ms later, no feedback.
sound_effect_echo(echoed, 50, 0, 300, 300, 0);
sound_play(echoed);
t = 0;
// No CD drive here: every answer is empty.
show_debug_message('cd ' + string(cd_present()) + ' ' + string(cd_number()) + ' [' + MCI_command('status cdaudio media present') + ']');
